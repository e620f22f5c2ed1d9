/*
 * Lets the user pick a bank from a table filled by the controller. reloadChoices() moves the
 * controller's banks into the model, and acceptChoice() hands the model's bank at the selected row
 * back to the controller.
 */
#include "FKBankListSelectSheet.h"

#include "FKBankListModel.h"
#include "FKBankListSelectController.h"
#include "FKDFinancialInstitute.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

FKBankListSelectSheet::FKBankListSelectSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : FKWorkerSheet(mainWindow, guard), _controller(std::make_unique<FKBankListSelectController>()),
      _model(new FKBankListModel(this)) {
    setObjectName("selectBank");
    setWindowTitle(tr("Select Bank"));
    contentLayout()->addWidget(new QLabel(tr("Choose your bank from the list:")));
    addTable(_model)->setObjectName("banks");
    resize(420, 420);
    attachWorker(*_controller);
}

// The job stops before the controls go.
FKBankListSelectSheet::~FKBankListSelectSheet() = default;

void FKBankListSelectSheet::acceptChoice() {
    _controller->choose(_model->bankAt(selectedRow()));
}

void FKBankListSelectSheet::reloadChoices() {
    // Fetched before the reload, while the row still matches the old list. The bank is then found
    // by its iUid, as it may have moved, say from row 3 to row 5; with none selected before, -1 is
    // passed.
    FKBankListModel::Bank selected = _model->bankAt(selectedRow());
    _model->reload(_controller->banks());
    selectRow(selected ? _model->rowOf(selected->iUid()) : -1);
}
