#pragma once

#include <QObject>
#include <QString>

class FKConduitSyncWindow;
class FKLockPolicy;
class QTimer;
class ZuLockFile;

// Takes a database's lock: at once when it can; while the conduit holds it, with the sync window up and
// a retry every 2.0 seconds from a timer, so that the application keeps answering meanwhile; a lock
// that another program holds is refused. Every ending is one of the two signals; what a slot of held()
// throws reaches the caller of wait(), or on a retry is shown as a failed user action.
class FKLockWaiter : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryIntervalMs = 2000;

    FKLockWaiter(FKLockPolicy& policy, FKConduitSyncWindow& syncWindow, QObject* parent = nullptr);
    ~FKLockWaiter() override;

    // Takes `lock` of the database at `databasePath`. held() or refused() follow, before this returns when
    // the first try decides. `lock` must outlive the wait (or cancel() it first). A wait under way is
    // cancelled first.
    void wait(ZuLockFile& lock, const QString& databasePath);
    // Ends a wait under way without a signal; the sync window goes if the wait showed it.
    void cancel();
    bool waiting() const;

    // "The database at '%1' is in use by another program."
    static QString inUseMessage(const QString& databasePath);

signals:
    void held();
    // The alert text to show; no document opens.
    void refused(const QString& message);

private:
    void attempt();
    void end();

    FKLockPolicy& _policy;
    FKConduitSyncWindow& _syncWindow;
    QTimer* _retry;
    ZuLockFile* _lock = nullptr;
    QString _databasePath;
};
