#pragma once

class QString;

// Posts the conduit's notifications as this application's own (Enter and Exit Sync Mode), on the session
// bus, at once.
class FKConduitNotification {
public:
    // Posts the signal `name` with the conduit's identifier; whether it went out (not without a bus).
    static bool notify(const QString& name);
    static bool notifyConduitStarting();
    static bool notifyConduitStopping();
};
