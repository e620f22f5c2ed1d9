#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QTableView;

// Sizes a table's columns from what they hold, in the table's font: every column as wide as its
// widest text or image (its title included), except the sharing columns, which divide the room the
// others leave, the first of them taking the larger part. Those give up room down to their title or
// a few characters before the table scrolls sideways, so that the fitted columns (dates, amounts)
// stay in sight. A width the user drags is kept from then on. A long table is fitted to the rows it
// has shown since its model was last reset.
class FKColumnFitter : public QObject {
    Q_OBJECT
public:
    // One sharing column: the width it would like, the least it takes, its weight in the sharing,
    // and whether it takes a part of the room left over.
    struct Share {
        int preferred;
        int least;
        int weight;
        bool grows;
    };

    // Fits `table`'s columns now and whenever its rows, font or size change. A child of the table.
    FKColumnFitter(QTableView* table, std::vector<int> sharing);

    // The model's columns changed: these share now, and the widths dragged before are forgotten.
    void columnsChanged(std::vector<int> sharing);
    // Widths by column, as dragged by the user: they replace the fitted ones.
    void setUserWidths(std::map<int, int> widths);
    const std::map<int, int>& userWidths() const { return _userWidths; }
    // Fits at once; otherwise fitting waits for the event loop, once for many changes.
    void fit();
    // The widths of sharing columns in `room`: each at least its least; the rest in parts by weight,
    // no column beyond its preferred width while another still wants more; what is left after all
    // have theirs goes by weight to those that grow. Rounding's remainder goes to the first. Short
    // of room for the least widths, each gets a part of the room as large as its least, and no less
    // than `floor`.
    static std::vector<int> share(int room, const std::vector<Share>& shares, int floor);

signals:
    void userResized(int column, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    // The model's rows changed wholesale: widths seen before no longer hold.
    void forgetAndSchedule();
    void watch(QAbstractItemModel* model);
    // A shown column: its dragged width, the widths of its widest cell and of its title, and its
    // share when it shares.
    struct Column {
        int index;
        std::optional<int> dragged;
        int cells;
        int title;
        bool shares;
        Share share;
        int width(bool compact) const;
    };

    void sectionResized(int column, int width);
    std::vector<Column> shownColumns();
    static int fixedWidth(const std::vector<Column>& columns, bool compact);
    int cellsWidth(int column);
    // The rows [first, last) measured now.
    std::pair<int, int> measuredRows() const;

    QTableView* _table;
    QPointer<QWidget> _viewport;
    QPointer<QWidget> _headerViewport;
    std::vector<int> _sharing;
    std::map<int, int> _userWidths;
    std::map<int, int> _seenWidths; // a long table's widest cells by column since its last reset
    QPointer<QAbstractItemModel> _watched;
    bool _applying = false;
    bool _dragging = false;
    bool _scheduled = false;
};
