#pragma once

#include <QColor>
#include <QTableView>

#include <optional>
#include <utility>

class FKPreferencesCenter;
class QMenu;

// The table of the register, the lists and the reports: rows sized for the preferred font, two
// alternating row colours painted behind the rows, and restyled whenever the preferences or the
// system's colours change. A right click outside the selection selects that row alone.
class RVGeneralTableView : public QTableView {
    Q_OBJECT
public:
    explicit RVGeneralTableView(QWidget* parent = nullptr);

    // Follows these preferences from now on; not owned.
    void setPreferences(FKPreferencesCenter* preferences);
    // The font of the rows (nothing: the 13-point system font); the row height follows it.
    void setTableFont(const std::optional<QFont>& font);
    // Two or more colours switch the custom alternating colours on with the first two; fewer change
    // nothing.
    void setRowColors(const QList<QColor>& colors);
    // Nothing switches them off.
    void setCustomAlternatingRowColors(const std::optional<std::pair<QColor, QColor>>& colors);
    std::optional<std::pair<QColor, QColor>> customAlternatingRowColors() const { return _rowColors; }
    // Money columns show cents or whole units; their texts come from the model, so they are painted again.
    void setShowDecimals(bool show);
    bool showDecimals() const { return _showDecimals; }
    void updateForPrefs(const std::optional<QFont>& font, const QList<QColor>& rowColors, bool showDecimals);
    // The menu of a right click on a row (the table's own: none).
    void setRowMenu(QMenu* menu) { _rowMenu = menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Paints what lies behind the rows in the viewport's rectangle.
    virtual void drawBackground(QPainter& painter, const QRect& clip);
    // Selects the row under a right click: by default only when it is not selected already.
    virtual void selectForMenu(int row);
    // The menu to show for a right click on `row` (-1: below the rows).
    virtual QMenu* menuForRow(int row);

private:
    void restyle();

    FKPreferencesCenter* _preferences = nullptr;
    std::optional<std::pair<QColor, QColor>> _rowColors;
    bool _showDecimals = true;
    QMenu* _rowMenu = nullptr;
};
