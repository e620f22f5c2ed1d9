/*
 * Takes a phone's exchange from connection to reply: connectionReceived resets the state,
 * databaseReceived checks the file and has it merged, and finishReceiving records the user, queues
 * the end of the progress window and answers the phone. The merge runs under the database's lock
 * with a backup made first, so that a failure or a later cancel can bring the old file back. What
 * happened is carried between these calls in members: _lastResult and _desktopTouched tell
 * dismissSyncProgress what to report or reopen, and _mergedFileCounter tells a cancel whether
 * there is a merge to undo.
 */
#include "FKiPhoneSyncController.h"

#include "DesktopDatabaseLock.h"
#include "HandheldDatabase.h"
#include "HandheldUsersList.h"
#include "Localized.h"
#include "Log.h"
#include "MainThread.h"
#include "SyncDataFolder.h"
#include "SyncDatabaseBackup.h"
#include "SyncFrontEndView.h"
#include "SyncIPAddress.h"
#include "SyncLogicClass.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <array>
#include <exception>
#include <fmt/format.h>
#include <fstream>
#include <utility>

namespace {
// Puts the document's connection back as the default database, however the merge ends; a document
// forgotten meanwhile leaves none.
class DefaultDatabaseKeeper {
public:
    DefaultDatabaseKeeper() : _kept(ZuSqlite::defaultDatabase()) {}
    ~DefaultDatabaseKeeper() { ZuSqlite::setDefaultDatabase(_kept.lock()); }

private:
    // Held weakly, so that this guard does not itself keep a forgotten document's connection open.
    std::weak_ptr<ZuSqlite> _kept;
};

// SQLite counts the commits to a file in its header (in the rollback journal modes we use).
std::optional<uint32_t> fileChangeCounter(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 4> bytes{};
    // The counter is the four bytes at offset 24; a missing or shorter file gives no value.
    if (!file.seekg(24) || !file.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return std::nullopt;
    // The highest byte comes first: 0, 0, 1, 2 gives 258.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// Why a database from the phone is refused before anything of it is merged; empty when it is not.
std::string refusalOf(const std::optional<HandheldDatabase>& handheld) {
    if (!handheld) return localized("The database received from the phone could not be read.");
    std::string table = handheld->tableWithUnfitAmount();
    if (table.empty()) return {};
    // The translated text is known only at run time, so its {} is not checked when compiling; a
    // translation must keep the format valid.
    return fmt::format(fmt::runtime(localized("The database received from the phone holds an amount that is "
                                              "no number or too large, in its {}, so nothing was merged.")),
                       table);
}
} // namespace

FKiPhoneSyncController::FKiPhoneSyncController(SyncFrontEndView& view, UserDefaults& defaults,
                                               MainThread& mainThread)
    : _view(view), _defaults(defaults), _mainThread(mainThread) {
    // Mode 0 is stored only when there is no value yet, so an earlier choice survives.
    if (_defaults.objectForKey(FKSelectedSyncModeUserDefaultsKey).isNull())
        _defaults.setObject(0, FKSelectedSyncModeUserDefaultsKey);
}

std::string FKiPhoneSyncController::statusText(int status) {
    // The index is the step number that callers pass: 4, for instance, is "Writing updated data to
    // handheld".
    static const std::array<const char*, 6> texts = {
        "Starting Sync...",
        "Getting data from handheld",
        "Comparing data with desktop",
        "Writing updated data to desktop",
        "Writing updated data to handheld",
        "Finishing...",
    };
    if (status < 0 || status >= static_cast<int>(texts.size())) return "";
    return localized(texts[status]);
}

int FKiPhoneSyncController::syncMode() const {
    // A mode picked in the view goes before the stored default.
    if (auto chosen = _view.chosenSyncMode()) return *chosen;
    return static_cast<int>(_defaults.integerForKey(FKSelectedSyncModeUserDefaultsKey));
}

bool FKiPhoneSyncController::wizardFinished() const {
    // True under this key means that the wizard is done, whatever the key's name suggests.
    return _defaults.boolForKey(kFKShowSyncWizardKey);
}

void FKiPhoneSyncController::connectionReceived() {
    // These resets come before the mIsReading test, so that nothing of an earlier exchange, such
    // as its file counter, steers this one.
    _mergedFileCounter.reset();
    _desktopTouched = false;
    // Stands until a result comes in, so that an exchange that ends sooner does not count as
    // merged.
    _lastResult = kNotADatabase;
    _noticeWanted = false;
    _cancelled = false;
    if (mIsReading) return;
    mIsReading = true;
    // Without a window the exchange still goes on; databaseReceived tests for a busy document
    // again, as that can change before the file arrives.
    if (wizardFinished() && !_view.documentBusy()) {
        _progressShown = true;
        _noticeWanted = true;
        _view.showSyncProgress();
        updateSyncProgressStatus(0);
    }
}

// A merge under an open sheet or import would write beside the document's own transaction: the phone
// is turned away before anything is read, backed up or registered.
void FKiPhoneSyncController::databaseReceived(const std::string& databasePath, Reply reply) {
    _problem.reset();
    // Tested before the busy document, so that a user who cancelled is not also told of a refusal.
    if (_cancelled) return finishReceiving(kDesktopBusy, std::nullopt, reply);
    if (_view.documentBusy()) {
        _view.syncRefused();
        return finishReceiving(kDesktopBusy, std::nullopt, reply);
    }
    updateSyncProgressStatus(1);
    auto handheld = HandheldDatabase::open(databasePath);
    // An empty optional yields a refusal text too, which is why handheld can be dereferenced
    // below.
    if (std::string refusal = refusalOf(handheld); !refusal.empty()) {
        fail(kNotADatabase, {FKProblem::Kind::unreadableFile, "", 0, refusal});
        return finishReceiving(kNotADatabase, std::nullopt, reply);
    }
    updateSyncProgressStatus(2);
    SyncedUser user{handheld->name(), handheld->deviceId()};
    // The mode is fixed now, because the merge may have to wait for the user's answer about a new
    // device.
    int mode = syncMode();
    // The shared pointer lets this lambda be copied without copying the database. An allowed call
    // moves the database out, so merge must run no more than once.
    auto merge = [this, mode, reply,
                  held = std::make_shared<HandheldDatabase>(std::move(*handheld))](bool allowed) {
        std::optional<SyncedUser> synced;
        // A refused device leaves `synced` empty, so the current user stays as it was.
        int result = allowed ? mergeReceivedDatabase(std::move(*held), mode, synced) : kDeviceRefused;
        finishReceiving(result, synced, reply);
    };
    if (needsQuestion(user))
        _view.allowNewDevice(user.name, user.deviceId, std::move(merge));
    else
        merge(true);
}

void FKiPhoneSyncController::finishReceiving(int result, const std::optional<SyncedUser>& synced,
                                             const Reply& reply) {
    updateSyncProgressStatus(4);
    _lastResult = result;
    // runMerge also fills `synced` when the passwords differ, so the result must be tested as well
    // before the user is recorded.
    if (synced && (result == SyncLogicClass::kMerged || result == SyncLogicClass::kDesktopCreated))
        recordSyncedUser(*synced);
    // Posted rather than called, so that the phone's reply does not wait for the document to be
    // reopened.
    _mainThread.post([this] { dismissSyncProgress(); });
    reply(result);
}

// A failure reads as "SyncFailed" to the phone.
int FKiPhoneSyncController::mergeReceivedDatabase(HandheldDatabase handheld, int mode,
                                                  std::optional<SyncedUser>& synced) {
    DefaultDatabaseKeeper keeper;
    _mergedFileCounter.reset();
    // An exception becomes a result here, so that finishReceiving still runs and the phone gets
    // its answer.
    try {
        return runMerge(std::move(handheld), mode, synced);
    } catch (const std::exception& error) {
        std::string text = localized("The handheld database could not be merged: ") + error.what();
        logWarning(text);
        return fail(kMergeFailed, {FKProblem::Kind::failed, mCurrentDataBasePath, 0, text});
    }
}

// Hands the result back, so that a caller can record the problem and return in one statement.
int FKiPhoneSyncController::fail(int result, FKProblem problem) {
    _problem = std::move(problem);
    return result;
}

int FKiPhoneSyncController::runMerge(HandheldDatabase handheld, int mode, std::optional<SyncedUser>& synced) {
    SyncedUser user{handheld.name(), handheld.deviceId()};
    // The phone is registered before the lock and the merge, so it stays in the list even when
    // either of them fails.
    HandheldUsersList::registerHandheld(user.name, user.deviceId);
    setCurrentDataBasePath(SyncDataFolder::databasePath(user.name, user.deviceId));
    SyncDataFolder::createUserFolder(user.name, user.deviceId); // where the lock file goes
    // Lives until this method returns, so that the backup, the merge and a revert after a failure
    // all happen under it. It stays empty when the document already holds the lock.
    std::optional<DesktopDatabaseLock> lock;
    if (!takeLock(mCurrentDataBasePath, lock)) {
        return fail(kMergeFailed, {FKProblem::Kind::failed, mCurrentDataBasePath, 0,
                                   localized("The database is in use by another program.")});
    }
    int result = mergeLocked(std::move(handheld), mode);
    // Reached only when mergeLocked returned: a missed lock or an exception leaves `synced` empty
    // and the current user unchanged.
    synced = user;
    // Differing passwords arrive as a result and not as an exception, so their problem is recorded
    // here.
    if (result != SyncLogicClass::kPasswordsDiffer) return result;
    return fail(result, {FKProblem::Kind::differentPasswords, mCurrentDataBasePath, 0,
                         localized("The phone's database and this database are not protected by the same "
                                   "password.")});
}

// A failure inside the merge's database transaction has rolled back and left the desktop file alone;
// only a file that the merge did change gets its backup back.
int FKiPhoneSyncController::mergeLocked(HandheldDatabase handheld, int mode) {
    // Must come before the merge, since revertDatabase puts back nothing when there is no backup.
    backupDataBase(mCurrentDataBasePath);
    SyncLogicClass logic(std::move(handheld), mCurrentDataBasePath, [this] { _view.forgetDocument(); });
    try {
        int result = logic.merge(mode);
        // Read while the lock is still held, so that it marks the file as the merge left it. When
        // the desktop file did not change, the counter stays empty and a cancel has nothing to
        // undo.
        if (logic.desktopChanged()) _mergedFileCounter = fileChangeCounter(mCurrentDataBasePath);
        return result;
    } catch (...) {
        if (logic.desktopChanged()) revertDatabase();
        // Passed on to mergeReceivedDatabase, which turns it into a result and a problem.
        throw;
    }
}

// The first-run wizard's sync is the user's own choice of phone.
bool FKiPhoneSyncController::needsQuestion(const SyncedUser& user) const {
    return wizardFinished() && !HandheldUsersList::contains(user.deviceId);
}

void FKiPhoneSyncController::recordSyncedUser(const SyncedUser& user) {
    _desktopTouched = true;
    // Compared before the device is stored below; afterwards the two would match and a change of
    // device would go unnoticed.
    mshouldAskForPass = _defaults.stringForKey(kCurrentiPhoneDeviceKey) != user.deviceId;
    _defaults.setObject(user.name, kCurrentiPhoneUserKey);
    _defaults.setObject(user.deviceId, kCurrentiPhoneDeviceKey);
}

void FKiPhoneSyncController::SyncHasCancelled() {
    // A cancel before this exchange's merge must not bring back an older backup.
    if (_mergedFileCounter) revertLocked();
    // Cleared so that a second cancel does not try to put the backup back again.
    _mergedFileCounter.reset();
    _mainThread.post([this] { dismissSyncProgress(); });
}

// Another writer may have saved since the merge; it must not lose that to the backup's rename.
void FKiPhoneSyncController::revertLocked() {
    std::optional<DesktopDatabaseLock> lock;
    // The counter is compared only once the lock is held, or another writer could commit between
    // the test and the rename. If the merge left 42 and the file now says 43, someone has saved
    // since and the file stays. An unreadable file gives no counter and does not match either.
    if (takeLock(mCurrentDataBasePath, lock) && fileChangeCounter(mCurrentDataBasePath) == _mergedFileCounter)
        revertDatabase();
    else
        logWarning("The merged database stays: another program is using or has changed " +
                   mCurrentDataBasePath);
}

// An early end after a refusal or a failure adds nothing to what the phone was told.
void FKiPhoneSyncController::exchangeEndedEarly(const std::string& reason) {
    // Read and cleared in one step, so that an exchange gets at most one notice.
    bool wanted = std::exchange(_noticeWanted, false);
    // Saved before the dismissal clears the flag. Once the dismissal posted by finishReceiving has
    // run, this is false and only a merge that went through still earns a notice.
    bool beforeTheDatabase = mIsReading;
    if (mIsReading) dismissSyncProgress();
    bool merged = _lastResult == SyncLogicClass::kMerged || _lastResult == SyncLogicClass::kDesktopCreated;
    if (!wanted || !(beforeTheDatabase || merged)) return;
    std::string text =
        merged ? localized("The phone hung up before it had its data back (%@). This desktop has the phone's "
                           "changes; sync again from the phone so that it has this desktop's too.")
               : localized("The sync ended before the phone had sent its data (%@). Nothing was changed "
                           "on this desktop; sync again from the phone.");
    _view.showNotice(SyncFrontEndView::Notice::endedEarly, fillIn(text, {reason}));
}

void FKiPhoneSyncController::staticPortUnavailable(uint16_t port) {
    _view.showNotice(SyncFrontEndView::Notice::portUnavailable,
                     fillIn(localized("Phones cannot reach this desktop at its address: port %@ is in use by "
                                      "another program. A phone that finds the desktop by name can still "
                                      "sync; to sync by address, quit the other program and start Fenmark "
                                      "Desktop again."),
                            {std::to_string(port)}));
}

void FKiPhoneSyncController::serviceNotPublished(const std::string& reason) {
    // exchange returns the old value while setting the flag, so the first call passes and later
    // ones stop here.
    if (std::exchange(_toldNotPublished, true)) return;
    _view.showNotice(SyncFrontEndView::Notice::notPublished,
                     fillIn(localized("The phone will not find this desktop by name: it could not be "
                                      "announced on the network (%@). Type this desktop's address in the "
                                      "phone instead: %@."),
                            {reason, SyncIPAddress::currentIPAddress()}));
}

void FKiPhoneSyncController::cancelSync() {
    if (!mIsReading) return;
    // Both flags are set before the canceller runs, since ending the exchange may lead to
    // exchangeEndedEarly, which must then stay silent.
    _noticeWanted = false;
    _cancelled = true;
    if (_cancelExchange) _cancelExchange();
    dismissSyncProgress();
}

bool FKiPhoneSyncController::takeLock(const std::string& path,
                                      std::optional<DesktopDatabaseLock>& lock) const {
    // The document's own lock is enough; `lock` stays empty and the document keeps what it holds.
    if (_view.documentHoldsLock(path)) return true;
    // This can block for up to five seconds. The lock then belongs to the caller's optional and
    // lasts as long as that does.
    lock.emplace(path);
    return lock->held();
}

void FKiPhoneSyncController::backupDataBase(const std::string& path) {
    // Set before the copy, so that the document is also reopened when the backup throws.
    _desktopTouched = true;
    SyncDatabaseBackup::backupDataBase(path);
}

// The backup is renamed over the file: the document must not keep the file it replaces.
void FKiPhoneSyncController::revertDatabase() {
    // Tested before forgetDocument, so that the document is not given up when there is nothing to
    // put back.
    if (mCurrentDataBasePath.empty() || !SyncDatabaseBackup::hasBackup(mCurrentDataBasePath)) return;
    _view.forgetDocument();
    _desktopTouched = true;
    SyncDatabaseBackup::revertDatabase(mCurrentDataBasePath);
}

void FKiPhoneSyncController::updateSyncProgressStatus(int status) {
    if (_progressShown) _view.showSyncStatus(statusText(status));
}

// Can run twice for one exchange, as when a cancel is followed by the posted dismissal of the
// refused database. Clearing _desktopTouched as it is read keeps the second run from reopening the
// document again.
void FKiPhoneSyncController::dismissSyncProgress() {
    _view.dismissSyncProgress();
    mIsReading = false;
    _progressShown = false;
    std::string name = _defaults.stringForKey(kCurrentiPhoneUserKey);
    // During the wizard the view gets the outcome instead, and no document is reopened.
    if (!wizardFinished())
        _view.wizardSyncFinished(name, _lastResult == SyncLogicClass::kMerged ||
                                           _lastResult == SyncLogicClass::kDesktopCreated);
    else if (std::exchange(_desktopTouched, false))
        _view.reopenDocument(name, _defaults.stringForKey(kCurrentiPhoneDeviceKey), mshouldAskForPass,
                             _blowfishContext);
    // A mode picked for one sync ends with it: the view returns to the stored default.
    _view.resetSyncMode(static_cast<int>(_defaults.integerForKey(FKSelectedSyncModeUserDefaultsKey)));
}
