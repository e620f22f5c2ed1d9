#pragma once

#include "SyncFrontEndView.h"

#include <optional>
#include <string>
#include <vector>

// Stands in for the sync windows: answers with set values and notes what it was asked to show.
class FakeSyncView : public SyncFrontEndView {
public:
    std::optional<int> mode;
    bool allowsNewDevices = false;

    std::vector<std::string> statuses;
    std::vector<std::string> askedAboutDevices;
    std::vector<std::string> reopened; // "name|device|ask"
    std::vector<std::string> wizardUsers;
    int dismissals = 0;

    std::optional<int> chosenSyncMode() const override { return mode; }
    void resetSyncMode(int) override { mode.reset(); }
    void showSyncProgress() override {}
    void showSyncStatus(const std::string& text) override { statuses.push_back(text); }
    void dismissSyncProgress() override { ++dismissals; }
    bool allowNewDevice(const std::string& name, const std::string& deviceId) override {
        askedAboutDevices.push_back(name + "|" + deviceId);
        return allowsNewDevices;
    }
    void reopenDocument(const std::string& name, const std::string& deviceId, bool askForPassword,
                        const std::shared_ptr<FKBlowfishContext>&) override {
        reopened.push_back(name + "|" + deviceId + "|" + (askForPassword ? "ask" : "open"));
    }
    void wizardSyncFinished(const std::string& name) override { wizardUsers.push_back(name); }
};
