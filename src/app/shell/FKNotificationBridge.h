#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

class ObserverToken; // its header is beyond what Qt's moc can read
class ZuSqlite;

// Turns the core's record and balance notifications of one document into Qt signals. The core posts
// several during one user action; the bridge notes them and emits each signal once, when the action
// is over and the event loop runs again.
class FKNotificationBridge : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAccountEntity = "Account";

    // Follows the record notifications of `entities` on `database` and the balances of `balancesSender`
    // (the register) on the default centre.
    FKNotificationBridge(ZuSqlite& database, const std::vector<std::string>& entities,
                         const void* balancesSender, QObject* parent = nullptr);
    ~FKNotificationBridge() override;

signals:
    void recordsChanged(const QString& entity);
    void accountsChanged();
    void balancesChanged();

private:
    void note(const QString& entity);
    void emitPending();

    std::vector<ObserverToken> _tokens;
    QTimer _timer;
    QSet<QString> _entities;
    bool _balances = false;
};
