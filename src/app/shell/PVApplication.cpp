/*
 * Ties the main window's menus, the session controller and the two kinds of sync to one open
 * document. Menu items and bus signals arrive at slots here; those that open, close or swap the
 * document queue their work with whenIdle, and the session controller calls back through the
 * FKSessionView methods to carry it out. takeLock creates the record in _open that holds the lock,
 * and openDocument later fills in its document, so the lock step has to come first. The password
 * context is shared by the document and the Wi-Fi sync controller, and setDocumentContext keeps
 * the two in step. Ending goes through shutdown, called once when the event loop stops and again
 * from the destructor.
 */
#include "PVApplication.h"

#include "FKApplicationWindow.h"
#include "FKBlowfishContext.h"
#include "FKBundle.h"
#include "FKConduitBus.h"
#include "FKConduitNotification.h"
#include "FKConduitSyncWindow.h"
#include "FKDesktopDocument.h"
#include "FKDialogGuard.h"
#include "FKDocumentPassword.h"
#include "FKDocumentWindow.h"
#include "FKEnterPasswordController.h"
#include "FKEnterPasswordWindow.h"
#include "FKIcons.h"
#include "FKListWindows.h"
#include "FKLockPolicy.h"
#include "FKLockWaiter.h"
#include "FKMenuValidation.h"
#include "FKOpenDocument.h"
#include "FKPrintOperation.h"
#include "FKPrintingView.h"
#include "FKRegisterView.h"
#include "FKResetMove.h"
#include "FKSessionController.h"
#include "FKSyncFrontEnd.h"
#include "FKUserDirectory.h"
#include "FKUsersMenu.h"
#include "FKWorkInProgress.h"
#include "FKiPhoneSyncController.h"
#include "HNServer.h"
#include "Localized.h"
#include "Log.h"
#include "PVSetPasswordController.h"
#include "PVSetPasswordSheet.h"
#include "QtMainThread.h"
#include "QtText.h"
#include "UserAction.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {
// The name of the user whose database the conduit synchronised; the conduit writes it.
constexpr const char* kCurrentUserKey = "currentUser";

// Returns at once, since open() starts no event loop of its own; the box therefore lives on the
// heap and deletes itself when closed.
void inform(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& text) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Each write of the defaults waits for their file to reach the disk: a start of the user chosen last
// stores nothing.
void rememberCurrentUser(UserDefaults& defaults, const FKUserDirectory::User& user) {
    // Name and device must both match: the same name on another device is a different user and is
    // written.
    if (defaults.stringForKey(kCurrentiPhoneUserKey) == user.name &&
        defaults.stringForKey(kCurrentiPhoneDeviceKey) == user.deviceId)
        return;
    FKUserDirectory::storeCurrentUser(defaults, user);
}

// Whatever name the pop-up showed, a user without a device is the standalone user.
FKUserDirectory::User toUser(const FKPasswordUser& user) {
    // The shown name is dropped here, so the database path is derived from the standalone name and
    // not from a label.
    if (user.standalone()) return {FKUserDirectory::kStandaloneUserName, {}};
    return user;
}
} // namespace

// Members are built in the order the header declares them, not in the order of this list. That
// order matters: the lock policy needs the bus, the sheets need the window and the password
// controller, and the lock waiter needs the policy and the sync window. An empty opener or
// launcher is replaced by the desktop's own.
PVApplication::PVApplication(UserDefaults& defaults, QtMainThread& mainThread, Opener opener,
                             int conduitPingTimeoutMs, Launcher launcher, SyncPorts syncPorts)
    : _defaults(defaults), _mainThread(mainThread),
      _opener(opener ? std::move(opener) : Opener(&QDesktopServices::openUrl)),
      _launcher(launcher ? std::move(launcher)
                         : Launcher([](const QString& program, const QStringList& arguments) {
                               // Detached, so the program lives on after this one quits; true says
                               // only that it started, not that it did its work.
                               return QProcess::startDetached(program, arguments);
                           })),
      _guard(std::make_unique<FKWorkInProgress>(mainThread)),
      _bus(std::make_unique<FKConduitBus>(conduitPingTimeoutMs)),
      _lockPolicy(std::make_unique<FKLockPolicy>(*_bus)),
      _session(std::make_unique<FKSessionController>(*this)),
      _setPassword(std::make_unique<PVSetPasswordController>(*this)),
      _window(std::make_unique<FKApplicationWindow>()), _syncWindow(new FKConduitSyncWindow(_window.get())),
      _passwordWindow(new FKEnterPasswordWindow(*this, _window.get())),
      _setPasswordSheet(new PVSetPasswordSheet(_window.get(), *_setPassword, PVSetPasswordSheet::Kind::Set)),
      _changePasswordSheet(
          new PVSetPasswordSheet(_window.get(), *_setPassword, PVSetPasswordSheet::Kind::Change)),
      _lockWaiter(std::make_unique<FKLockWaiter>(*_lockPolicy, *_syncWindow)), _syncPorts(syncPorts) {
    // Made in the body because it takes the window's sync menu and message bar, and the window is
    // declared after the two sync members and so does not exist when their turn comes in the list.
    makeSyncFrontEnd();
    // The alerts and the about box read this name back through applicationName() for their titles.
    QCoreApplication::setApplicationName(tr("Fenmark Desktop"));
    QCoreApplication::setApplicationVersion(FENMARK_VERSION);
    QGuiApplication::setWindowIcon(FKIcons::imageNamed("fenmark"));
    _setPassword->setSheets(*_setPasswordSheet, *_changePasswordSheet);
    connectMenus();
    // takeLock returns no result: the session learns the outcome through these two signals and
    // goes on from there.
    connect(_lockWaiter.get(), &FKLockWaiter::held, this, [this] { _session->lockHeld(); });
    connect(_lockWaiter.get(), &FKLockWaiter::refused, this,
            [this](const QString& message) { _session->lockRefused(toStdString(message)); });
    connect(_bus.get(), &FKConduitBus::conduitStarting, this, [this] { conduitStarting(); });
    connect(_bus.get(), &FKConduitBus::conduitStopping, this, [this] { conduitStopping(); });
    // Queued, so that terminate can be called from inside a session callback or a closing alert:
    // that code returns before the quit runs. A terminate emitted before the event loop runs also
    // takes effect once it does.
    connect(this, &PVApplication::terminating, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(_window.get(), &FKApplicationWindow::closing, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    // Closes the document while the windows still exist. The destructor calls shutdown again,
    // which then finds neither server nor document.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { shutdown(true); });
}

// The document goes before the windows that show it and the lock that guards it.
PVApplication::~PVApplication() {
    // Has to run before the lock waiter is reset, because shutdown skips forgetDocument once that
    // pointer is null.
    shutdown();
    _lockWaiter.reset();
}

void PVApplication::connectMenus() {
    // Wraps each slot in guarded, so an exception thrown by a menu command is handled by
    // UserAction instead of leaving a Qt signal handler.
    auto on = [this](QAction* item, void (PVApplication::*slot)()) {
        connect(item, &QAction::triggered, this, guarded(slot));
    };
    connect(_window->quitAction(), &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    on(_window->userGuideAction(), &PVApplication::showHelp);
    on(_window->aboutAction(), &PVApplication::about);
    on(_window->openCloseMainWindowAction(), &PVApplication::openCloseMainWindow);
    on(_window->setPasswordAction(), &PVApplication::setOrChangePassword);
    on(_window->preferencesAction(), &PVApplication::showPreferences);
    on(_window->removeAccountAction(), &PVApplication::removeAccount);
    on(_window->showIconsAction(), &PVApplication::showIcons);
    on(_window->showPayeesAction(), &PVApplication::showPayees);
    on(_window->showCategoriesAction(), &PVApplication::showCategories);
    on(_window->showClassesAction(), &PVApplication::showClasses);
    on(_window->showCurrenciesAction(), &PVApplication::showCurrencies);
    on(_window->showTransactionTypesAction(), &PVApplication::showTransactionTypes);
    on(_window->pageSetupAction(), &PVApplication::runPageLayout);
    on(_window->printAction(), &PVApplication::printSpecial);
    // The document's account and register items.
    const std::pair<const char*, void (FKDesktopDocument::*)()> documentItems[] = {
        {"newAccount", &FKDesktopDocument::newAccount},
        {"showAccountInfo", &FKDesktopDocument::showAccountInfo},
        {"adjustEndingBalance", &FKDesktopDocument::adjustEndingBalance},
        {"transfer", &FKDesktopDocument::transfer},
        {"calculateCurrency", &FKDesktopDocument::calculateCurrency},
        {"showOnlineSetupForCurrentAccount", &FKDesktopDocument::showOnlineSetupForCurrentAccount},
        {"downloadBankList", &FKDesktopDocument::downloadBankList},
        {"goOnlineAll", &FKDesktopDocument::goOnlineAll},
        {"goOnlineActive", &FKDesktopDocument::goOnlineActive},
        {"reviewActive", &FKDesktopDocument::reviewActive},
        {"newTransaction", &FKDesktopDocument::newTransaction},
        {"editTransaction", &FKDesktopDocument::editTransaction},
        {"deleteTransaction", &FKDesktopDocument::deleteTransaction},
        {"purgeTransactions", &FKDesktopDocument::purgeTransactions},
        {"editColumnsToShow", &FKDesktopDocument::editColumnsToShow},
        {"showScheduledTransactions", &FKDesktopDocument::showScheduledTransactions},
        {"showUpcomingTransactions", &FKDesktopDocument::showUpcomingTransactions},
        {"importQif", &FKDesktopDocument::importQif},
        {"importCsv", &FKDesktopDocument::importCsv},
        {"importOfx", &FKDesktopDocument::importOfx},
        {"exportQif", &FKDesktopDocument::exportQif},
        {"exportCsv", &FKDesktopDocument::exportCsv},
    };
    // The member pointer is copied into the lambda by name, since C++17 does not let a structured
    // binding be captured directly.
    for (auto [name, item] : documentItems)
        connect(_window->action(name), &QAction::triggered, this, [this, item = item] {
            // The document is looked up when the item is triggered, not when it is connected,
            // because it can be closed or replaced in between. With none open the item does
            // nothing.
            UserAction::run(_window.get(), [&] {
                if (FKDesktopDocument* open = document()) (open->*item)();
            });
        });
    on(_window->enterSyncModeAction(), &PVApplication::enterSyncMode);
    on(_window->exitSyncModeAction(), &PVApplication::exitSyncMode);
    // The one item here whose action may be null; the others are used without a test.
    if (QAction* viewDatabase = _window->viewDatabaseAction()) on(viewDatabase, &PVApplication::viewDatabase);
    connect(_window->usersMenu(), &FKUsersMenu::userChosen, this, [this](const QString& deviceId) {
        UserAction::run(_window.get(), [&] { chooseUser(deviceId); });
    });
    // Shortcuts bypass the menus: the items follow each change of state too.
    for (QMenu* menu : _window->menus())
        connect(menu, &QMenu::aboutToShow, this, &PVApplication::updateActions);
}

// What closes or replaces the document waits until no sheet or alert is open; its failure is shown.
void PVApplication::whenIdle(std::function<void()> task) {
    // The task may run long after the caller has returned, so callers capture their arguments by
    // value. The menu items are brought up to date after the task because most tasks change which
    // document is open.
    _guard->whenIdle([this, task = std::move(task)] {
        UserAction::run(_window.get(), task);
        updateActions();
    });
}

// The closure keeps only this and the member pointer, and so can be triggered any number of times.
std::function<void()> PVApplication::guarded(void (PVApplication::*slot)()) {
    return [this, slot] { UserAction::run(_window.get(), [&] { (this->*slot)(); }); };
}

// The hooks let the front end reach the session and the document without knowing this class. They
// read the members through this when called, so they follow whichever document is open at that
// moment.
void PVApplication::makeSyncFrontEnd() {
    FKSyncFrontEnd::Hooks hooks;
    hooks.forgetDocument = [this] { _session->forgetDocument(); };
    // An empty path means that no document is open.
    hooks.documentPath = [this] {
        FKDesktopDocument* open = document();
        return open ? open->path() : std::string();
    };
    // The user directory is read when the hook is called, so name and device are resolved against
    // its current content. The reopening itself still waits in reopenDocumentFor.
    hooks.reopenDocument = [this](const std::string& name, const std::string& deviceId, bool ask,
                                  const Context& context) {
        reopenDocumentFor(FKUserDirectory::read().resolve(name, deviceId), ask, context);
    };
    hooks.wizardCompleted = [this] { unhideSetPasswordMenuItem(); };
    hooks.terminate = [this] { terminate(); };
    // The controller does not exist yet when this hook is made; it must not be called before the
    // last line of this method has run.
    hooks.cancelSync = [this] { _syncController->cancelSync(); };
    _syncView = std::make_unique<FKSyncFrontEnd>(*_guard, _defaults, _window.get(), _window->syncMenu(),
                                                 _window->messageBar(), std::move(hooks));
    // The controller keeps to the view it is given, so the view is made first and, being declared
    // first, is destroyed last.
    _syncController = std::make_unique<FKiPhoneSyncController>(*_syncView, _defaults, _mainThread);
}

void PVApplication::startServer() {
    HNServer::Options options;
    options.discoveryPort = _syncPorts.discovery;
    options.staticPort = _syncPorts.listening;
    options.publishService = _syncPorts.publishService;
    _server = std::make_unique<HNServer>(*_syncController, options);
    // The controller outlives the server, hence the test. Resetting a unique_ptr clears it before
    // destroying the object, so a cancel that arrives while the server is going down finds null
    // too.
    _syncController->setExchangeCanceller([this] {
        if (_server) _server->cancelExchange();
    });
}

void PVApplication::start() {
    // Comes before the wizard below, which is given the server's port and dereferences _server
    // without a test.
    startServer();
    _window->show();
    // Read once, so that the password item, the session and the wizard all act on the same answer
    // during this start.
    bool wizardDone = _defaults.boolForKey(kFKShowSyncWizardKey);
    _window->setSetPasswordShown(wizardDone);
    updateUserMenu();
    // currentUser is called inside the guarded action, so a failure to read the users is handled
    // like a failure to open the database.
    UserAction::run(_window.get(), [&] { _session->start(wizardDone, currentUser()); });
    // The fixed port, or the other one when another program holds it.
    if (!wizardDone)
        _syncView->showSyncSetupWizard(_server->staticPort() ? _server->staticPort()
                                                             : _server->dynamicPort());
    updateActions();
}

FKDesktopDocument* PVApplication::document() const {
    // Two tests are needed: from takeLock until openDocument succeeds the record exists with a
    // null document, and holding the lock alone does not count as an open document.
    return _open ? _open->document.get() : nullptr;
}

QPrinter& PVApplication::printer() {
    if (!_printer) {
        _printer = std::make_unique<QPrinter>();
        // Set up only on creation, so what the user later picks in the page setup is not
        // overwritten by these starting values.
        FKPrintOperation::setUpPrinter(*_printer, QLocale());
    }
    return *_printer;
}

const FKSessionView::Context& PVApplication::syncContext() const {
    return _syncController->blowfishContext();
}

void PVApplication::reopenDocumentFor(const User& user, bool askForPassword, const Context& context) {
    // User and context are copied, since the caller's references may be gone when the task runs.
    whenIdle([this, user, askForPassword, context] {
        updateUserMenu();
        _session->reopen(user, askForPassword, context);
    });
}

void PVApplication::unhideSetPasswordMenuItem() {
    _window->setSetPasswordShown(true);
}

// With no document open only the sync controller receives the context. A null context is a valid
// argument and stands for no password.
void PVApplication::setDocumentContext(const Context& context) {
    if (FKDesktopDocument* open = document()) open->setBlowfishContext(context);
    _syncController->setBlowfishContext(context);
}

// Gathers the state once and applies it to every named menu item. It has to be called after each
// change of document, sync mode or selection, because a shortcut fires without its menu being
// opened.
void PVApplication::updateActions() {
    FKDesktopDocument* open = document();
    FKMenuValidation::State state{open != nullptr, _session->inSyncMode(), _bus->available(),
                                  open && open->canPrint()};
    state.firstRun = _session->firstRun();
    // The selection is asked for only when the document's database is usable; otherwise these
    // fields keep their defaults.
    if (open && open->canMigrate()) {
        state.accountSelected = open->hasSelectedAccount();
        state.transactionSelected = open->hasSelectedTransaction();
        state.editorAvailable = open->transactionEditorOpener() != nullptr;
    }
    // Validation goes by object name, so an item without one, such as a plain separator, keeps its
    // enabled state. Only the direct items of each listed menu are visited.
    for (QMenu* menu : _window->menus())
        for (QAction* item : menu->actions())
            if (!item->objectName().isEmpty())
                item->setEnabled(FKMenuValidation::isEnabled(toStdString(item->objectName()), state));
    _window->openCloseMainWindowAction()->setText(state.documentOpen ? tr("Close Main Window")
                                                                     : tr("Open Main Window"));
}

FKSessionView::User PVApplication::currentUser() {
    return FKUserDirectory::read().currentUser(_defaults);
}

void PVApplication::updateUserMenu() {
    // One reading of the directory serves both the list and the current user, so the two agree.
    // Each entry pairs a title to show with the device id that chooseUser gets back.
    FKUserDirectory users = FKUserDirectory::read();
    std::vector<FKUsersMenu::Entry> entries;
    for (const User& user : users.handheldUsers())
        entries.emplace_back(toQString(users.title(user)), toQString(user.deviceId));
    _window->usersMenu()->setUsers(entries, toQString(users.currentUser(_defaults).deviceId));
}

void PVApplication::chooseUser(const QString& deviceId) {
    whenIdle([this, deviceId] {
        FKUserDirectory users = FKUserDirectory::read();
        // Chosen and current user come from the same reading, taken when the task runs and not
        // when the menu was clicked.
        _session->chooseUser(users.userForDevice(toStdString(deviceId)), users.currentUser(_defaults));
        // The menu is given the user stored in the defaults, not the one clicked. If the switch
        // still waits for a password or a lock, the old user stays current here, and showDocument
        // refreshes the menu once the new one is stored.
        updateUserMenu();
    });
}

void PVApplication::openCloseMainWindow() {
    // The current user is looked up inside the task, as work queued earlier may have changed it.
    whenIdle([this] { _session->openCloseMainWindow(currentUser()); });
}

// While the preferences are open they hold the guard, so no queued task can close or replace the
// document beneath them.
void PVApplication::showPreferences() {
    if (FKDesktopDocument* open = document())
        FKDialogGuard::holdUntilFinished(open->showPreferences(), *_guard);
}

// Like the list commands below, this does nothing when no document is open.
void PVApplication::removeAccount() {
    if (FKDesktopDocument* open = document()) open->removeAccount();
}

void PVApplication::showIcons() {
    if (FKDesktopDocument* open = document()) open->showIcons();
}

void PVApplication::showPayees() {
    if (FKDesktopDocument* open = document()) open->listWindows().showPayees();
}

void PVApplication::showCategories() {
    if (FKDesktopDocument* open = document()) open->listWindows().showCategories();
}

void PVApplication::showClasses() {
    if (FKDesktopDocument* open = document()) open->listWindows().showClasses();
}

void PVApplication::showCurrencies() {
    if (FKDesktopDocument* open = document()) open->listWindows().showCurrencies();
}

void PVApplication::showTransactionTypes() {
    if (FKDesktopDocument* open = document()) open->listWindows().showTransactionTypes();
}

// Needs no document: it changes the shared printer, whose settings printSpecial then uses.
void PVApplication::runPageLayout() {
    FKPrintOperation::pageSetup(printer(), _window.get(), *_guard);
}

void PVApplication::printSpecial() {
    FKDesktopDocument* open = document();
    // Null when no document is open or when the document offers nothing to print; then no print
    // dialog appears. Otherwise the print operation takes ownership of the view.
    std::unique_ptr<FKPrintingView> view = open ? open->printingView() : nullptr;
    if (view) FKPrintOperation::print(std::move(view), printer(), _window.get(), *_guard);
}

void PVApplication::setOrChangePassword() {
    // The controller may open one sheet or none, which the loop finds out by visibility; if
    // neither is visible the guard is left alone.
    _setPassword->setOrChangePassword();
    // The sheets are opened by their controller: hold the guard on the one it opened.
    for (PVSetPasswordSheet* sheet : {_setPasswordSheet, _changePasswordSheet})
        if (sheet->isVisible()) FKDialogGuard::holdUntilFinished(*sheet, *_guard);
}

void PVApplication::enterSyncMode() {
    // Acts as a toggle: already in sync mode, the same item asks to leave it. The session is not
    // changed here but in conduitStarting and conduitStopping, when the bus reports the
    // notification, so the menu and a real conduit take the same path.
    if (_session->inSyncMode())
        FKConduitNotification::notifyConduitStopping();
    else
        FKConduitNotification::notifyConduitStarting();
}

void PVApplication::exitSyncMode() {
    FKConduitNotification::notifyConduitStopping();
}

// No shell: the path is one argument of the terminal's command.
void PVApplication::viewDatabase() {
    FKDesktopDocument* open = document();
    if (!open) return;
    // xterm runs what follows -e as the command and its arguments. A path such as "/tmp/a b.db"
    // stays one list element, although the joined text in the log makes it look like two.
    QStringList arguments{"-e", "sqlite3", toQString(open->path())};
    logWarning("command: xterm " + toStdString(arguments.join(' ')));
    if (!_launcher("xterm", arguments)) alert(localized("The terminal could not be started."));
}

void PVApplication::conduitStarting() {
    whenIdle([this] { _session->conduitStarting(); });
}

void PVApplication::conduitStopping() {
    whenIdle([this] {
        // The conduit writes the user's name from outside, so the defaults are synchronised before
        // the two keys below are read.
        _defaults.synchronize();
        _session->conduitStopping(FKUserDirectory::read().resolve(
            _defaults.stringForKey(kCurrentUserKey), _defaults.stringForKey(kCurrentiPhoneDeviceKey)));
    });
}

// FKSessionView

std::string PVApplication::databasePath(const User& user) {
    return FKUserDirectory::databasePath(user);
}

bool PVApplication::isProtected(const User& user) {
    // True only for a crib that was found and read. An unreadable crib gives false just as a
    // missing one does, so false does not prove that the user has no password.
    return passwordCrib({user.name, user.deviceId}).status == FKPasswordCrib::OtherCrib::Status::Crib;
}

void PVApplication::askForPassword(const User& user, bool switching) {
    // The switching flag comes back unchanged through finishOpeningWithPassword, where it tells
    // the session what a cancel means.
    _passwordWindow->controller().askForPassword(switching, user);
}

void PVApplication::takeLock(const std::string& path) {
    // The record starts with no document. The waiter is handed a reference to the lock inside it,
    // so the record has to live for as long as the wait does.
    _open = std::make_unique<FKOpenDocument>(path);
    _lockWaiter->wait(_open->lock, toQString(path));
}

// Needs the record made by takeLock, which it dereferences untested. When the constructor throws,
// the document stays null and schemaVersion is not written, so the caller must not read it after
// that kind of Fatal.
FKSessionView::Opening PVApplication::openDocument(const std::string& path, int& schemaVersion) {
    try {
        _open->document = std::make_unique<FKDesktopDocument>(path);
        _open->document->setWorkInProgress(_guard.get());
    } catch (const std::exception& e) {
        logWarning(std::string("The database could not be opened: ") + e.what());
        return Opening::Fatal;
    }
    FKDesktopDocument& opened = *_open->document;
    schemaVersion = opened.schemaVersion();
    // The order decides the answer: a usable database wins, then a foreign one, and only then does
    // a migration error separate Fatal from Incompatible. On all but the first the document stays
    // in the record until forgetDocument drops it.
    if (opened.canMigrate()) return Opening::Opened;
    if (opened.foreign()) return Opening::Foreign;
    return opened.migrationError() ? Opening::Fatal : Opening::Incompatible;
}

// A crib that cannot be read admits no context: the document closes instead of opening unprotected.
bool PVApplication::applyContext(const Context& candidate) {
    // Two levels of absence: an empty optional refuses the candidate, while an optional holding a
    // null context would be accepted. The test below is therefore on the optional and not on the
    // pointer.
    std::optional<Context> context;
    try {
        context = FKDocumentPassword::openingContext(candidate);
    } catch (const std::exception& e) {
        logWarning(std::string("The password crib could not be read: ") + e.what());
    }
    if (!context) return false;
    setDocumentContext(*context);
    return true;
}

FKSessionView::Context PVApplication::documentContext() {
    FKDesktopDocument* open = document();
    // Null can mean that no document is open or that the open one has no context.
    return open ? open->blowfishContext() : nullptr;
}

void PVApplication::showDocument(const User& user) {
    // Needs an open document. The user is stored here, with the database already open, rather than
    // in chooseUser, so a choice that is cancelled or fails does not replace the one remembered
    // for the next start.
    rememberCurrentUser(_defaults, user);
    QWidget* content = document()->content();
    _window->showDocument(content, toQString(FKUserDirectory::read().title(user)));
    // Whether Print… is on follows the active tab, and the items of the register follow its
    // selection: their shortcuts bypass the menus.
    if (auto* shown = qobject_cast<FKDocumentWindow*>(content)) {
        // The same content can be shown more than once; the unique connection keeps updateActions
        // from running several times per change. Qt can recognise duplicates only for member
        // functions, so a lambda would not do here.
        connect(shown, &FKDocumentWindow::activePanelChanged, this, &PVApplication::updateActions,
                Qt::UniqueConnection);
        connect(shown, &FKDocumentWindow::selectionChanged, this, &PVApplication::updateActions,
                Qt::UniqueConnection);
        // Del deletes transactions only where they are shown.
        shown->transactionsTable()->addAction(_window->action("deleteTransaction"));
    }
    updateUserMenu();
    updateActions();
}

void PVApplication::promptIfScheduledTransactionsAreDue() {
    document()->promptIfScheduledTransactionsAreDue();
}

void PVApplication::forgetDocument() {
    // The waiter may still refer to the lock inside the record, so the wait ends before the record
    // is freed. With nothing open all these steps have nothing to undo, which lets shutdown call
    // this a second time.
    _lockWaiter->cancel();
    _open.reset();
    _window->showNoDocument();
    // Comes after the reset, so that document() is already null and the items are set for no
    // document.
    updateActions();
}

std::string PVApplication::moveAside(const std::string& path, int schemaVersion) {
    // An empty error means success; the text goes back to the session, which decides how to
    // continue.
    FKResetMove::Result moved = FKResetMove::moveAside(path, schemaVersion);
    if (!moved.error.empty()) logWarning(moved.error);
    return moved.error;
}

void PVApplication::askIncompatible(const std::string&) {
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                tr("The existing Fenmark database is in an incompatible format."),
                                QMessageBox::NoButton, _window.get());
    box->setObjectName("incompatibleAlert");
    box->setInformativeText(
        tr("Press \"Quit\" to leave the database unchanged or \"Reset\" to rename the exising "
           "database and start fresh."));
    QPushButton* quit = box->addButton(tr("Quit"), QMessageBox::AcceptRole);
    QPushButton* reset = box->addButton(tr("Reset"), QMessageBox::DestructiveRole);
    // Pressing Enter without reading picks the choice that leaves the database unchanged.
    box->setDefaultButton(quit);
    // Only a click on Reset counts as consent. Closing the box any other way leaves clickedButton
    // different from reset, so the session is told false.
    connect(box, &QMessageBox::finished, this, [this, box, reset] {
        bool chosen = box->clickedButton() == reset;
        UserAction::run(_window.get(), [&] { _session->incompatibleAnswered(chosen); });
    });
    FKDialogGuard::openAlert(box, _guard.get());
}

void PVApplication::alert(const std::string& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), toQString(message),
                                QMessageBox::Ok, _window.get());
    box->setObjectName("sessionAlert");
    // Messages may carry text from outside, such as a path; as plain text a "<" in it is shown and
    // not taken for markup.
    box->setTextFormat(Qt::PlainText);
    FKDialogGuard::openAlert(box, _guard.get());
}

void PVApplication::alertAndTerminate(const std::string& message, const std::string& informative) {
    auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                                toQString(message), QMessageBox::NoButton, _window.get());
    box->setObjectName("fatalAlert");
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(toQString(informative));
    box->setDefaultButton(box->addButton(tr("Quit"), QMessageBox::AcceptRole));
    // Connected to finished and not to the button, so the application ends however the box is
    // closed.
    connect(box, &QMessageBox::finished, this, &PVApplication::terminate);
    FKDialogGuard::openAlert(box, _guard.get());
}

void PVApplication::terminate() {
    // Only asks for the end; the queued connection made in the constructor performs it after the
    // current code has returned.
    emit terminating();
}

void PVApplication::showSyncWindow(bool shown) {
    if (shown)
        _syncWindow->bringToFront();
    else
        _syncWindow->hide();
}

void PVApplication::runAfter(double seconds, std::function<void()> task) {
    // Rounded, because a cast alone would cut binary fractions short: 1.005 * 1000 is slightly
    // below 1005 and would become 1004 ms. With this as the timer's context, a task still waiting
    // is dropped when the application object is destroyed.
    QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), this,
                       [this, task = std::move(task)] { UserAction::run(_window.get(), task); });
}

// FKPasswordHost

bool PVApplication::hasPassword() {
    return FKPasswordCrib::hasPassword();
}

FKPasswordCrib::Change PVApplication::setPassword(const std::string& oldPassword,
                                                  const std::string& newPassword,
                                                  const std::string& confirmation) {
    FKDocumentPassword::Changed changed =
        FKDocumentPassword::change(documentContext(), oldPassword, newPassword, confirmation);
    // Any result but Done leaves both contexts as they were, so a refused change does not disturb
    // the open document or the sync.
    if (changed.change == FKPasswordCrib::Change::Done) setDocumentContext(changed.context);
    return changed.change;
}

bool PVApplication::checkPassword(const std::string& password, bool updateContext) {
    FKDocumentPassword::Checked checked = FKDocumentPassword::check(password);
    if (updateContext) setDocumentContext(checked.context);
    return checked.right;
}

FKPasswordCrib::OtherCrib PVApplication::passwordCrib(const FKPasswordUser& user) {
    // Read from the user's own database file by path, so it also works for users whose database is
    // not the open one.
    return FKPasswordCrib::passwordCribAtPath(FKUserDirectory::databasePath(toUser(user)));
}

bool PVApplication::checkPasswordAgainstCrib(const std::string& password,
                                             const std::optional<FKPasswordCrib::Data>& crib) {
    return FKPasswordCrib::checkPasswordAgainstCrib(password, crib);
}

bool PVApplication::checkPassword(const FKPasswordUser& user, const std::string& password) {
    FKPasswordCrib::OtherCrib crib = passwordCrib(user);
    // An unreadable crib refuses every password. Passing nullopt instead would treat the user as
    // one who has no crib at all.
    if (crib.status == FKPasswordCrib::OtherCrib::Status::Unreadable) return false;
    return checkPasswordAgainstCrib(password, crib.status == FKPasswordCrib::OtherCrib::Status::Crib
                                                  ? std::optional(crib.crib)
                                                  : std::nullopt);
}

std::vector<FKPasswordUser> PVApplication::palmUsers() {
    return FKUserDirectory::read().handheldUsers();
}

// An empty optional means the window was cancelled. Otherwise an empty password becomes a null
// context and any other text a new one: "" gives nullptr, "abc" gives a context made from "abc".
void PVApplication::finishOpeningWithPassword(const std::optional<FKEnteredPassword>& entered,
                                              bool switching) {
    UserAction::run(_window.get(), [&] {
        if (!entered) {
            _session->passwordCancelled(switching);
        } else {
            const std::string& password = entered->password;
            _session->passwordAccepted(toUser(entered->user),
                                       password.empty() ? nullptr
                                                        : std::make_shared<FKBlowfishContext>(password));
        }
    });
    // Done after a cancel as well, so the menu returns to the stored user when a switch was given
    // up.
    updateUserMenu();
    updateActions();
}

// Other actions

// Without a program for PDF files the user is told where the guide is, to open it some other way.
void PVApplication::showHelp() {
    std::optional<std::string> guide = FKBundle::pathForResource(kUserGuideName, "pdf");
    // The opener is tried only when the guide was found; the messages below tell the two failures
    // apart by whether there is a path to show.
    if (guide && _opener(QUrl::fromLocalFile(toQString(*guide)))) return;
    logWarning("The user guide could not be opened: " + guide.value_or("not found"));
    inform(_window.get(), QMessageBox::Warning, QCoreApplication::applicationName(),
           guide ? tr("No program to show PDF files was found. The user guide is the file %1.")
                       .arg(toQString(*guide))
                 : tr("The user guide could not be found."));
}

void PVApplication::about() {
    // QMessageBox::about would run a nested event loop; this is the same box, opened.
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, tr("About %1").arg(QCoreApplication::applicationName()),
                        tr("<h3>%1</h3><p>Version %2</p>")
                            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()),
                        QMessageBox::Ok, _window.get());
    box->setObjectName("aboutBox");
    box->setIconPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// At the end nothing is open: the lock is gone and the default database cleared.
void PVApplication::shutdown(bool quitting) {
    // The server goes first, so that no sync reaches the document while it is being closed.
    _server.reset();
    _mainThread.stop();
    // Must come before forgetDocument, which destroys the document.
    if (FKDesktopDocument* open = document(); open && quitting) open->closeForExit();
    // forgetDocument uses the lock waiter, so it is skipped once the waiter is gone.
    if (_lockWaiter) forgetDocument();
}
