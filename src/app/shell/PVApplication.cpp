#include "PVApplication.h"

#include "FKApplicationWindow.h"
#include "FKBundle.h"
#include "FKDesktopDocument.h"
#include "FKIcons.h"
#include "FKOpenDocument.h"
#include "FKUserDirectory.h"
#include "FKiPhoneSyncController.h"
#include "Log.h"
#include "QtMainThread.h"
#include "QtText.h"
#include "UserAction.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace {
void inform(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& text) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
} // namespace

PVApplication::PVApplication(UserDefaults& defaults, QtMainThread& mainThread, Opener opener)
    : _defaults(defaults), _mainThread(mainThread),
      _opener(opener ? std::move(opener) : Opener(&QDesktopServices::openUrl)),
      _window(std::make_unique<FKApplicationWindow>()) {
    QCoreApplication::setApplicationName(tr("Fenmark Desktop"));
    QCoreApplication::setApplicationVersion(FENMARK_VERSION);
    QGuiApplication::setWindowIcon(FKIcons::imageNamed("fenmark"));
    auto guarded = [this](void (PVApplication::*slot)()) {
        return [this, slot] { UserAction::run(_window.get(), [&] { (this->*slot)(); }); };
    };
    connect(_window->quitAction(), &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(_window->userGuideAction(), &QAction::triggered, this, guarded(&PVApplication::showHelp));
    connect(_window->aboutAction(), &QAction::triggered, this, guarded(&PVApplication::about));
    connect(_window.get(), &FKApplicationWindow::closing, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PVApplication::shutdown);
}

PVApplication::~PVApplication() {
    shutdown();
    forgetDocument();
}

void PVApplication::start() {
    _window->show();
    if (!_defaults.boolForKey(kFKShowSyncWizardKey)) return;
    UserAction::run(_window.get(), [&] {
        FKUserDirectory users = FKUserDirectory::read();
        FKUserDirectory::User user = users.currentUser(_defaults);
        openDatabase(FKUserDirectory::databasePath(user), toQString(users.title(user)));
    });
}

FKDesktopDocument* PVApplication::document() const {
    return _open ? _open->document.get() : nullptr;
}

void PVApplication::openDatabase(const std::string& path, const QString& userTitle) {
    forgetDocument();
    auto open = std::make_unique<FKOpenDocument>(path);
    if (!open->lock.lockHeld() && !(open->lock.breakLock() && open->lock.tryLock()))
        throw std::runtime_error("failed to lock database after breaking lock");
    open->document = std::make_unique<FKDesktopDocument>(path);
    if (!open->document->canMigrate()) return;
    _open = std::move(open);
    _window->showDocument(_open->document->content(), userTitle);
    _open->document->promptIfScheduledTransactionsAreDue();
}

void PVApplication::forgetDocument() {
    _open.reset();
    if (_window) _window->showNoDocument();
}

void PVApplication::showHelp() {
    std::optional<std::string> guide = FKBundle::pathForResource("Fenmark-iPhone-UserGuide", "pdf");
    if (guide && _opener(QUrl::fromLocalFile(toQString(*guide)))) return;
    logWarning("The user guide could not be opened: " + guide.value_or("not found"));
    inform(_window.get(), QMessageBox::Warning, QCoreApplication::applicationName(),
           tr("The user guide could not be opened."));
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

void PVApplication::shutdown() {
    _mainThread.stop();
}
