#include "FKRegisterView.h"

#include "FKDTransaction.h"
#include "FKRegisterColumns.h"
#include "FKRegisterTableModel.h"
#include "FKTransactionMenu.h"
#include "QtText.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace {
// The form's columns, left to right, and their widths by tag.
const std::vector<int> kFormOrder = {FKRegisterColumns::kStatusImage, FKRegisterColumns::kDate,
                                     FKRegisterColumns::kType,        FKRegisterColumns::kPayeeName,
                                     FKRegisterColumns::kCategory,    FKRegisterColumns::kTransactionClass,
                                     FKRegisterColumns::kMemo,        FKRegisterColumns::kIcon,
                                     FKRegisterColumns::kRealAmount,  FKRegisterColumns::kBalance};

// The widest text each fixed column is sized for, by tag; Payee and Memo take the room left.
const char* const kWidestTexts[FKRegisterColumns::kCount] = {
    "-$ 99,999.99", "-$ 99,999.99", "Income:Interest", "Business", "", "", "", "", "", "Withdrawal"};
constexpr int kCellPadding = 8;
// Payee and Memo never shrink below this many average characters.
constexpr int kLeastShareChars = 10;

bool stretches(int tag) {
    return tag == FKRegisterColumns::kPayeeName || tag == FKRegisterColumns::kMemo;
}
} // namespace

FKRegisterView::FKRegisterView(QWidget* parent)
    : RVGeneralTableView(parent), _columns(std::make_unique<FKRegisterColumns>(kFormOrder)),
      _columnsMenu(new QMenu(this)), _menu(new FKTransactionMenu(this)) {
    setSortingEnabled(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new order shows no selection, as the rows moved under it.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { clearSelection(); });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { _columnsMenu->popup(horizontalHeader()->mapToGlobal(pos)); });
    connect(_menu, &FKTransactionMenu::itemChosen, this, &FKRegisterView::menuItemChosen);
}

FKRegisterView::~FKRegisterView() = default;

void FKRegisterView::setRegisterModel(FKRegisterTableModel* model) {
    if (_model) disconnect(_model, nullptr, this, nullptr);
    _model = model;
    setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FKRegisterView::rememberSelection);
    connect(model, &QAbstractItemModel::modelReset, this, &FKRegisterView::restoreSelection);
    _columnsMenu->clear();
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        QAction* action = _columnsMenu->addAction(model->headerData(tag, Qt::Horizontal).toString());
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, tag] {
            toggleColumnByTag(tag);
            if (_defaults) FKRegisterColumns::saveColumnsPreference(*_defaults, currentlyEnabledColumns());
        });
    }
    fitColumns();
    horizontalHeader()->setSortIndicator(FKRegisterColumns::kDate, Qt::AscendingOrder);
    applyColumns();
}

void FKRegisterView::setupRegisterColumns(UserDefaults& defaults) {
    _defaults = &defaults;
    showColumns(FKRegisterColumns::storedColumns(defaults));
}

void FKRegisterView::toggleColumnByTag(int tag) {
    _columns->toggleColumnByTag(tag);
    applyColumns();
}

void FKRegisterView::showColumns(const std::optional<std::vector<int>>& tags) {
    _columns->showColumns(tags);
    applyColumns();
}

std::vector<int> FKRegisterView::currentlyEnabledColumns() const {
    return _columns->currentlyEnabledColumns();
}

void FKRegisterView::changeEvent(QEvent* event) {
    RVGeneralTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitColumns();
}

// Widths from the fonts, so that dates and money show whole at any font size; the status and split
// images take a row's height.
void FKRegisterView::fitColumns() {
    if (!_model) return;
    QHeaderView* header = horizontalHeader();
    QFontMetrics cells(font()), titles(header->font());
    int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        header->setSectionResizeMode(tag, QHeaderView::Interactive);
        int text = std::max(tag == FKRegisterColumns::kDate
                                ? widestDateWidth(cells)
                                : cells.horizontalAdvance(QString::fromLatin1(kWidestTexts[tag])),
                            verticalHeader()->defaultSectionSize());
        int title = titles.horizontalAdvance(_model->headerData(tag, Qt::Horizontal).toString()) + margins;
        setColumnWidth(tag, std::max(text, title) + kCellPadding);
    }
    fitPayeeAndMemo();
}

void FKRegisterView::resizeEvent(QResizeEvent* event) {
    RVGeneralTableView::resizeEvent(event);
    fitPayeeAndMemo();
}

// Payee and Memo share the room the other columns leave; where that would make them too narrow to
// read, they keep a readable width and the table scrolls sideways instead.
void FKRegisterView::fitPayeeAndMemo() {
    if (!_model) return;
    int others = 0, shares = 0;
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        if (isColumnHidden(tag)) continue;
        if (stretches(tag))
            ++shares;
        else
            others += columnWidth(tag);
    }
    int least = QFontMetrics(font()).averageCharWidth() * kLeastShareChars;
    bool room = viewport()->width() - others >= shares * least;
    QHeaderView* header = horizontalHeader();
    for (int tag : {FKRegisterColumns::kPayeeName, FKRegisterColumns::kMemo}) {
        header->setSectionResizeMode(tag, room ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!room) setColumnWidth(tag, least);
    }
}

// The shown columns left to right in the order they were switched on; the hidden ones after them.
void FKRegisterView::applyColumns() {
    QHeaderView* header = horizontalHeader();
    const std::vector<int>& shown = _columns->shown();
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        setColumnHidden(tag, !_columns->isShown(tag));
        if (QAction* action = _columnsMenu->actions().value(tag)) action->setChecked(_columns->isShown(tag));
    }
    for (size_t place = 0; place < shown.size(); ++place)
        header->moveSection(header->visualIndex(shown[place]), static_cast<int>(place));
    fitPayeeAndMemo();
}

QMenu* FKRegisterView::submenu(int tag) const {
    return _menu->submenu(tag);
}

QMenu* FKRegisterView::menuForRow(int row) {
    if (row < 0) return nullptr;
    _menu->fill();
    return _menu;
}

QList<qint64> FKRegisterView::selectedIdentifiers() const {
    QList<qint64> identifiers;
    if (!selectionModel() || !_model) return identifiers;
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows)
        if (auto transaction = _model->transactionAt(index.row())) identifiers << transaction->identifier();
    return identifiers;
}

void FKRegisterView::selectIdentifiers(const QList<qint64>& identifiers) {
    if (!selectionModel() || !_model) return;
    QItemSelection selection;
    int first = -1;
    for (qint64 identifier : identifiers) {
        int row = _model->rowOfIdentifier(identifier);
        if (row < 0) continue;
        if (first < 0) first = row;
        selection.select(_model->index(row, 0), _model->index(row, FKRegisterColumns::kCount - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        selectionModel()->setCurrentIndex(_model->index(first, 0), QItemSelectionModel::NoUpdate);
        scrollTo(_model->index(first, 0));
    }
}

void FKRegisterView::rememberSelection() {
    _selectedBeforeReset.clear();
    _currentBeforeReset = -1;
    if (!selectionModel()) return;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (auto transaction = _model->transactionAt(index.row()))
            _selectedBeforeReset << transaction->identifier();
    if (auto transaction = _model->transactionAt(currentIndex().row()))
        _currentBeforeReset = transaction->identifier();
}

// The same transactions, wherever the reload put them.
void FKRegisterView::restoreSelection() {
    QItemSelection selection;
    for (qint64 identifier : std::exchange(_selectedBeforeReset, {})) {
        int row = _model->rowOfIdentifier(identifier);
        if (row >= 0)
            selection.select(_model->index(row, 0), _model->index(row, FKRegisterColumns::kCount - 1));
    }
    qint64 currentIdentifier = std::exchange(_currentBeforeReset, -1);
    int current = currentIdentifier < 0 ? -1 : _model->rowOfIdentifier(currentIdentifier);
    if (current >= 0)
        selectionModel()->setCurrentIndex(_model->index(current, 0), QItemSelectionModel::NoUpdate);
    if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}
