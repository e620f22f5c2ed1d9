#pragma once

#include "FKBlowfishContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the sync front end shows and asks: the progress window, the sync window's mode, the question
// about a new device, and the reopening of the synced user's database. The application implements it
// with its windows; the driver and the tests without any.
class SyncFrontEndView {
public:
    // The kinds of notice the user reads beside their work; a notice replaces the shown one of its kind.
    enum class Notice { endedEarly, portUnavailable, notPublished };

    virtual ~SyncFrontEndView() = default;

    // The mode chosen in the sync window; nothing while that window is not loaded.
    virtual std::optional<int> chosenSyncMode() const = 0;
    // The sync window's mode groups show this mode again.
    virtual void resetSyncMode(int mode) = 0;
    virtual void showSyncProgress() = 0;
    virtual void showSyncStatus(const std::string& text) = 0;
    virtual void dismissSyncProgress() = 0;
    // Whether a phone that never synchronised with this desktop may do so. The view answers once, at
    // once or later on the main thread, while the phone waits.
    virtual void allowNewDevice(const std::string& name, const std::string& deviceId,
                                std::function<void(bool allowed)> answer) = 0;
    // A window or an import is open on the desktop: a sync now would write under it.
    virtual bool documentBusy() const = 0;
    // A sync was turned away because the desktop was busy; the user learns why.
    virtual void syncRefused() = 0;
    // Tells the user, without stopping their work.
    virtual void showNotice(Notice kind, const std::string& text) = 0;
    // The open document is that file and holds its lock for this process, which keeps others out.
    virtual bool documentHoldsLock(const std::string& databasePath) const = 0;
    // The open document lets go of its file, which the sync is about to replace.
    virtual void forgetDocument() = 0;
    // Opens that user's database, through the password window when asked and protected, and gives the
    // document the password context.
    virtual void reopenDocument(const std::string& name, const std::string& deviceId, bool askForPassword,
                                const std::shared_ptr<FKBlowfishContext>& context) = 0;
    // While the first-run wizard is open, it learns of the sync instead: `synced` when the phone's
    // database was merged or became the user's.
    virtual void wizardSyncFinished(const std::string& name, bool synced) = 0;
};
