#pragma once

#include <QWidget>

#include <memory>

class FKBalanceManager;
class QComboBox;
class QLabel;

// One figure under the accounts: a pop-up choosing the balance, the cleared balance or the online
// balance (0, 1, 2), and the amount, red when negative. It follows its balance manager.
class FKBalanceDisplay : public QWidget {
    Q_OBJECT
public:
    explicit FKBalanceDisplay(QWidget* parent = nullptr);
    ~FKBalanceDisplay() override;

    // Not owned; the display follows it until another one is set.
    void setBalanceManager(FKBalanceManager* manager);
    // The caption before the pop-up ("Account", "All Accounts").
    void setCaption(const QString& caption);
    QComboBox* popUp() const { return _popUp; }
    QLabel* amount() const { return _amount; }

public slots:
    // Shows the manager's figure as it is now.
    void refresh();

private:
    struct Observer; // the manager's token, whose header Qt's moc cannot read

    FKBalanceManager* _manager = nullptr;
    std::unique_ptr<Observer> _observer;
    QLabel* _caption;
    QComboBox* _popUp;
    QLabel* _amount;
};
