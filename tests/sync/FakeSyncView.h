#pragma once

#include "SyncFrontEndView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Stands in for the sync windows: answers with set values and notes what it was asked to show.
class FakeSyncView : public SyncFrontEndView {
public:
    std::optional<int> mode;
    bool allowsNewDevices = false;
    // The question about a new device stays open until the test answers `pendingAnswer`.
    bool holdsQuestion = false;
    bool busy = false;
    // Runs when the document is to let go of its file.
    std::function<void()> onForget = [] {};

    std::vector<std::string> statuses;
    std::vector<std::string> askedAboutDevices;
    std::vector<std::string> reopened;    // "name|device|ask"
    std::vector<std::string> wizardUsers; // "name|synced"
    std::vector<std::string> notices;
    std::function<void(bool)> pendingAnswer;
    int progressShown = 0;
    int dismissals = 0;
    int refusals = 0;
    int forgotten = 0;

    std::optional<int> chosenSyncMode() const override { return mode; }
    void resetSyncMode(int) override { mode.reset(); }
    void showSyncProgress() override { ++progressShown; }
    void showSyncStatus(const std::string& text) override { statuses.push_back(text); }
    void dismissSyncProgress() override { ++dismissals; }
    void allowNewDevice(const std::string& name, const std::string& deviceId,
                        std::function<void(bool)> answer) override {
        askedAboutDevices.push_back(name + "|" + deviceId);
        if (holdsQuestion)
            pendingAnswer = std::move(answer);
        else
            answer(allowsNewDevices);
    }
    bool documentBusy() const override { return busy; }
    void syncRefused() override { ++refusals; }
    void showNotice(Notice, const std::string& text) override { notices.push_back(text); }
    bool documentHoldsLock(const std::string&) const override { return false; }
    void forgetDocument() override {
        ++forgotten;
        onForget();
    }
    void reopenDocument(const std::string& name, const std::string& deviceId, bool askForPassword,
                        const std::shared_ptr<FKBlowfishContext>&) override {
        reopened.push_back(name + "|" + deviceId + "|" + (askForPassword ? "ask" : "open"));
    }
    void wizardSyncFinished(const std::string& name, bool synced) override {
        wizardUsers.push_back(name + "|" + (synced ? "synced" : "failed"));
    }
};
