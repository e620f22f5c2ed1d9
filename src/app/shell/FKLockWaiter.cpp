/*
 * Tries for a database lock and reports the outcome by signal, polling on a repeating timer while
 * the policy answers WaitForConduit. wait() and each timer tick run the same attempt(), and the
 * timer's active state is the record of a wait under way. Decided outcomes pass through end()
 * before they signal, so a slot may start a new wait.
 */
#include "FKLockWaiter.h"

#include "FKConduitSyncWindow.h"
#include "FKLockPolicy.h"
#include "Log.h"
#include "UserAction.h"

#include <QTimer>

FKLockWaiter::FKLockWaiter(FKLockPolicy& policy, FKConduitSyncWindow& syncWindow, QObject* parent)
    : QObject(parent), _policy(policy), _syncWindow(syncWindow), _retry(new QTimer(this)) {
    _retry->setInterval(kRetryIntervalMs);
    // What held() sets off runs from the event loop here: its failure must stop short of it.
    connect(_retry, &QTimer::timeout, this,
            [this] { UserAction::run(_syncWindow.parentWidget(), [this] { attempt(); }); });
}

FKLockWaiter::~FKLockWaiter() = default;

void FKLockWaiter::wait(ZuLockFile& lock, const QString& databasePath) {
    cancel();
    _lock = &lock;
    _databasePath = databasePath;
    attempt();
}

void FKLockWaiter::cancel() {
    end();
}

bool FKLockWaiter::waiting() const {
    return _retry->isActive();
}

QString FKLockWaiter::inUseMessage(const QString& databasePath) {
    return tr("The database at '%1' is in use by another program.").arg(databasePath);
}

void FKLockWaiter::attempt() {
    FKLockPolicy::Outcome outcome;
    try {
        outcome = _policy.attempt(*_lock);
    } catch (const std::exception& e) {
        logWarning(std::string("The database's lock could not be taken: ") + e.what());
        end();
        emit refused(tr("An internal error occurred: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    switch (outcome) {
    case FKLockPolicy::Outcome::Held:
        end();
        emit held();
        return;
    case FKLockPolicy::Outcome::HeldByOtherProgram: {
        QString message = inUseMessage(_databasePath);
        logWarning(message.toStdString());
        end();
        emit refused(message);
        return;
    }
    case FKLockPolicy::Outcome::WaitForConduit:
        // On a retry the timer already runs, so the window is raised by the first try only.
        if (waiting()) return;
        _syncWindow.bringToFront();
        _retry->start();
    }
}

void FKLockWaiter::end() {
    // A first try that decides at once never showed the window, so it is left alone.
    if (waiting()) {
        _retry->stop();
        _syncWindow.hide();
    }
    // The lock is only borrowed; attempt() dereferences it and so must run between wait() and
    // end().
    _lock = nullptr;
}
