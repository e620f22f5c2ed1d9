#pragma once

#include "PVSheet.h"

#include <QStandardItemModel>

#include <memory>
#include <vector>

class FKDTransaction;
class FKTransactionEditorOpener;

namespace Ui {
class ReportDetail;
}

// The transactions behind a report or budget row. A double-click opens one in the transaction editor
// over the sheet; the sheet stays open until Close.
class FKReportDetailSheet : public PVSheet {
    Q_OBJECT
public:
    using Transactions = std::vector<std::shared_ptr<FKDTransaction>>;

    // The opener may be absent (no editor in this window) and is not owned.
    FKReportDetailSheet(QWidget* mainWindow, FKWorkInProgress* guard, FKTransactionEditorOpener* opener);
    ~FKReportDetailSheet() override;

    void showTransactions(const QString& title, Transactions transactions);
    QAbstractItemModel& transactionsModel() { return _model; }
    // The transaction of the first selected row in the editor; nothing without a selection.
    void edit();

private:
    std::unique_ptr<Ui::ReportDetail> _ui;
    FKTransactionEditorOpener* _opener;
    QStandardItemModel _model;
    Transactions _transactions;
};
