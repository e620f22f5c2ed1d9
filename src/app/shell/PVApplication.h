#pragma once

#include "FKPasswordHost.h"
#include "FKSessionView.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FKApplicationWindow;
class FKConduitBus;
class FKConduitSyncWindow;
class FKDesktopDocument;
class FKEnterPasswordWindow;
class FKLockPolicy;
class FKLockWaiter;
struct FKOpenDocument;
class FKSessionController;
class FKSyncFrontEnd;
class FKWorkInProgress;
class FKiPhoneSyncController;
class HNServer;
class PVSetPasswordController;
class PVSetPasswordSheet;
class QPrinter;
class QtMainThread;
class UserDefaults;

// Where the Wi-Fi sync server listens: the protocol's ports, or the system's choice (0) in tests.
struct FKSyncPorts {
    uint16_t discovery = 4997;
    uint16_t listening = 6675;
    bool publishService = true;
};

// The application object: owns the main window, the open document with its lock, the conduit's bus and
// the password windows; it is the session's view (which user's database is open) and the password
// windows' host, and answers the application's menu items.
class PVApplication : public QObject, public FKSessionView, public FKPasswordHost {
    Q_OBJECT
public:
    // Opens a file with the user's default application; whether it could.
    using Opener = std::function<bool(const QUrl&)>;
    // Starts a program with its arguments, no shell between; whether it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    using SyncPorts = FKSyncPorts;
    // The user guide among the resources, a PDF file.
    static constexpr const char* kUserGuideName = "Fenmark-Desktop-UserGuide";

    PVApplication(UserDefaults& defaults, QtMainThread& mainThread, Opener opener = {},
                  int conduitPingTimeoutMs = 10000, Launcher launcher = {}, SyncPorts syncPorts = {});
    ~PVApplication() override;

    // Starts the Wi-Fi sync server, shows the main window and, once the first-run wizard was done, opens
    // the current user's database (after its password when it is protected); else shows the wizard.
    void start();
    FKSyncFrontEnd& syncFrontEnd() const { return *_syncView; }
    FKiPhoneSyncController& syncController() const { return *_syncController; }
    // nullptr before start and after shutdown.
    HNServer* syncServer() const { return _server.get(); }
    FKApplicationWindow& window() const { return *_window; }
    // The open document; nullptr when none is.
    FKDesktopDocument* document() const;
    FKSessionController& session() const { return *_session; }
    FKWorkInProgress& workInProgress() const { return *_guard; }
    FKEnterPasswordWindow& passwordWindow() const { return *_passwordWindow; }
    FKConduitSyncWindow& syncWindow() const { return *_syncWindow; }
    // The print settings every print and the page setup share; made on first use, as asking the
    // print system for its printers need not hold up the start.
    QPrinter& printer();
    // The context the Wi-Fi sync uses; the open document's.
    const Context& syncContext() const;
    // After a sync or the wizard, once no sheet or alert is open: the users menu again, then the user's
    // database with the sync's context, through the password window when asked and protected.
    void reopenDocumentFor(const User& user, bool askForPassword, const Context& context);
    // Shows Set Password once the first-run wizard is done.
    void unhideSetPasswordMenuItem();
    // The document's context and the sync controller's, together.
    void setDocumentContext(const Context& context);
    // Enables the menu items that fit the state.
    void updateActions();

    // FKSessionView
    std::string databasePath(const User& user) override;
    bool isProtected(const User& user) override;
    void askForPassword(const User& user, bool switching) override;
    void takeLock(const std::string& path) override;
    Opening openDocument(const std::string& path, int& schemaVersion) override;
    bool applyContext(const Context& candidate) override;
    Context documentContext() override;
    void showDocument(const User& user) override;
    void promptIfScheduledTransactionsAreDue() override;
    void forgetDocument() override;
    std::string moveAside(const std::string& path, int schemaVersion) override;
    void askIncompatible(const std::string& path) override;
    void alert(const std::string& message) override;
    void alertAndTerminate(const std::string& message, const std::string& informative) override;
    void terminate() override;
    void showSyncWindow(bool shown) override;
    void runAfter(double seconds, std::function<void()> task) override;

    // FKPasswordHost
    bool hasPassword() override;
    FKPasswordCrib::Change setPassword(const std::string& oldPassword, const std::string& newPassword,
                                       const std::string& confirmation) override;
    bool checkPassword(const std::string& password, bool updateContext) override;
    FKPasswordCrib::OtherCrib passwordCrib(const FKPasswordUser& user) override;
    bool checkPasswordAgainstCrib(const std::string& password,
                                  const std::optional<FKPasswordCrib::Data>& crib) override;
    bool checkPassword(const FKPasswordUser& user, const std::string& password) override;
    std::vector<FKPasswordUser> palmUsers() override;
    void finishOpeningWithPassword(const std::optional<FKEnteredPassword>& entered, bool switching) override;

signals:
    // The application is to end; connected to the application's quit.
    void terminating();

public slots:
    void showHelp();
    void about();
    void chooseUser(const QString& deviceId);
    void openCloseMainWindow();
    void setOrChangePassword();
    // Forwarded to the open document.
    void showPreferences();
    void removeAccount();
    void showIcons();
    void showPayees();
    void showCategories();
    void showClasses();
    void showCurrencies();
    void showTransactionTypes();
    // File ▸ Page Setup… and File ▸ Print…: the active tab's pages.
    void runPageLayout();
    void printSpecial();
    void enterSyncMode();
    void exitSyncMode();
    void viewDatabase();
    // The conduit's notifications, from the bus: each waits until no sheet or alert is open.
    void conduitStarting();
    void conduitStopping();

private:
    void connectMenus();
    void updateUserMenu();
    User currentUser();
    void whenIdle(std::function<void()> task);
    // Runs a slot that starts a user action, with its failures shown.
    std::function<void()> guarded(void (PVApplication::*slot)());
    // Once the event loop ends: nothing may wait for the main thread any more. When the process is
    // `quitting`, the document's records are left to its end instead of being freed one by one.
    void shutdown(bool quitting = false);
    void startServer();
    void makeSyncFrontEnd();

    UserDefaults& _defaults;
    QtMainThread& _mainThread;
    Opener _opener;
    Launcher _launcher;
    std::unique_ptr<FKWorkInProgress> _guard;
    std::unique_ptr<FKConduitBus> _bus;
    std::unique_ptr<FKLockPolicy> _lockPolicy;
    std::unique_ptr<FKSessionController> _session;
    // The Wi-Fi sync's front end, holding the password context a sync uses; its server and windows start
    // with the Wi-Fi sync.
    std::unique_ptr<FKSyncFrontEnd> _syncView;
    std::unique_ptr<FKiPhoneSyncController> _syncController;
    std::unique_ptr<PVSetPasswordController> _setPassword;
    // Before the window: it outlives a print dialog still open in the window.
    std::unique_ptr<QPrinter> _printer;
    std::unique_ptr<FKApplicationWindow> _window;
    // Children of the main window.
    FKConduitSyncWindow* _syncWindow;
    FKEnterPasswordWindow* _passwordWindow;
    PVSetPasswordSheet* _setPasswordSheet;
    PVSetPasswordSheet* _changePasswordSheet;
    std::unique_ptr<FKLockWaiter> _lockWaiter;
    std::unique_ptr<FKOpenDocument> _open;
    SyncPorts _syncPorts;
    // Last: it goes first, before the front end it calls.
    std::unique_ptr<HNServer> _server;
};
