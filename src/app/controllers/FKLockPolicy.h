#pragma once

class FKConduitPing;
class ZuLockFile;

// Decides, one try at a time, whether the lock of a database can be had: a stale lock is broken, a
// lock that a live process holds is waited for only while that process is the conduit.
class FKLockPolicy {
public:
    enum class Outcome {
        Held,               // the lock is ours
        WaitForConduit,     // a live process holds it and the conduit runs: try again later
        HeldByOtherProgram, // a live process holds it and no conduit answers: give up
    };

    explicit FKLockPolicy(FKConduitPing& conduit);

    // Takes `lock` (tryLock, else breakLock of a stale lock and tryLock); pings the conduit only when a
    // live process holds the lock. InternalInconsistencyException "failed to lock database after
    // breaking lock" when no live process held it and it still cannot be taken.
    Outcome attempt(ZuLockFile& lock);

private:
    FKConduitPing& _conduit;
};
