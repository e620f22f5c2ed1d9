#pragma once

#include "FKConduitPing.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>

// The handheld conduit as the session bus shows it: its notifications become the signals below, its ping
// tells whether it runs. Only the conduit (the owner of its messaging name) and this process itself are
// heard: anyone else on the bus can send the same signals. Without a session bus the application starts
// all the same, with its conduit actions off.
class FKConduitBus : public QObject, public FKConduitPing {
    Q_OBJECT
public:
    static constexpr int kPingTimeoutMs = 10000;

    explicit FKConduitBus(int pingTimeoutMs = kPingTimeoutMs, QObject* parent = nullptr);
    ~FKConduitBus() override;

    // Whether there is a session bus.
    bool available() const;
    // Pings the conduit, only when its name has an owner and without starting one, waiting at most the
    // time-out without running the event loop.
    bool conduitIsRunning() override;

signals:
    void conduitStarting();
    void conduitStopping();

private slots:
    void notificationArrived(const QDBusMessage& message);
    void conduitOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    bool fromConduitOrUs(const QDBusMessage& message) const;

    int _pingTimeoutMs;
    // Kept from the bus's owner changes: a conduit that signals and quits at once is still heard.
    QString _conduitOwner;
};
