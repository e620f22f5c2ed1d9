#pragma once

#include <QWidget>

// "Synchronizing": shown while the conduit synchronises or holds the open database's lock. Not modal:
// the menus stay in use.
class FKConduitSyncWindow : public QWidget {
    Q_OBJECT
public:
    explicit FKConduitSyncWindow(QWidget* parent = nullptr);

    // Shows the window in front of the application's others.
    void bringToFront();
};
