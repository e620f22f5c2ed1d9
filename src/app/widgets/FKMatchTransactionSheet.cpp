/*
 * Shows one downloaded transaction above a table of candidates and lets the user pick a row. The
 * controller fills both through showTarget and showCandidates, hears of each selection change, and
 * in turn reads selectedRow and switches the Match button. Match and No Match call the controller
 * directly, while Cancel goes through the sheet's own reject. Table rows keep the order of the
 * candidate list, which is what gives a row number its meaning.
 */
#include "FKMatchTransactionSheet.h"

#include "FKDTransaction.h"
#include "FKMatchTransactionController.h"
#include "FKRegisterColumns.h"
#include "FKRegisterTableModel.h"
#include "QtText.h"
#include "SheetButton.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The register's columns that tell candidates apart, shown as the register shows them.
struct Column {
    // The key from which FKRegisterColumns finds the register column's tag.
    const char* identifier;
    const char* title;
};
// The order here is the order of the table's columns. showCandidates aligns index 3, realAmount,
// to the right, so moving an entry means changing that index too.
constexpr Column kColumns[] = {
    {"date", "Date"}, {"type", "Type"}, {"payeeName", "Payee"}, {"realAmount", "Amount"}, {"memo", "Memo"}};
} // namespace

// The controller receives this view before any of the widgets below exist, so its constructor must
// not call the view's methods.
FKMatchTransactionSheet::FKMatchTransactionSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard),
      _controller(std::make_unique<FKMatchTransactionController>(*this)) {
    setObjectName("matchTransaction");
    setWindowTitle(tr("Match Transaction"));
    setDelegate(_controller.get());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose the transaction that this downloaded transaction matches:")));
    _target = new QLabel;
    _target->setObjectName("target");
    // Plain text keeps characters such as < in a transaction's text from being taken for markup.
    _target->setTextFormat(Qt::PlainText);
    layout->addWidget(_target);
    _model = new QStandardItemModel(this);
    // Setting a header one past the end adds a column, so columnCount names the next free one: 0
    // for Date, 1 for Type, up to 4 for Memo.
    for (const Column& column : kColumns)
        _model->setHorizontalHeaderItem(_model->columnCount(), new QStandardItem(tr(column.title)));
    _table = new QTableView;
    _table->setObjectName("candidates");
    _table->setModel(_model);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setStretchLastSection(true);
    connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { _controller->selectionChanged(); });
    layout->addWidget(_table, 1);
    auto* buttons = new QDialogButtonBox;
    _match = addButton(buttons, tr("Match"), "match", &FKMatchTransactionController::match);
    addButton(buttons, tr("No Match"), "noMatch", &FKMatchTransactionController::noMatch);
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &PVSheet::reject);
    layout->addWidget(buttons);
    resize(560, 320);
}

// Defined here, where FKMatchTransactionController is a complete type, as the unique_ptr needs
// that to delete it.
FKMatchTransactionSheet::~FKMatchTransactionSheet() = default;

QPushButton* FKMatchTransactionSheet::addButton(QDialogButtonBox* box, const QString& title, const char* name,
                                                void (FKMatchTransactionController::*action)()) {
    QPushButton* button = sheetButton(this, title, name, *_controller, action);
    // ActionRole makes the box emit neither accepted nor rejected; the click does only what
    // sheetButton has connected.
    box->addButton(button, QDialogButtonBox::ActionRole);
    return button;
}

void FKMatchTransactionSheet::showTarget(const std::string& text) {
    _target->setText(toQString(text));
}

void FKMatchTransactionSheet::showCandidates(const FKDownloadMatcher::TransactionList& candidates) {
    // removeRows leaves the header titles in place, which clear() would drop as well.
    _model->removeRows(0, _model->rowCount());
    for (const auto& candidate : candidates) {
        QList<QStandardItem*> row;
        for (const Column& column : kColumns)
            row.append(new QStandardItem(FKRegisterTableModel::displayText(
                *candidate, FKRegisterColumns::tagForIdentifier(column.identifier), nullptr)));
        row[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the row's items, and removeRows deletes them at the next
        // call.
        _model->appendRow(row);
    }
    _table->clearSelection();
    _table->resizeColumnsToContents();
}

// Gives -1 when no row is selected. Single selection means there is at most one row, and its
// number is the candidate's index in the list last passed to showCandidates.
int FKMatchTransactionSheet::selectedRow() const {
    QModelIndexList rows = _table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FKMatchTransactionSheet::setMatchEnabled(bool enabled) {
    _match->setEnabled(enabled);
}
