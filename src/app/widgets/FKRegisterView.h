#pragma once

#include "FKTransactionMenu.h"
#include "RVGeneralTableView.h"

#include <QItemSelection>
#include <QList>

class FKColumnFitter;
class FKDocumentDatabase;
class FKRegisterColumns;
class FKRegisterTableModel;
class UserDefaults;

// The register table: the user's columns through the header's menu (item index = column tag), the
// selection kept by identity across reloads, and a row menu whose payee, category and class
// submenus (tags 1000, 1001, 1002) are filled anew each time it opens, and a status submenu (1003)
// whose items hold the status.
class FKRegisterView : public RVGeneralTableView {
    Q_OBJECT
public:
    using MenuTag = FKTransactionMenu::MenuTag;
    static constexpr MenuTag kPayeesMenu = FKTransactionMenu::kPayeesMenu;
    static constexpr MenuTag kCategoriesMenu = FKTransactionMenu::kCategoriesMenu;
    static constexpr MenuTag kClassesMenu = FKTransactionMenu::kClassesMenu;
    static constexpr MenuTag kStatusMenu = FKTransactionMenu::kStatusMenu;

    explicit FKRegisterView(QWidget* parent = nullptr);
    ~FKRegisterView() override;

    // Neither is owned. The table sorts by date until the user chooses another column.
    void setRegisterModel(FKRegisterTableModel* model);
    // The submenus' lists.
    void setMenuSource(const FKDocumentDatabase* database) { _menu->setMenuSource(database); }
    // Shows the stored columns and stores each change of them.
    void setupRegisterColumns(UserDefaults& defaults);
    void toggleColumnByTag(int tag);
    // Every tag of the list shows, no other; nothing: all ten. Stores nothing.
    void showColumns(const std::optional<std::vector<int>>& tags);
    std::vector<int> currentlyEnabledColumns() const;
    QMenu* columnsMenu() const { return _columnsMenu; }
    QMenu* rowMenu() const { return _menu; }
    QMenu* submenu(int tag) const;
    // The selected rows, from the lowest to the highest, and their transactions' identifiers.
    QList<int> selectedRowNumbers() const;
    QList<qint64> selectedIdentifiers() const;
    // The rows showing those transactions become the selection, the first scrolled into view; the
    // others are passed over. None clears the selection.
    void selectIdentifiers(const QList<qint64>& identifiers);

signals:
    // An item of a submenu: its tag and the chosen record's identifier, or the status.
    void menuItemChosen(int tag, qint64 identifier);
    // Delete or Backspace, and Return or Enter, on the table.
    void deleteRequested();
    void editRequested();

protected:
    QMenu* menuForRow(int row) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rememberSelection();
    void restoreSelection();
    // Whole rows, for the selection model.
    QItemSelection selectionOf(const QList<int>& rows) const;
    void applyColumns();

    FKRegisterTableModel* _model = nullptr;
    UserDefaults* _defaults = nullptr;
    std::unique_ptr<FKRegisterColumns> _columns;
    QMenu* _columnsMenu;
    FKTransactionMenu* _menu;
    FKColumnFitter* _fitter;
    QList<qint64> _selectedBeforeReset;
    qint64 _currentBeforeReset = -1;
};
