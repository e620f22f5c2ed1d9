/*
 * Shows the register as a table with user-chosen columns and a selection that follows
 * transactions, not rows. A column's tag is also its model column and its index in the header
 * menu, and applyColumns carries the state of `_columns` over to the header, the menu's check
 * marks and the fitter. Around each model reset the selected and current transactions are
 * remembered by identifier and looked up again. setRegisterModel fills the menu, while
 * setupRegisterColumns supplies the defaults; until then column and width changes are not stored.
 */
#include "FKRegisterView.h"

#include "FKColumnFitter.h"
#include "FKDTransaction.h"
#include "FKRegisterColumns.h"
#include "FKRegisterTableModel.h"
#include "FKTransactionMenu.h"
#include "QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace {
// The form's columns, left to right.
const std::vector<int> kFormOrder = {FKRegisterColumns::kStatusImage, FKRegisterColumns::kDate,
                                     FKRegisterColumns::kType,        FKRegisterColumns::kPayeeName,
                                     FKRegisterColumns::kCategory,    FKRegisterColumns::kTransactionClass,
                                     FKRegisterColumns::kMemo,        FKRegisterColumns::kIcon,
                                     FKRegisterColumns::kRealAmount,  FKRegisterColumns::kBalance};
} // namespace

FKRegisterView::FKRegisterView(QWidget* parent)
    : RVGeneralTableView(parent), _columns(std::make_unique<FKRegisterColumns>(kFormOrder)),
      _columnsMenu(new QMenu(this)), _menu(new FKTransactionMenu(this)),
      _fitter(new FKColumnFitter(
          this, {FKRegisterColumns::kPayeeName, FKRegisterColumns::kCategory, FKRegisterColumns::kMemo})) {
    setSortingEnabled(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new order shows no selection, as the rows moved under it.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { clearSelection(); });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { _columnsMenu->popup(horizontalHeader()->mapToGlobal(pos)); });
    connect(_menu, &FKTransactionMenu::itemChosen, this, &FKRegisterView::menuItemChosen);
    // Widths are stored once defaults are known; before that a resize affects just the table.
    connect(_fitter, &FKColumnFitter::userResized, this, [this] {
        if (_defaults) FKRegisterColumns::saveWidths(*_defaults, _fitter->userWidths());
    });
}

FKRegisterView::~FKRegisterView() = default;

void FKRegisterView::setRegisterModel(FKRegisterTableModel* model) {
    // Without this, a replaced model that lives on would still trigger the selection handlers,
    // which look rows up in the new `_model`.
    if (_model) disconnect(_model, nullptr, this, nullptr);
    _model = model;
    // Comes before the reset connections below: slots run in connection order, so the view clears
    // its selection first and restoreSelection then fills it again.
    setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FKRegisterView::rememberSelection);
    connect(model, &QAbstractItemModel::modelReset, this, &FKRegisterView::restoreSelection);
    // A second model would otherwise append its items after the old ones, and an item's index
    // would no longer be its tag.
    _columnsMenu->clear();
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        QAction* action = _columnsMenu->addAction(model->headerData(tag, Qt::Horizontal).toString());
        action->setCheckable(true);
        // `triggered` comes from the user's choice and not from setChecked, so applyColumns can
        // update the check marks without toggling or storing anything again.
        connect(action, &QAction::triggered, this, [this, tag] {
            toggleColumnByTag(tag);
            if (_defaults) FKRegisterColumns::saveColumnsPreference(*_defaults, currentlyEnabledColumns());
        });
    }
    horizontalHeader()->setSortIndicator(FKRegisterColumns::kDate, Qt::AscendingOrder);
    applyColumns();
}

void FKRegisterView::setupRegisterColumns(UserDefaults& defaults) {
    _defaults = &defaults;
    // Set before the columns are shown, because showColumns ends in a fit that should already know
    // the stored widths.
    _fitter->setUserWidths(FKRegisterColumns::storedWidths(defaults));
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

// The shown columns left to right in the order they were switched on; the hidden ones after them.
void FKRegisterView::applyColumns() {
    QHeaderView* header = horizontalHeader();
    const std::vector<int>& shown = _columns->shown();
    for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag) {
        setColumnHidden(tag, !_columns->isShown(tag));
        // Before a model is set the menu is empty; value() then gives null and the check mark is
        // skipped.
        if (QAction* action = _columnsMenu->actions().value(tag)) action->setChecked(_columns->isShown(tag));
    }
    // Places are filled from the left, and visualIndex is asked anew each time because every move
    // shifts other sections. With columns 0 1 2 3 and {3, 1} shown, moving 3 to place 0 gives 3 0
    // 1 2, then moving 1 from place 2 to place 1 gives 3 1 0 2. Places already filled are not
    // disturbed, as each section comes from further right or stays put.
    for (size_t place = 0; place < shown.size(); ++place)
        header->moveSection(header->visualIndex(shown[place]), static_cast<int>(place));
    _fitter->fit();
}

void FKRegisterView::keyPressEvent(QKeyEvent* event) {
    // Keys with Shift, Ctrl or another modifier keep their usual table behaviour. The keypad
    // modifier is let through because Enter on the numeric keypad carries it.
    if (event->modifiers() & ~Qt::KeypadModifier) return RVGeneralTableView::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit deleteRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit editRequested();
        return;
    default:
        RVGeneralTableView::keyPressEvent(event);
    }
}

QMenu* FKRegisterView::submenu(int tag) const {
    return _menu->submenu(tag);
}

QMenu* FKRegisterView::menuForRow(int row) {
    // A negative row stands for no row and gets no menu. Otherwise the same menu object is
    // refilled and returned, so callers must not delete it.
    if (row < 0) return nullptr;
    _menu->fill();
    return _menu;
}

QList<int> FKRegisterView::selectedRowNumbers() const {
    QList<int> rows;
    // There is no selection model until a model has been set.
    if (!selectionModel() || !_model) return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows() gives no promise of row order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<qint64> FKRegisterView::selectedIdentifiers() const {
    QList<qint64> identifiers;
    // Rows for which the model gives no transaction are left out, so the result can be shorter
    // than the list of rows.
    for (int row : selectedRowNumbers())
        if (auto transaction = _model->transactionAt(row)) identifiers << transaction->identifier();
    return identifiers;
}

void FKRegisterView::selectIdentifiers(const QList<qint64>& identifiers) {
    if (!selectionModel() || !_model) return;
    QList<int> rows = _model->rowsOfIdentifiers(identifiers);
    // -1 marks an identifier that has no row at present.
    rows.removeAll(-1);
    selectionModel()->select(selectionOf(rows), QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        // NoUpdate moves the current cell without touching the selection just made; the default
        // would reduce several selected rows to one.
        selectionModel()->setCurrentIndex(_model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        scrollTo(_model->index(rows.front(), 0));
    }
}

QItemSelection FKRegisterView::selectionOf(const QList<int>& rows) const {
    QItemSelection selection;
    // Spans hidden columns as well, because selectedRows() reports a row only when all of its
    // columns are selected.
    for (int row : rows)
        selection.select(_model->index(row, 0), _model->index(row, FKRegisterColumns::kCount - 1));
    return selection;
}

// Runs while the model still has its old rows. Both fields are emptied first, so nothing from an
// earlier reset is left over.
void FKRegisterView::rememberSelection() {
    _selectedBeforeReset.clear();
    _currentBeforeReset = -1;
    if (!selectionModel()) return;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (auto transaction = _model->transactionAt(index.row()))
            _selectedBeforeReset << transaction->identifier();
    // With no current cell the row is -1, and this relies on transactionAt giving nothing for it.
    if (auto transaction = _model->transactionAt(currentIndex().row()))
        _currentBeforeReset = transaction->identifier();
}

// The same transactions, wherever the reload put them; the current one is looked up with them.
void FKRegisterView::restoreSelection() {
    // Taking the values out leaves the fields empty, so they cannot be restored a second time.
    QList<qint64> identifiers = std::exchange(_selectedBeforeReset, {});
    qint64 currentIdentifier = std::exchange(_currentBeforeReset, -1);
    // Appended last so that takeLast below finds its row, which needs one result per identifier in
    // the same order. With 7 and 9 selected and 9 current, the list is 7, 9, 9; rows 2, 4, 4 come
    // back, 4 is taken as the current row and 2, 4 remain to be selected.
    if (currentIdentifier >= 0) identifiers << currentIdentifier;
    if (identifiers.isEmpty()) return;
    QList<int> rows = _model->rowsOfIdentifiers(identifiers);
    int current = currentIdentifier >= 0 ? rows.takeLast() : -1;
    // Done after takeLast: removing the -1 entries earlier could drop the current transaction's
    // entry, and a selected row would be taken for it.
    rows.removeAll(-1);
    if (current >= 0)
        selectionModel()->setCurrentIndex(_model->index(current, 0), QItemSelectionModel::NoUpdate);
    if (!rows.isEmpty()) selectionModel()->select(selectionOf(rows), QItemSelectionModel::ClearAndSelect);
}
