/*
 * Collects notifications until the event loop turns, then emits them as Qt signals without
 * repeats. The observers registered in the constructor only call note(), which records an entity
 * or the balance flag and starts a zero-interval, single-shot timer. On its timeout emitPending()
 * emits records first, then accounts, then balances.
 */
#include "FKNotificationBridge.h"

#include "FKRegister.h"
#include "NotificationCenter.h"
#include "ZuSqlite.h"

FKNotificationBridge::FKNotificationBridge(ZuSqlite& database, const std::vector<std::string>& entities,
                                           const void* balancesSender, QObject* parent)
    : QObject(parent) {
    _timer.setSingleShot(true);
    _timer.setInterval(0);
    connect(&_timer, &QTimer::timeout, this, &FKNotificationBridge::emitPending);
    for (const std::string& entity : entities) {
        QString name = QString::fromStdString(entity);
        _tokens.push_back(database.notificationCenterForEntity(entity).addObserver(
            "", nullptr, [this, name](const Notification&) { note(name); }));
    }
    if (balancesSender)
        _tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            kBalancesChangedNotification, balancesSender, [this](const Notification&) { note(QString()); }));
}

FKNotificationBridge::~FKNotificationBridge() = default;

void FKNotificationBridge::note(const QString& entity) {
    // A null name marks a balance notification, which has no entity.
    if (entity.isNull())
        _balances = true;
    else
        _entities.insert(entity);
    if (!_timer.isActive()) _timer.start();
}

void FKNotificationBridge::emitPending() {
    QSet<QString> entities;
    // Both records are emptied before the first signal, so a notification that a slot sets off
    // waits for the next round.
    entities.swap(_entities);
    bool balances = std::exchange(_balances, false);
    for (const QString& entity : entities)
        emit recordsChanged(entity);
    if (entities.contains(QString::fromLatin1(kAccountEntity))) emit accountsChanged();
    if (balances) emit balancesChanged();
}
