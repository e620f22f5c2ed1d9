#pragma once

#include "FKAccountPasswordDialog.h"
#include "FKGoOnlineProtocol.h"
#include "FKOnlineSummarySheet.h"
#include "FKWorkInProgress.h"
#include "FKWorkerSheet.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FKGoOnlineController;
class FKReviewTransactionsController;

// "Going Online": the bar and the status line of a go-online run, from its start to its end; its
// alerts, the password window and the summaries. The run holds the work-in-progress guard until its
// last alert or summary is up, which then holds it until it closes.
class FKGoOnlineSheet : public FKWorkerSheet, public FKGoOnlineProtocol {
    Q_OBJECT
public:
    using SetupForOnline = std::function<void()>;

    // `context` is the document's password context, read at each step; `setupForOnline` opens the online
    // setup of the selected account.
    FKGoOnlineSheet(QWidget* mainWindow, const std::shared_ptr<FKBlowfishContext>& context,
                    FKReviewTransactionsController& review, SetupForOnline setupForOnline,
                    FKWorkInProgress* guard = nullptr);
    ~FKGoOnlineSheet() override;

    FKGoOnlineController& controller() const { return *_controller; }
    FKOnlineSummarySheet& singleSummary() const { return *_single; }
    FKOnlineSummarySheet& multipleSummary() const { return *_multiple; }
    FKAccountPasswordDialog& passwordDialog() const { return *_passwordDialog; }

    void showProgress() override;
    void hideProgress() override;
    void updateProgressForAccount(const std::string& statusText) override;
    void showMultipleAccountSummary(const std::vector<FKDownloadResults>& results) override;
    void showSingleAccountSummary(const FKDownloadResults& results) override;
    void setupForOnline(const std::shared_ptr<FKDAccount>& account) override;
    void displayAlert(const std::string& text, bool withCancel, std::function<void(bool)> done) override;
    void askForOnlinePassword(const std::string& accountName,
                              std::function<void(const std::string&)> done) override;
    const FKBlowfishContext* blowfishContext() const override { return _context.get(); }

    void workerDone(const std::string& statusText) override;

public slots:
    void reject() override;

private:
    QWidget* alertWindow();
    // Lets the run's hold go once the run has ended, after what ends it is up.
    void releaseWhenEnded();

    const std::shared_ptr<FKBlowfishContext>& _context;
    SetupForOnline _setupForOnline;
    FKWorkInProgress* _guard;
    std::optional<FKWorkInProgress::Scope> _runHold;
    QPointer<FKOnlineSummarySheet> _single;
    QPointer<FKOnlineSummarySheet> _multiple;
    QPointer<FKAccountPasswordDialog> _passwordDialog;
    std::unique_ptr<FKGoOnlineController> _controller;
};
