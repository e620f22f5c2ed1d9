#include "FKColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
// A sharing column keeps at least this many average characters while there is room; the first
// (a register's payee) the most, as it is the one read.
constexpr int kLeastChars = 6;
constexpr int kLeastCharsFirst = 12;
} // namespace

FKColumnFitter::FKColumnFitter(QTableView* table, std::vector<int> sharing)
    : QObject(table), _table(table), _viewport(table->viewport()), _sharing(std::move(sharing)) {
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    QHeaderView* header = table->horizontalHeader();
    _headerViewport = header->viewport();
    _headerViewport->installEventFilter(this);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { sectionResized(column, width); });
    connect(header, &QHeaderView::sectionCountChanged, this, &FKColumnFitter::forgetAndSchedule);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &FKColumnFitter::schedule);
    fit();
}

void FKColumnFitter::columnsChanged(std::vector<int> sharing) {
    _sharing = std::move(sharing);
    _userWidths.clear();
    _seenWidths.clear();
    fit();
}

void FKColumnFitter::setUserWidths(std::map<int, int> widths) {
    _userWidths = std::move(widths);
    fit();
}

bool FKColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    // Asks nothing of the table: its events go on while it is being destroyed.
    bool resized = watched == _viewport && event->type() == QEvent::Resize;
    if (watched == _headerViewport) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            _dragging = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            _dragging = false;
    }
    if (watched == _table && event->type() == QEvent::FontChange)
        forgetAndSchedule();
    else if (resized)
        schedule();
    return QObject::eventFilter(watched, event);
}

void FKColumnFitter::schedule() {
    if (std::exchange(_scheduled, true)) return;
    QTimer::singleShot(0, this, [this] {
        if (_scheduled) fit();
    });
}

void FKColumnFitter::forgetAndSchedule() {
    _seenWidths.clear();
    schedule();
}

void FKColumnFitter::watch(QAbstractItemModel* model) {
    if (_watched == model) return;
    if (_watched) disconnect(_watched, nullptr, this, nullptr);
    _watched = model;
    if (!model) return;
    connect(model, &QAbstractItemModel::modelReset, this, &FKColumnFitter::forgetAndSchedule);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FKColumnFitter::forgetAndSchedule);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FKColumnFitter::schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FKColumnFitter::schedule);
    connect(model, &QAbstractItemModel::dataChanged, this, &FKColumnFitter::schedule);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &FKColumnFitter::schedule);
}

// Only the mouse on the titles makes a width the user's; any other change the fitter did not make
// is fitted again.
void FKColumnFitter::sectionResized(int column, int width) {
    if (_applying || width <= 0 || _table->horizontalHeader()->isSectionHidden(column)) return;
    if (_dragging) {
        _userWidths[column] = width;
        emit userResized(column, width);
    }
    schedule();
}

void FKColumnFitter::fit() {
    _scheduled = false;
    watch(_table->model());
    if (!_table->model()) return;
    std::vector<Column> columns = shownColumns();
    std::vector<Share> shares;
    for (const Column& column : columns)
        if (column.shares) shares.push_back(column.share);
    int least = 0;
    for (const Share& column : shares)
        least += column.least;
    // Short of room, the fitted columns give up what only their titles use first.
    bool compact = fixedWidth(columns, false) + least > _table->viewport()->width();
    std::vector<int> shared = share(_table->viewport()->width() - fixedWidth(columns, compact), shares,
                                    _table->horizontalHeader()->minimumSectionSize());
    _applying = true;
    size_t next = 0;
    for (const Column& column : columns) {
        _table->horizontalHeader()->setSectionResizeMode(column.index, QHeaderView::Interactive);
        _table->setColumnWidth(column.index, column.shares ? shared[next++] : column.width(compact));
    }
    _applying = false;
}

std::vector<FKColumnFitter::Column> FKColumnFitter::shownColumns() {
    const QAbstractItemModel* model = _table->model();
    const QHeaderView* header = _table->horizontalHeader();
    std::vector<Column> columns;
    for (int index = 0; index < model->columnCount(); ++index) {
        if (header->isSectionHidden(index)) continue;
        auto user = _userWidths.find(index);
        std::optional<int> dragged;
        if (user != _userWidths.end()) dragged = user->second;
        // The header keeps no section narrower than its minimum.
        int cells = std::max(cellsWidth(index), header->minimumSectionSize());
        Column column{index, dragged, cells, header->sectionSizeHint(index), false, {}};
        auto place = std::find(_sharing.begin(), _sharing.end(), index);
        if (place != _sharing.end()) {
            bool first = place == _sharing.begin();
            int chars = first ? kLeastCharsFirst : kLeastChars;
            int least = std::max(_table->fontMetrics().averageCharWidth() * chars, column.title);
            column.shares = true;
            column.share = {dragged.value_or(std::max(column.cells, column.title)), least, first ? 2 : 1,
                            !dragged};
        }
        columns.push_back(column);
    }
    return columns;
}

int FKColumnFitter::Column::width(bool compact) const {
    if (dragged) return *dragged;
    return compact ? cells : std::max(cells, title);
}

int FKColumnFitter::fixedWidth(const std::vector<Column>& columns, bool compact) {
    int width = 0;
    for (const Column& column : columns)
        if (!column.shares) width += column.width(compact);
    return width;
}

namespace {
// Hands `room` to the columns `open` by weight, none beyond `wanted`; answers the room left.
int fill(int room, std::vector<size_t> open, const std::vector<FKColumnFitter::Share>& shares,
         const std::vector<int>& wanted, std::vector<int>& widths) {
    while (room > 0 && !open.empty()) {
        int weights = 0;
        for (size_t i : open)
            weights += shares[i].weight;
        auto partOf = [&](size_t i) { return static_cast<int>(int64_t{room} * shares[i].weight / weights); };
        auto full = std::partition(open.begin(), open.end(),
                                   [&](size_t i) { return wanted[i] - widths[i] > partOf(i); });
        if (full == open.end()) {
            int given = 0;
            for (size_t i : open) {
                widths[i] += partOf(i);
                given += partOf(i);
            }
            widths[open.front()] += room - given;
            return 0;
        }
        for (auto it = full; it != open.end(); ++it) {
            room -= wanted[*it] - widths[*it];
            widths[*it] = wanted[*it];
        }
        open.erase(full, open.end());
    }
    return room;
}
} // namespace

std::vector<int> FKColumnFitter::share(int room, const std::vector<Share>& shares, int floor) {
    int least = 0;
    for (const Share& column : shares)
        least += column.least;
    std::vector<int> widths, wanted;
    if (room < least) {
        for (const Share& column : shares)
            widths.push_back(
                std::max(floor, static_cast<int>(int64_t{std::max(room, 0)} * column.least / least)));
        return widths;
    }
    std::vector<size_t> open, growing;
    for (size_t i = 0; i < shares.size(); ++i) {
        widths.push_back(shares[i].least);
        wanted.push_back(std::max(shares[i].least, shares[i].preferred));
        room -= shares[i].least;
        open.push_back(i);
        if (shares[i].grows) growing.push_back(i);
    }
    room = fill(room, open, shares, wanted, widths);
    std::vector<int> unbounded(shares.size(), std::numeric_limits<int>::max());
    fill(room, growing, shares, unbounded, widths);
    return widths;
}

// Asking the delegate for every cell took seconds for a long register: the texts' lengths pick the
// few rows worth measuring (a text of fewer characters is hardly ever wider), and a column of images
// is measured on its first rows. A long table is measured where it shows, and its columns keep the
// widest seen there until the model is reset, so that a save or a scroll costs a screen of rows.
int FKColumnFitter::cellsWidth(int column) {
    constexpr size_t kMeasured = 4;
    QAbstractItemModel* model = _table->model();
    auto [first, last] = measuredRows();
    std::vector<std::pair<qsizetype, int>> longest; // length, row; the longest first
    for (int row = first; row < last; ++row) {
        qsizetype length = model->index(row, column).data().toString().size();
        if (longest.size() == kMeasured && length <= longest.back().first) continue;
        auto place = std::find_if(longest.begin(), longest.end(), [&](auto& l) { return l.first < length; });
        longest.insert(place, {length, row});
        if (longest.size() > kMeasured) longest.pop_back();
    }
    int width = 0;
    for (auto [length, row] : longest)
        width = std::max(width, _table->sizeHintForIndex(model->index(row, column)).width());
    if (last - first == model->rowCount()) return width;
    int& seen = _seenWidths[column];
    seen = std::max(seen, width);
    return seen;
}

std::pair<int, int> FKColumnFitter::measuredRows() const {
    constexpr int kWhole = 1000;  // rows measured whole; a longer table is measured where it shows
    constexpr int kUnshown = 100; // rows measured from the top before the table is laid out
    int rows = _table->model()->rowCount();
    if (rows <= kWhole) return {0, rows};
    int top = std::max(0, _table->rowAt(0));
    int bottom = _table->rowAt(_table->viewport()->height() - 1);
    return {top, bottom < 0 ? std::min(rows, top + kUnshown) : bottom + 1};
}
