/*
 * Shows a go-online run to the user: the controller works, and calls this sheet to show progress,
 * alerts, the password question and the summaries. showProgress() takes a hold on the guard for
 * the run, and each step that may end the run calls releaseWhenEnded(), which lets the hold go
 * only when the controller is no longer online. The two summaries and the password dialog are made
 * once and used again for each run.
 */
#include "FKGoOnlineSheet.h"

#include "FKAccountPasswordDialog.h"
#include "FKConfirmAlert.h"
#include "FKGoOnlineController.h"
#include "FKOkAlert.h"
#include "FKOnlineSummarySheet.h"
#include "FKSingleAccountOnlineSummary.h"
#include "QtText.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// `_context` is a reference to the caller's shared pointer, not a copy, so that pointer must
// outlive the sheet; in return, blowfishContext() sees a context that is replaced later.
FKGoOnlineSheet::FKGoOnlineSheet(QWidget* mainWindow, const std::shared_ptr<FKBlowfishContext>& context,
                                 FKReviewTransactionsController& review, SetupForOnline setupForOnline,
                                 FKWorkInProgress* guard)
    : FKWorkerSheet(mainWindow, guard), _context(context), _setupForOnline(std::move(setupForOnline)),
      _guard(guard), _single(new FKOnlineSummarySheet(mainWindow, review, false, guard)),
      _multiple(new FKOnlineSummarySheet(mainWindow, review, true, guard)),
      _passwordDialog(new FKAccountPasswordDialog(mainWindow)),
      _controller(std::make_unique<FKGoOnlineController>(*this)) {
    setObjectName("goOnline");
    setWindowTitle(tr("Going Online"));
    auto* title = new QLabel(tr("Downloading the new transactions of your online accounts."));
    contentLayout()->addWidget(title);
    // The sheet ends with its run; only Cancel is the user's.
    okButton()->hide();
    attachWorker(*_controller);
    setMinimumWidth(420);
}

// The sub-panels are the main window's children: they go with this sheet.
FKGoOnlineSheet::~FKGoOnlineSheet() {
    // The work stops first, as it could still call for the panels deleted below. The panels are
    // held by QPointer: if the main window has deleted one already, the pointer is null and the
    // delete does nothing.
    _controller->stopWorking();
    delete _passwordDialog;
    delete _multiple;
    delete _single;
}

QWidget* FKGoOnlineSheet::alertWindow() {
    // Before the sheet is shown or after it has closed, alerts go over the main window instead.
    return isVisible() ? static_cast<QWidget*>(this) : parentWidget();
}

void FKGoOnlineSheet::showProgress() {
    if (_guard) _runHold.emplace(*_guard);
    statusLine()->clear();
    panelController().showPanel();
}

void FKGoOnlineSheet::hideProgress() {
    if (isVisible()) panelController().closePanel();
    releaseWhenEnded();
}

void FKGoOnlineSheet::releaseWhenEnded() {
    // The zero delay lets the current handler finish first, so a summary or alert it opens can
    // take its own hold before the run's is dropped. If the run is still online, the hold stays
    // until a later call.
    QTimer::singleShot(0, this, [this] {
        if (!_controller->online()) _runHold.reset();
    });
}

void FKGoOnlineSheet::updateProgressForAccount(const std::string& statusText) {
    statusLine()->setText(toQString(statusText));
}

void FKGoOnlineSheet::showMultipleAccountSummary(const std::vector<FKDownloadResults>& results) {
    // The results must be set before the panel is shown.
    _multiple->controller().setDownloadResults(results);
    _multiple->controller().showPanel();
}

void FKGoOnlineSheet::showSingleAccountSummary(const FKDownloadResults& results) {
    _single->controller().setDownloadResults({results});
    _single->controller().showPanel();
}

void FKGoOnlineSheet::setupForOnline(const std::shared_ptr<FKDAccount>&) {
    if (_setupForOnline) _setupForOnline();
}

void FKGoOnlineSheet::displayAlert(const std::string& text, bool withCancel, std::function<void(bool)> done) {
    if (withCancel) {
        FKConfirmAlert::open(
            alertWindow(), text, "OK", [done] { done(true); }, _guard);
        return;
    }
    QMessageBox* alert = FKOkAlert::open(alertWindow(), text, _guard);
    // `finished` comes however the alert is closed, Esc included, so the run is always told to go
    // on; it is not told if the sheet is gone.
    connect(alert, &QMessageBox::finished, this, [done] { done(true); });
}

void FKGoOnlineSheet::askForOnlinePassword(const std::string& accountName,
                                           std::function<void(const std::string&)> done) {
    _passwordDialog->controller().askForPasswordForAccount(accountName, std::move(done));
}

// Cancel while no job runs (the run between two accounts) ends the run as well.
void FKGoOnlineSheet::reject() {
    if (!working()) _controller->cancelWorking();
    FKWorkerSheet::reject();
    releaseWhenEnded();
}

void FKGoOnlineSheet::workerDone(const std::string& statusText) {
    FKWorkerSheet::workerDone(statusText);
    releaseWhenEnded();
}
