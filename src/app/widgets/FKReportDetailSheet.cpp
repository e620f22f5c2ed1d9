/*
 * Lists given transactions by date in a sheet and opens an editor for the one double-clicked.
 * showTransactions sorts `_transactions` and fills the model in that same order, so a table row is
 * also an index into the vector, and edit depends on this.
 */
#include "FKReportDetailSheet.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKMoneyCell.h"
#include "FKTransactionEditorOpener.h"
#include "QtText.h"
#include "UserAction.h"
#include "ui_ReportDetail.h"

#include <QHeaderView>

FKReportDetailSheet::FKReportDetailSheet(QWidget* mainWindow, FKWorkInProgress* guard, OpenerSource opener)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::ReportDetail>()),
      _opener(std::move(opener)) {
    _ui->setupUi(this);
    setObjectName("reportDetailSheet");
    _model.setHorizontalHeaderLabels({tr("Date"), tr("Payee"), tr("Category"), tr("Amount")});
    _ui->detailTable->setModel(&_model);
    _ui->detailTable->verticalHeader()->hide();
    _ui->detailTable->horizontalHeader()->setStretchLastSection(true);
    connect(_ui->closeButtons, &QDialogButtonBox::rejected, this, &PVSheet::reject);
    connect(_ui->detailTable, &QTableView::doubleClicked, this,
            [this] { UserAction::run(this, [this] { edit(); }); });
}

// Defined here, where the Ui type is complete, so that the unique_ptr can delete it.
FKReportDetailSheet::~FKReportDetailSheet() = default;

void FKReportDetailSheet::showTransactions(const QString& title, Transactions transactions) {
    _ui->detailsTextField->setText(title);
    _transactions = std::move(transactions);
    std::sort(_transactions.begin(), _transactions.end(),
              [](const auto& a, const auto& b) { return a->date() < b->date(); });
    // Removes the rows alone; clear() would take the column headers with it.
    _model.removeRows(0, _model.rowCount());
    for (const auto& transaction : _transactions) {
        auto date = transaction->date();
        FKMoney money = transaction->realAmountAsMoney();
        auto* amount = new QStandardItem;
        // Text, alignment and colour are copied into the item once, so the cell does not follow
        // later changes to the transaction.
        for (int role : {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ForegroundRole})
            amount->setData(FKMoneyCell::data(money, role), role);
        // The model takes ownership of the items. A transaction without a date gets an empty date
        // cell.
        _model.appendRow({new QStandardItem(date ? toDateText(*date) : QString()),
                          new QStandardItem(toQString(transaction->payeeName())),
                          new QStandardItem(toQString(transaction->categoryFullNameForDisplay())), amount});
    }
    _ui->detailTable->resizeColumnsToContents();
    open();
}

RVGeneralTableView* FKReportDetailSheet::table() const {
    return _ui->detailTable;
}

void FKReportDetailSheet::edit() {
    auto rows = _ui->detailTable->selectionModel()->selectedRows();
    // The opener is asked for at each edit instead of being kept, so it may be absent at one time
    // and present at another. Without a source, an opener or a selected row, nothing happens.
    FKTransactionEditorOpener* opener = _opener ? _opener() : nullptr;
    if (!opener || rows.isEmpty()) return;
    // Valid as long as the model's rows keep the order of `_transactions`; sorting or filtering
    // the table would need a mapping here.
    const auto& transaction = _transactions[static_cast<size_t>(rows.first().row())];
    opener->editTransaction(transaction->account(), transaction, false);
}
