/*
 * Shows a sheet while the bank list downloads, then runs a follow-up action. startDownload()
 * stores the action and starts the controller's job; workerDone() takes it out again, closes the
 * sheet if it is still visible and schedules the action through UserAction, which reports its
 * failure on the parent window.
 */
#include "FKBankListDownloadSheet.h"

#include "FKBankListCommonController.h"
#include "UserAction.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

FKBankListDownloadSheet::FKBankListDownloadSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : FKWorkerSheet(mainWindow, guard), _controller(std::make_unique<FKBankListCommonController>()) {
    setObjectName("downloadBankList");
    setWindowTitle(tr("Downloading Bank List"));
    auto* intro = new QLabel(tr("The list of banks that offer online access is being downloaded."));
    intro->setWordWrap(true);
    contentLayout()->addWidget(intro);
    setMinimumWidth(380);
    attachWorker(*_controller);
}

// The job stops before the controls go.
FKBankListDownloadSheet::~FKBankListDownloadSheet() = default;

void FKBankListDownloadSheet::startDownload(std::function<void()> then) {
    _then = std::move(then);
    panelController().showPanel();
    _controller->startDownload();
}

// What follows was asked for with the download: a cancelled download leads nowhere.
void FKBankListDownloadSheet::workerDone(const std::string& statusText) {
    // Emptied as it is taken, so a later workerDone() cannot run the same action twice.
    std::function<void()> then = std::exchange(_then, nullptr);
    if (_controller->wasCancelled()) then = nullptr;
    FKWorkerSheet::workerDone(statusText);
    if (QDialog::isVisible()) panelController().cancelPanel();
    if (!then) return;
    // With the sheet as the timer's context, the action is dropped if the sheet is destroyed
    // during the delay.
    QTimer::singleShot(kFollowUpDelay, this, [this, then] { UserAction::run(parentWidget(), then); });
}
