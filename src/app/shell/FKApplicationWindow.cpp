/*
 * Builds the main window's menus and switches its central area between a placeholder page and the
 * content of documents. The constructor creates the menu items and gives them object names but
 * connects none of them; other code reaches them through the accessors or by name through
 * action(). showDocument and showNoDocument change the page and the window title together. Once
 * the window has a frame, moveEvent fits it to the screen a single time, and closeEvent reports
 * the close through closing().
 */
#include "FKApplicationWindow.h"

#include "FKMessageBar.h"
#include "FKUsersMenu.h"
#include "FKWindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
struct Item {
    QString title;
    const char* objectName;
};

// For items that get no member of their own: they are found later through action(). It returns the
// first match, so a name has to be unique across the menus.
void addItems(QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items)
        menu->addAction(item.title)->setObjectName(item.objectName);
}
} // namespace

// makeNoDatabasePage runs among the member initialisers, before any menu exists, so it must not
// use the menu members. The order of the calls below is the order of the menus and items on
// screen.
FKApplicationWindow::FKApplicationWindow(QWidget* parent)
    : QMainWindow(parent), _pages(new QStackedWidget(this)), _messageBar(new FKMessageBar(this)),
      _noDatabasePage(makeNoDatabasePage()) {
    setWindowTitle(tr("Fenmark Desktop"));
    // Room for the register's ten columns beside the accounts, within the screen.
    resize(QSize(1280, 800).boundedTo(screen()->availableSize()));
    // The first page added to a stack becomes its current one, so a new window starts on the
    // placeholder without a call to showNoDocument.
    _pages->addWidget(_noDatabasePage);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_messageBar);
    // The stretch factor gives spare height to the pages and not to the message bar.
    layout->addWidget(_pages, 1);
    setCentralWidget(central);

    _file = menuBar()->addMenu(tr("&File"));
    _users = new FKUsersMenu(_file);
    _file->addMenu(_users);
    _openCloseMainWindow = _file->addAction(tr("Open Main Window"));
    _openCloseMainWindow->setObjectName("openCloseMainWindow");
    _preferences = _file->addAction(tr("Preferences..."));
    _preferences->setObjectName("showPreferences");
    // The menu roles matter on macOS, where Qt moves Preferences, Quit and About into the
    // application menu.
    _preferences->setMenuRole(QAction::PreferencesRole);
    addImportExportItems();
    _setPasswordSeparator = _file->addSeparator();
    _setPassword = _file->addAction(tr("Set Password..."));
    _setPassword->setObjectName("setOrChangePassword");
    _file->addSeparator();
    _pageSetup = _file->addAction(tr("Page Setup..."));
    _pageSetup->setObjectName("runPageLayout");
    _print = _file->addAction(tr("Print..."));
    _print->setObjectName("printSpecial");
    _print->setShortcut(QKeySequence::Print);
    _file->addSeparator();
    _quit = _file->addAction(tr("&Quit"));
    _quit->setObjectName("terminate");
    _quit->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_Q)); // not every platform theme binds QKeySequence::Quit
    _quit->setMenuRole(QAction::QuitRole);

    QMenu* account = menuBar()->addMenu(tr("&Account"));
    addItems(account, {{tr("New Account..."), "newAccount"},
                       {tr("Account Information..."), "showAccountInfo"},
                       {tr("Adjust Balance..."), "adjustEndingBalance"}});
    account->addSeparator();
    _removeAccount = account->addAction(tr("Delete Account..."));
    _removeAccount->setObjectName("removeAccount");
    _showIcons = account->addAction(tr("Show Icons"));
    _showIcons->setObjectName("showIcons");
    account->addSeparator();
    addItems(account, {{tr("Transfer..."), "transfer"}, {tr("Calculate Currency..."), "calculateCurrency"}});
    addItems(account, {{tr("Online Setup..."), "showOnlineSetupForCurrentAccount"},
                       {tr("Download Bank List"), "downloadBankList"}});
    addItems(account, {{tr("Go Online"), "goOnlineAll"},
                       {tr("Go Online for This Account"), "goOnlineActive"},
                       {tr("Review Downloaded Transactions..."), "reviewActive"}});

    QMenu* transaction = menuBar()->addMenu(tr("&Transaction"));
    addItems(transaction, {{tr("New Transaction"), "newTransaction"},
                           {tr("Edit Transaction..."), "editTransaction"},
                           {tr("Delete Transaction..."), "deleteTransaction"}});
    // action() goes through menus(), which includes _users, so _users must be set before the first
    // lookup. The result is used unchecked here: a name changed in the list above has to be
    // changed in these calls too, or they get nullptr.
    action("newTransaction")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    action("editTransaction")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Shown in the menu, but only the register (which takes the action) answers the key: elsewhere
    // Del belongs to the field or list that has the focus.
    action("deleteTransaction")->setShortcut(QKeySequence(Qt::Key_Delete));
    action("deleteTransaction")->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    transaction->addSeparator();
    addItems(transaction, {{tr("Purge Transactions..."), "purgeTransactions"},
                           {tr("Columns to Show..."), "editColumnsToShow"}});
    transaction->addSeparator();
    addItems(transaction, {{tr("Scheduled Transactions"), "showScheduledTransactions"},
                           {tr("Upcoming Transactions..."), "showUpcomingTransactions"}});

    QMenu* lists = menuBar()->addMenu(tr("&Lists"));
    _showPayees = lists->addAction(tr("Payees"));
    _showPayees->setObjectName("showPayees");
    _showCategories = lists->addAction(tr("Categories"));
    _showCategories->setObjectName("showCategories");
    _showClasses = lists->addAction(tr("Classes"));
    _showClasses->setObjectName("showClasses");
    _showCurrencies = lists->addAction(tr("Currencies"));
    _showCurrencies->setObjectName("showCurrencies");
    _showTransactionTypes = lists->addAction(tr("Transaction Types"));
    _showTransactionTypes->setObjectName("showTransactionTypes");

    _sync = menuBar()->addMenu(tr("&Sync"));
    _enterSyncMode = _sync->addAction(tr("Enter Sync Mode"));
    _enterSyncMode->setObjectName("enterSyncMode");
    _exitSyncMode = _sync->addAction(tr("Exit Sync Mode"));
    _exitSyncMode->setObjectName("exitSyncMode");
#ifndef NDEBUG
    // The Debug menu itself is not kept, but menus() still finds it because it walks the menu bar.
    _viewDatabase = menuBar()->addMenu(tr("&Debug"))->addAction(tr("View Database"));
    _viewDatabase->setObjectName("viewDatabase");
#endif

    _help = menuBar()->addMenu(tr("&Help"));
    _userGuide = _help->addAction(tr("Fenmark Desktop &User Guide"));
    _userGuide->setObjectName("showHelp");
    _userGuide->setShortcut(QKeySequence(Qt::Key_F1));
    _help->addSeparator();
    _about = _help->addAction(tr("&About Fenmark Desktop"));
    _about->setObjectName("about");
    _about->setMenuRole(QAction::AboutRole);
}

// The imports and the exports, each a group of its own.
void FKApplicationWindow::addImportExportItems() {
    // Items are appended to the File menu, so the place of this call in the constructor decides
    // where the two groups stand.
    _file->addSeparator();
    _importQif = addFileItem(tr("Import QIF..."), "importQif");
    _importCsv = addFileItem(tr("Import CSV..."), "importCsv");
    _importOfx = addFileItem(tr("Import OFX..."), "importOfx");
    _file->addSeparator();
    _exportQif = addFileItem(tr("Export QIF..."), "exportQif");
    _exportCsv = addFileItem(tr("Export CSV..."), "exportCsv");
}

// Unlike addItems, this returns the action, for items that are kept in a member.
QAction* FKApplicationWindow::addFileItem(const QString& title, const char* name) {
    QAction* item = _file->addAction(title);
    item->setObjectName(name);
    return item;
}

void FKApplicationWindow::showDocument(QWidget* content, const QString& userTitle) {
    // Only content that is new to the stack is added; showing the same widget again just brings it
    // to the front. Adding makes the stack its Qt parent, and deleting the widget takes it out of
    // the stack.
    if (_pages->indexOf(content) < 0) _pages->addWidget(content);
    _pages->setCurrentWidget(content);
    setWindowTitle(tr("%1 - Fenmark Desktop").arg(userTitle));
}

// With both hidden, the separator that follows Set Password still divides the exports from Page
// Setup.
void FKApplicationWindow::setSetPasswordShown(bool shown) {
    _setPasswordSeparator->setVisible(shown);
    _setPassword->setVisible(shown);
}

// Looks at the direct items of each menu in menus() and does not descend into submenus. An empty
// name would match the first item that has none, so it is no way to ask for "nothing".
QAction* FKApplicationWindow::action(const QString& objectName) const {
    for (QMenu* menu : menus())
        for (QAction* item : menu->actions())
            if (item->objectName() == objectName) return item;
    return nullptr;
}

// The menus of the bar in their order, then the users menu, which hangs under File and so is not
// on the bar. Another submenu would have to be added here as well before action() could find its
// items.
std::vector<QMenu*> FKApplicationWindow::menus() const {
    std::vector<QMenu*> menus;
    for (QAction* item : menuBar()->actions())
        if (item->menu()) menus.push_back(item->menu());
    menus.push_back(_users);
    return menus;
}

void FKApplicationWindow::showNoDocument() {
    // The document's content stays in the stack, hidden, so showDocument can bring it back without
    // adding it again.
    _pages->setCurrentWidget(_noDatabasePage);
    setWindowTitle(tr("Fenmark Desktop"));
}

// The first size is the screen's, given before the title bar and borders were known.
void FKApplicationWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    QRect frame = frameGeometry(), inner = geometry();
    // The two rectangles are equal until the window manager has added its frame, so the fitting
    // waits for a move where they differ. The flag is set before resize and move below, since
    // those can bring further move events, which must end here.
    if (_fittedToScreen || frame == inner) return;
    _fittedToScreen = true;
    QRect fitted = FKWindowPlacement::fitted(frame, screen()->availableGeometry());
    if (fitted == frame) return;
    // resize takes the size without the frame, so the inner size shrinks by what the frame has to
    // lose. A 1290 by 840 frame around 1280 by 800, fitted to 1290 by 780, loses 60 in height and
    // leaves 1280 by 740.
    resize(inner.size() - (frame.size() - fitted.size()));
    // move sets the corner of the frame, not of the inner area, so the fitted corner is used as it
    // is.
    move(fitted.topLeft());
}

void FKApplicationWindow::closeEvent(QCloseEvent* event) {
    // Accepted before the signal goes out: receivers of closing() learn of the close but do not
    // decide on it. Those connected directly run before the window is hidden.
    event->accept();
    emit closing();
}

// The label is made without a parent and gets one when the constructor adds it to the stack.
QWidget* FKApplicationWindow::makeNoDatabasePage() {
    auto* label = new QLabel(tr("No database is open"));
    label->setObjectName("noDatabasePage");
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    // Half as large again as the default: 10 points become 15.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    // Disabling it draws the text in the palette's disabled colour.
    label->setEnabled(false);
    return label;
}
