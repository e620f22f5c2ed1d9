#pragma once

#include "FKWorkerSheet.h"

#include <functional>
#include <memory>

class FKBankListCommonController;

// "Downloading Bank List": downloads the bank list behind its bar, then ends as cancelled and, a
// moment later (once the sheet has gone), runs what the download was for.
class FKBankListDownloadSheet : public FKWorkerSheet {
    Q_OBJECT
public:
    static constexpr int kFollowUpDelay = 100; // milliseconds

    explicit FKBankListDownloadSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);
    ~FKBankListDownloadSheet() override;

    FKBankListCommonController& controller() const { return *_controller; }
    // Shows the sheet and starts the download; `then` runs after it, cancelled or not.
    void startDownload(std::function<void()> then);

    void workerDone(const std::string& statusText) override;

protected:
    bool canAccept() const override { return false; }

private:
    std::unique_ptr<FKBankListCommonController> _controller;
    std::function<void()> _then;
};
