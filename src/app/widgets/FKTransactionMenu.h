#pragma once

#include <QMenu>

class FKDocumentDatabase;

// The row menu of a table of transactions: payee, category and class submenus (tags 1000, 1001,
// 1002) whose items carry the record's identifier and are filled anew from the document's lists each
// time, and a status submenu (1003) whose items carry the status.
class FKTransactionMenu : public QMenu {
    Q_OBJECT
public:
    enum MenuTag { kPayeesMenu = 1000, kCategoriesMenu = 1001, kClassesMenu = 1002, kStatusMenu = 1003 };

    explicit FKTransactionMenu(QWidget* parent = nullptr);

    // The lists it fills from; not owned.
    void setMenuSource(const FKDocumentDatabase* database) { _database = database; }
    // The payee, category and class submenus from the lists as they are now.
    void fill();
    QMenu* submenu(int tag) const;
    // A chosen item to the controller's setter of its submenu.
    template <class Controller> static void dispatch(Controller& controller, int tag, qint64 value) {
        switch (tag) {
        case kPayeesMenu:
            return controller.setPayee(value);
        case kCategoriesMenu:
            return controller.setCategory(value);
        case kClassesMenu:
            return controller.setTransactionClass(value);
        case kStatusMenu:
            return controller.setStatus(static_cast<int>(value));
        }
    }

signals:
    // An item of a submenu: its tag and the chosen record's identifier, or the status.
    void itemChosen(int tag, qint64 identifier);

private:
    void fillSubmenu(int tag);

    const FKDocumentDatabase* _database = nullptr;
};
