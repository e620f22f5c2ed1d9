#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

class FKApplicationWindow;
class FKDesktopDocument;
struct FKOpenDocument;
class QtMainThread;
class UserDefaults;

// The application object: owns the main window and the open document, decides which user's database
// is open, and answers the application's menu items.
class PVApplication : public QObject {
    Q_OBJECT
public:
    // Opens a file with the user's default application; whether it could.
    using Opener = std::function<bool(const QUrl&)>;

    PVApplication(UserDefaults& defaults, QtMainThread& mainThread, Opener opener = {});
    ~PVApplication() override;

    // Shows the main window and, once the first-run wizard was done, opens the current user's database.
    void start();
    FKApplicationWindow& window() const { return *_window; }
    // The open document; nullptr when none is.
    FKDesktopDocument* document() const;

public slots:
    void showHelp();
    void about();

private:
    void openDatabase(const std::string& path, const QString& userTitle);
    void forgetDocument();
    // Once the event loop ends: nothing may wait for the main thread any more.
    void shutdown();

    UserDefaults& _defaults;
    QtMainThread& _mainThread;
    Opener _opener;
    std::unique_ptr<FKApplicationWindow> _window;
    std::unique_ptr<FKOpenDocument> _open;
};
