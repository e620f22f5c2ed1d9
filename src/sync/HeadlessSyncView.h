#pragma once

#include "SyncFrontEndView.h"

// The sync front end without windows, as a command line runs it: a fixed mode, a fixed answer about
// new devices, never busy, and nothing to show or reopen.
class HeadlessSyncView : public SyncFrontEndView {
public:
    HeadlessSyncView(int mode, bool allowNewDevices) : _mode(mode), _allowNewDevices(allowNewDevices) {}

    std::optional<int> chosenSyncMode() const override { return _mode; }
    void resetSyncMode(int) override {}
    void showSyncProgress() override {}
    void showSyncStatus(const std::string&) override {}
    void dismissSyncProgress() override {}
    void allowNewDevice(const std::string&, const std::string&, std::function<void(bool)> answer) override {
        answer(_allowNewDevices);
    }
    bool documentBusy() const override { return false; }
    void syncRefused() override {}
    void showNotice(Notice, const std::string&) override {}
    bool documentHoldsLock(const std::string&) const override { return false; }
    void forgetDocument() override {}
    void reopenDocument(const std::string&, const std::string&, bool,
                        const std::shared_ptr<FKBlowfishContext>&) override {}
    void wizardSyncFinished(const std::string&, bool) override {}

private:
    int _mode;
    bool _allowNewDevices;
};
