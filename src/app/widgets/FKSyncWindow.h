#pragma once

#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
namespace Ui {
class SyncWindow;
}

// "Wi-Fi Sync": the desktop's address for the phone, the mode of the next sync and the default mode
// (0 merge, 1 the phone's data replaces the desktop's, 2 the desktop's replaces the phone's).
class FKSyncWindow : public QWidget {
    Q_OBJECT
public:
    explicit FKSyncWindow(QWidget* parent = nullptr);
    ~FKSyncWindow() override;

    void showAddress(const QString& address);
    int nextMode() const;
    int defaultMode() const;
    // Both groups show `mode`.
    void resetModes(int mode);
    void bringToFront();

signals:
    // The default mode was clicked, or the window closed.
    void defaultModeChosen(int mode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QButtonGroup* modeGroup(QGroupBox* box);

    std::unique_ptr<Ui::SyncWindow> _form;
    QButtonGroup* _next;
    QButtonGroup* _default;
};
