#pragma once

#include <QMainWindow>

#include <vector>

class FKMessageBar;
class FKUsersMenu;
class QAction;
class QMenu;
class QStackedWidget;

// The application's main window: the open document's content, or a page saying that no database is
// open. Closing it quits the application.
class FKApplicationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FKApplicationWindow(QWidget* parent = nullptr);

    QAction* quitAction() const { return _quit; }
    QAction* userGuideAction() const { return _userGuide; }
    QAction* aboutAction() const { return _about; }
    QStackedWidget* pages() const { return _pages; }
    // Notices above the pages.
    FKMessageBar* messageBar() const { return _messageBar; }
    QMenu* fileMenu() const { return _file; }
    QMenu* helpMenu() const { return _help; }
    QMenu* syncMenu() const { return _sync; }
    FKUsersMenu* usersMenu() const { return _users; }
    QAction* openCloseMainWindowAction() const { return _openCloseMainWindow; }
    QAction* setPasswordAction() const { return _setPassword; }
    QAction* preferencesAction() const { return _preferences; }
    QAction* pageSetupAction() const { return _pageSetup; }
    QAction* printAction() const { return _print; }
    QAction* importQifAction() const { return _importQif; }
    QAction* importCsvAction() const { return _importCsv; }
    QAction* importOfxAction() const { return _importOfx; }
    QAction* exportQifAction() const { return _exportQif; }
    QAction* exportCsvAction() const { return _exportCsv; }
    QAction* removeAccountAction() const { return _removeAccount; }
    QAction* showIconsAction() const { return _showIcons; }
    QAction* showPayeesAction() const { return _showPayees; }
    QAction* showCategoriesAction() const { return _showCategories; }
    QAction* showClassesAction() const { return _showClasses; }
    QAction* showCurrenciesAction() const { return _showCurrencies; }
    QAction* showTransactionTypesAction() const { return _showTransactionTypes; }
    QAction* enterSyncModeAction() const { return _enterSyncMode; }
    QAction* exitSyncModeAction() const { return _exitSyncMode; }
    // Only in debug builds; nullptr otherwise.
    QAction* viewDatabaseAction() const { return _viewDatabase; }
    // The menu item with that object name; nullptr for none.
    QAction* action(const QString& objectName) const;
    // Every menu of the menu bar, submenus too.
    std::vector<QMenu*> menus() const;

    // Set Password and its separator, hidden until the first-run wizard is done.
    void setSetPasswordShown(bool shown);

    // Shows a document's content under the title of its user; the window does not own the content.
    void showDocument(QWidget* content, const QString& userTitle);
    // Back to the page saying that no database is open.
    void showNoDocument();

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first time the window manager frames the window, the frame is made to fit the screen.
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* makeNoDatabasePage();
    void addImportExportItems();
    QAction* addFileItem(const QString& title, const char* name);

    QStackedWidget* _pages;
    FKMessageBar* _messageBar;
    QWidget* _noDatabasePage;
    QMenu* _file;
    QMenu* _sync;
    QMenu* _help;
    FKUsersMenu* _users;
    QAction* _openCloseMainWindow;
    QAction* _setPasswordSeparator;
    QAction* _setPassword;
    QAction* _preferences;
    QAction* _pageSetup;
    QAction* _print;
    QAction* _importQif;
    QAction* _importCsv;
    QAction* _importOfx;
    QAction* _exportQif;
    QAction* _exportCsv;
    QAction* _removeAccount;
    QAction* _showIcons;
    QAction* _showPayees;
    QAction* _showCategories;
    QAction* _showClasses;
    QAction* _showCurrencies;
    QAction* _showTransactionTypes;
    QAction* _enterSyncMode;
    QAction* _exitSyncMode;
    QAction* _viewDatabase = nullptr;
    QAction* _quit;
    QAction* _userGuide;
    QAction* _about;
    bool _fittedToScreen = false;
};
