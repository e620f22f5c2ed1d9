/*
 * Turns the conduit's D-Bus notifications into Qt signals and asks over the bus whether the
 * conduit runs. The constructor watches the conduit's name, reads its present owner and then
 * subscribes; conduitOwnerChanged keeps the owner current from there on. An arriving notification
 * is checked for its sender and its argument before a signal is emitted. Without a session bus
 * nothing is subscribed and conduitIsRunning answers false.
 */
#include "FKConduitBus.h"

#include "ConduitNames.h"
#include "Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

using namespace ConduitNames;

namespace {
// Connecting and disconnecting both walk this list, so they stay in step. notificationArrived
// treats every name but the first as stopping, so a further entry needs a branch there.
const char* const kNotifications[] = {kConduitStarting, kConduitStopping};
// Matched as text at run time: renaming the slot or changing its parameter means changing this
// string too.
const char* const kNotificationSlot = SLOT(notificationArrived(QDBusMessage));
} // namespace

FKConduitBus::FKConduitBus(int pingTimeoutMs, QObject* parent)
    : QObject(parent), _pingTimeoutMs(pingTimeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logWarning("No session bus, so no conduit: " + bus.lastError().message().toStdString());
        return;
    }
    // Watched before it is asked, so that no change falls between the two.
    auto* watcher =
        new QDBusServiceWatcher(kConduitMessagingName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &FKConduitBus::conduitOwnerChanged);
    // Empty when nobody owns the name yet.
    _conduitOwner = bus.interface()->serviceOwner(kConduitMessagingName).value();
    // The empty service name subscribes to any sender, as this process's own notifications count
    // too; fromConduitOrUs does the sorting on arrival.
    for (const char* name : kNotifications)
        bus.connect(QString(), kConduitSignalPath, kConduitSignalInterface, name, this, kNotificationSlot);
}

FKConduitBus::~FKConduitBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    for (const char* name : kNotifications)
        bus.disconnect(QString(), kConduitSignalPath, kConduitSignalInterface, name, this, kNotificationSlot);
}

bool FKConduitBus::available() const {
    return QDBusConnection::sessionBus().isConnected();
}

bool FKConduitBus::conduitIsRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kConduitMessagingName).value())
        return false;
    QDBusMessage ping = QDBusMessage::createMethodCall(kConduitMessagingName, kConduitMessagingPath,
                                                       kConduitMessagingInterface, kPing);
    // The conduit may quit between the check above and this call, and the bus must not start it
    // just to answer.
    ping.setAutoStartService(false);
    QDBusMessage reply = bus.call(ping, QDBus::Block, _pingTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        logWarning("The conduit did not answer its ping: " + reply.errorMessage().toStdString());
        return false;
    }
    const QList<QVariant> answer = reply.arguments();
    // The type is checked because toBool() would also turn a non-zero number or most texts into
    // true.
    return answer.size() == 1 && answer.first().typeId() == QMetaType::Bool && answer.first().toBool();
}

void FKConduitBus::notificationArrived(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (!fromConduitOrUs(message) || arguments.size() != 1 ||
        arguments.first().toString() != kConduitIdentifier)
        return;
    if (message.member() == kConduitStarting)
        emit conduitStarting();
    else
        emit conduitStopping();
}

// `newOwner` is empty when the name is given up.
void FKConduitBus::conduitOwnerChanged(const QString&, const QString&, const QString& newOwner) {
    _conduitOwner = newOwner;
}

bool FKConduitBus::fromConduitOrUs(const QDBusMessage& message) const {
    const QString sender = message.service();
    // The sender is a unique bus name, as are both names it is compared with. An empty one is
    // refused first, since it would equal _conduitOwner while no conduit runs.
    return !sender.isEmpty() &&
           (sender == QDBusConnection::sessionBus().baseService() || sender == _conduitOwner);
}
