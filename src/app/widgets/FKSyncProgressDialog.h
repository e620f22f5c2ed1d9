#pragma once

#include <QDialog>

#include <functional>

class QLabel;

// "Wi-Fi Sync Progress": the status of a phone's sync while the main thread merges. Application-modal
// through show(), so no nested loop runs. Cancel, Escape and closing the window all ask to cancel the
// sync; the dialog stays until the front end dismisses it.
class FKSyncProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit FKSyncProgressDialog(QWidget* parent = nullptr);

    void start();
    // Drawn at once: the main thread stays busy until the next status.
    void showStatus(const QString& text);
    QString status() const;
    // The question about a phone that never synchronised here, as an alert on this dialog while the
    // phone waits; Don't Allow is the default and the escape.
    void askAboutDevice(const QString& name, const QString& deviceId, std::function<void(bool)> answer);

signals:
    void cancelled();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* _status;
};
