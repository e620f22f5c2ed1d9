#pragma once

#include "DesktopDatabaseLock.h"
#include "FKBlowfishContext.h"
#include "FKProblem.h"
#include "HandheldDatabase.h"
#include "SyncServerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class MainThread;
class SyncFrontEndView;
class UserDefaults;

inline constexpr const char* FKSelectedSyncModeUserDefaultsKey = "DefaultSyncMode";
inline constexpr const char* kCurrentiPhoneUserKey = "CurrentIPhoneUser";
// The device of the current handheld user, so that two devices of one user name stay apart.
inline constexpr const char* kCurrentiPhoneDeviceKey = "CurrentIPhoneDevice";
inline constexpr const char* kFKShowSyncWizardKey = "FKShowSyncWizardKey";

// The sync front end: the Wi-Fi server's delegate. It checks each received database, runs the merge
// on the main thread, records the synced handheld user and has that user's database reopened.
class FKiPhoneSyncController : public SyncServerDelegate {
public:
    // Results beyond the merge's own, all of which the phone hears as "SyncFailed": the file is no
    // handheld database, the merge failed, the user refused a new device, the desktop was busy.
    static constexpr int kNotADatabase = -2;
    static constexpr int kMergeFailed = kNotADatabase;
    static constexpr int kDeviceRefused = kNotADatabase;
    static constexpr int kDesktopBusy = kNotADatabase;

    FKiPhoneSyncController(SyncFrontEndView& view, UserDefaults& defaults, MainThread& mainThread);

    void connectionReceived() override;
    void databaseReceived(const std::string& databasePath, Reply reply) override;
    // Why the last received database was not merged: none after a merge, and none when the user
    // refused the device.
    const std::optional<FKProblem>& problem() const { return _problem; }
    void SyncHasCancelled() override;
    // The progress window ends at once and the user learns that the phone did not finish, unless the
    // exchange was the user's own cancel.
    void exchangeEndedEarly(const std::string& reason) override;
    // The user's Cancel in the progress window: the window ends, the server ends the exchange through
    // `cancelExchange`, and a database that arrives meanwhile is not merged.
    void cancelSync();
    // The user learns how a phone can still reach the desktop; of the publishing only once a run.
    void staticPortUnavailable(uint16_t port) override;
    void serviceNotPublished(const std::string& reason) override;
    void setExchangeCanceller(std::function<void()> cancelExchange) {
        _cancelExchange = std::move(cancelExchange);
    }

    const std::shared_ptr<FKBlowfishContext>& blowfishContext() const { return _blowfishContext; }
    void setBlowfishContext(std::shared_ptr<FKBlowfishContext> context) {
        _blowfishContext = std::move(context);
    }
    const std::string& currentDataBasePath() const { return mCurrentDataBasePath; }
    void setCurrentDataBasePath(std::string path) { mCurrentDataBasePath = std::move(path); }
    void backupDataBase(const std::string& path);
    void revertDatabase();

    int syncMode() const;
    bool isReading() const { return mIsReading; }
    bool shouldAskForPassword() const { return mshouldAskForPass; }
    // The progress window's line for a step (0 to 5); empty for any other.
    static std::string statusText(int status);

private:
    struct SyncedUser {
        std::string name, deviceId;
    };

    void finishReceiving(int result, const std::optional<SyncedUser>& synced, const Reply& reply);
    int mergeReceivedDatabase(HandheldDatabase handheld, int mode, std::optional<SyncedUser>& synced);
    int runMerge(HandheldDatabase handheld, int mode, std::optional<SyncedUser>& synced);
    int mergeLocked(HandheldDatabase handheld, int mode);
    void revertLocked();
    // Whether this process may replace the file: the document's lock, or one taken into `lock`.
    bool takeLock(const std::string& path, std::optional<DesktopDatabaseLock>& lock) const;
    int fail(int result, FKProblem problem);
    bool needsQuestion(const SyncedUser& user) const;
    void recordSyncedUser(const SyncedUser& user);
    void updateSyncProgressStatus(int status);
    void dismissSyncProgress();
    bool wizardFinished() const;

    SyncFrontEndView& _view;
    UserDefaults& _defaults;
    MainThread& _mainThread;
    std::shared_ptr<FKBlowfishContext> _blowfishContext;
    std::string mCurrentDataBasePath;
    bool mIsReading = false;
    // The progress window is up: neither during the first-run wizard nor for a refused sync.
    bool _progressShown = false;
    // This exchange was shown to the user and not cancelled by them: an early end gets a notice.
    bool _noticeWanted = false;
    bool _cancelled = false;
    bool _toldNotPublished = false;
    std::function<void()> _cancelExchange;
    bool mshouldAskForPass = false;
    // This exchange backed the desktop file up or changed the current user: the document is reopened
    // after it, and only then (a reopen closes the user's windows).
    bool _desktopTouched = false;
    // The last result of this exchange; the wizard learns whether its sync went through.
    int _lastResult = kNotADatabase;
    // Set when this exchange's merge changed the desktop file: SQLite's change counter of the file just
    // after, so that a cancel puts the backup back only over the file as the merge left it.
    std::optional<uint32_t> _mergedFileCounter;
    std::optional<FKProblem> _problem;
};
