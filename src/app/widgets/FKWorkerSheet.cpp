/*
 * Shows the progress of a worker's job and ties OK and Cancel to it. The worker reports through
 * workerStarted() and workerDone(), which reread the choices and then refresh the status line, the
 * bar and OK. accept() ends the sheet only when no job runs and the choice is valid, while
 * reject() asks a running job to stop and leaves the ending to workerDone(). Without an attached
 * worker the sheet counts as idle.
 */
#include "FKWorkerSheet.h"

#include "FKPanelWorkerController.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// PVSheet is constructed before _panelController, so at that moment it may keep the address but
// not use the object.
FKWorkerSheet::FKWorkerSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : PVSheet(mainWindow, &_panelController, guard), _panelController(this) {
    auto* layout = new QVBoxLayout(this);
    _content = new QVBoxLayout;
    layout->addLayout(_content, 1);
    _progressBar = new QProgressBar;
    // A range of 0 to 0 makes the bar a busy indicator without a percentage.
    _progressBar->setRange(0, 0);
    _progressBar->setTextVisible(false);
    _progressBar->hide();
    layout->addWidget(_progressBar);
    _statusLine = new QLabel;
    _statusLine->setObjectName("status");
    // Keeps markup characters in a status from being read as rich text.
    _statusLine->setTextFormat(Qt::PlainText);
    _statusLine->setWordWrap(true);
    layout->addWidget(_statusLine);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    _okButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &FKWorkerSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FKWorkerSheet::reject);
    layout->addWidget(buttons);
}

void FKWorkerSheet::attachWorker(FKPanelWorkerController& worker) {
    _worker = &worker;
    worker.setView(this);
}

bool FKWorkerSheet::working() const {
    return _worker && _worker->working();
}

QTableView* FKWorkerSheet::addTable(QAbstractItemModel* model) {
    _table = new QTableView;
    _table->setModel(model);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->setAlternatingRowColors(true);
    // Connected after setModel(), which gives the table a new selection model.
    connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FKWorkerSheet::updateOkButton);
    // A model reset drops the selection without selectionChanged, so OK needs this second trigger.
    connect(model, &QAbstractItemModel::modelReset, this, &FKWorkerSheet::updateOkButton);
    _content->addWidget(_table);
    return _table;
}

int FKWorkerSheet::selectedRow() const {
    if (!_table) return -1;
    QModelIndexList rows = _table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FKWorkerSheet::selectRow(int row) {
    if (!_table) return;
    if (row < 0)
        _table->clearSelection();
    else
        _table->selectRow(row);
}

void FKWorkerSheet::workerStarted(const std::string& statusText) {
    // Comes before updateOkButton(), because rereading the choices can change the selection that
    // canAccept() looks at.
    reloadChoices();
    _statusLine->setText(toQString(statusText));
    _progressBar->show();
    updateOkButton();
    growToContent();
}

void FKWorkerSheet::workerDone(const std::string& statusText) {
    reloadChoices();
    _statusLine->setText(toQString(statusText));
    // A job's end may start the next one (a run over several accounts).
    _progressBar->setVisible(working());
    updateOkButton();
    growToContent();
    // Completes what reject() began. It stands last, after the job's end has been shown, and a
    // sheet that is not visible is left alone.
    if (_worker && _worker->wasCancelled() && QDialog::isVisible()) _panelController.cancelPanel();
}

// The progress bar and the status line come after the sheet took its size: it grows to hold them
// whole, and never shrinks below what the user made it.
void FKWorkerSheet::growToContent() {
    // The status line wraps, so the height needed depends on the width. A sheet 200 high that
    // needs 230 grows to 230; one that needs 180 stays at 200.
    int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) resize(width(), needed);
}

void FKWorkerSheet::updateOkButton() {
    _okButton->setEnabled(!working() && canAccept());
}

void FKWorkerSheet::accept() {
    // The conditions are checked again here, so accept() does not depend on the button's state.
    if (working() || !canAccept()) return;
    UserAction::run(this, [this] {
        // Runs before the sheet closes; if it throws, closePanel() is not reached.
        acceptChoice();
        _panelController.closePanel();
    });
}

// A running job is cancelled first; the sheet ends when the job's end arrives (workerDone).
void FKWorkerSheet::reject() {
    UserAction::run(this, [this] {
        if (working())
            _worker->cancelWorking();
        else
            _panelController.cancelPanel();
    });
}
