/*
 * Shows the accounts a background worker finds at the bank and passes the chosen one to the
 * controller. The base sheet supplies the table and runs the worker; this class copies the
 * controller's accounts into the model and keeps the user's selection across reloads.
 */
#include "FKSelectOnlineAccountSheet.h"

#include "FKOnlineAccountsModel.h"
#include "FKSelectOnlineAccountController.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

FKSelectOnlineAccountSheet::FKSelectOnlineAccountSheet(QWidget* mainWindow,
                                                       std::vector<std::string> typeNames,
                                                       FKWorkInProgress* guard)
    : FKWorkerSheet(mainWindow, guard), _controller(std::make_unique<FKSelectOnlineAccountController>()),
      _model(new FKOnlineAccountsModel(std::move(typeNames), this)) {
    setObjectName("selectAccount");
    setWindowTitle(tr("Select Account"));
    contentLayout()->addWidget(new QLabel(tr("Choose the bank's account for this account:")));
    QTableView* table = addTable(_model);
    table->setObjectName("accounts");
    table->horizontalHeader()->resizeSection(FKOnlineAccountsModel::Type, 160);
    resize(420, 360);
    // Comes last, so the table and model exist before the worker can have anything to show.
    attachWorker(*_controller);
}

// The job stops before the controls go.
FKSelectOnlineAccountSheet::~FKSelectOnlineAccountSheet() = default;

void FKSelectOnlineAccountSheet::acceptChoice() {
    // The table row is passed on unchanged, so the model must list the accounts in the
    // controller's order.
    _controller->choose(static_cast<size_t>(selectedRow()));
}

void FKSelectOnlineAccountSheet::reloadChoices() {
    // Read before the reload, since the same account may have another row afterwards. With nothing
    // selected the id is empty and -1 leaves the table unselected.
    std::string selected = _model->accountIdAt(selectedRow());
    _model->reload(_controller->accounts());
    selectRow(selected.empty() ? -1 : _model->rowOf(selected));
}
