/*
 * Each attempt tries the lock, breaks it and tries again if it can, and otherwise asks the
 * conduit; it does not loop, so repeating a WaitForConduit is up to the caller.
 */
#include "FKLockPolicy.h"

#include "FKConduitPing.h"
#include "InternalInconsistencyException.h"
#include "ZuLockFile.h"

FKLockPolicy::FKLockPolicy(FKConduitPing& conduit) : _conduit(conduit) {}

FKLockPolicy::Outcome FKLockPolicy::attempt(ZuLockFile& lock) {
    if (lock.tryLock()) return Outcome::Held;
    if (lock.breakLock()) {
        assertThat(lock.tryLock(), "failed to lock database after breaking lock");
        return Outcome::Held;
    }
    return _conduit.conduitIsRunning() ? Outcome::WaitForConduit : Outcome::HeldByOtherProgram;
}
