#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class FKApplicationWindow;
class QtMainThread;
class UserDefaults;

// The application object: owns the main window and answers the application's menu items.
class PVApplication : public QObject {
    Q_OBJECT
public:
    // Opens a file with the user's default application; whether it could.
    using Opener = std::function<bool(const QUrl&)>;

    PVApplication(UserDefaults& defaults, QtMainThread& mainThread, Opener opener = {});
    ~PVApplication() override;

    // Shows the main window.
    void start();
    FKApplicationWindow& window() const { return *_window; }

public slots:
    void showHelp();
    void about();

private:
    // Once the event loop ends: nothing may wait for the main thread any more.
    void shutdown();

    UserDefaults& _defaults;
    QtMainThread& _mainThread;
    Opener _opener;
    std::unique_ptr<FKApplicationWindow> _window;
};
