#pragma once

#include <QObject>
#include <QRect>

#include <string>

class QWidget;
class UserDefaults;

// Where the document's parentless windows (payees, the lists, scheduled transactions, icons) open: the
// first time centred on the main window, afterwards where the user left them, also in a later run (the
// user default "FKWindowFrame" followed by a blank and the window's object name). Always wholly on the
// screen, made smaller when the screen is. A child of the window it places.
class FKWindowPlacement : public QObject {
    Q_OBJECT

public:
    // Before `window` shows for the first time: gives it its place, kept in `defaults` (the process's
    // without). Without a visible main window it goes to the middle of its screen.
    static void placeOnce(QWidget& window);
    static void placeOnce(QWidget& window, UserDefaults& defaults);
    // placeOnce(), then shows the window in front and active.
    static void bringToFront(QWidget& window);
    static void bringToFront(QWidget& window, UserDefaults& defaults);
    // `frame` made no larger than `screen` and moved to lie wholly in it.
    static QRect fitted(QRect frame, const QRect& screen);

    // Stores where the window was last seen.
    ~FKWindowPlacement() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FKWindowPlacement(QWidget& window, UserDefaults& defaults);
    void place(QWidget& window, const QWidget* mainWindow);
    void store();

    UserDefaults& _defaults;
    std::string _key;
    // The frame's top left corner and the window's size, as last seen.
    QRect _seen;
    bool _stored = true;
};
