/*
 * Broadcasts the conduit's start and stop as D-Bus signals that share one path and interface and
 * differ in the member name; true means the message was queued for sending, not that anyone
 * received it.
 */
#include "FKConduitNotification.h"

#include "ConduitNames.h"

#include <QDBusConnection>
#include <QDBusMessage>

using namespace ConduitNames;

bool FKConduitNotification::notify(const QString& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage signal = QDBusMessage::createSignal(kConduitSignalPath, kConduitSignalInterface, name);
    signal << QString(kConduitIdentifier);
    return bus.send(signal);
}

bool FKConduitNotification::notifyConduitStarting() {
    return notify(kConduitStarting);
}

bool FKConduitNotification::notifyConduitStopping() {
    return notify(kConduitStopping);
}
