#pragma once

#include "PVSheet.h"

#include <QStandardItemModel>

#include <functional>

#include <memory>
#include <vector>

class FKDTransaction;
class FKTransactionEditorOpener;
class RVGeneralTableView;

namespace Ui {
class ReportDetail;
}

// The transactions behind a report or budget row. A double-click opens one in the transaction editor
// over the sheet; the sheet stays open until Close.
class FKReportDetailSheet : public PVSheet {
    Q_OBJECT
public:
    using Transactions = std::vector<std::shared_ptr<FKDTransaction>>;
    // Asked at each double-click: the editor may come after the sheet. Empty, or answering nullptr:
    // no editor in this window.
    using OpenerSource = std::function<FKTransactionEditorOpener*()>;

    FKReportDetailSheet(QWidget* mainWindow, FKWorkInProgress* guard, OpenerSource opener);
    ~FKReportDetailSheet() override;

    void showTransactions(const QString& title, Transactions transactions);
    QAbstractItemModel& transactionsModel() { return _model; }
    RVGeneralTableView* table() const;
    // The transaction of the first selected row in the editor; nothing without a selection.
    void edit();

private:
    std::unique_ptr<Ui::ReportDetail> _ui;
    OpenerSource _opener;
    QStandardItemModel _model;
    Transactions _transactions;
};
