/*
 * Tests which user's database PVApplication opens and when it closes or exchanges it: at the
 * start, from the users menu, behind a password, after a sync and for the conduit. The tests drive
 * the real windows through their actions and fields, and compare openPath(), document(), the
 * defaults and the lock file. Protected files and default keys are set up before start(), since
 * the first opening depends on them. Some openings come only after a pause or at the end of a
 * sheet: processEventsUntil awaits them, while a qWait gives a wrong opening time to show itself.
 */
#include "SessionFixture.h"

#include "FKBlowfishContext.h"
#include "FKConduitSyncWindow.h"
#include "FKEnterPasswordWindow.h"
#include "FKSessionController.h"
#include "FKSyncFrontEnd.h"
#include "FKUsersMenu.h"
#include "ZuSqlite.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {
using PVApplicationSessionTest = SessionFixture;

// Returns the titles in menu order and appends the checked ones to `checked`, which is not emptied
// first; a caller that uses one list twice has to clear it.
QStringList titles(const QMenu& menu, QStringList* checked = nullptr) {
    QStringList result;
    for (QAction* item : menu.actions()) {
        result << item->text();
        if (checked && item->isChecked()) *checked << item->text();
    }
    return result;
}

// The title is compared as stored, so one with an ampersand has to be asked for with the ampersand
// doubled.
QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* candidate : menu.actions())
        if (candidate->text() == title) return candidate;
    return nullptr;
}

TEST_F(PVApplicationSessionTest, TheTitleNamesTheUserAndChoosingAnotherOpensItsNewDatabaseAfterAPause) {
    addUsers({{"0A1B", "Ann"}, {"9F9F", "Bob"}});
    PVApplication& application = start();
    EXPECT_EQ(openPath(), userPath("Ann", "0A1B"));
    EXPECT_EQ(application.window().windowTitle(), "Ann - Fenmark Desktop");
    QStringList checked;
    FKUsersMenu& users = *application.window().usersMenu();
    EXPECT_EQ(titles(users, &checked), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(checked, QStringList{"Ann"});

    FKDesktopDocument* before = application.document();
    // Ann is the current user already. A switch would close her document at once and open a new
    // one after the pause, so the same pointer after the wait shows that none began.
    item(users, "Ann")->trigger();
    QTest::qWait(700); // longer than a switch's pause
    EXPECT_EQ(application.document(), before);

    // Bob's folder does not exist yet: it is made, private, with a new database.
    item(users, "Bob")->trigger();
    // The old document is closed at once, and the new one opens only after the pause, hence the
    // wait below.
    EXPECT_EQ(application.document(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
    EXPECT_EQ(openPath(), userPath("Bob", "9F9F"));
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Bob");
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneDevice"), "9F9F");
    EXPECT_EQ(application.window().windowTitle(), "Bob - Fenmark Desktop");
    checked.clear();
    titles(users, &checked);
    EXPECT_EQ(checked, QStringList{"Bob"});
}

// Two phones of one name: the chosen device decides, and the menu tells them apart.
TEST_F(PVApplicationSessionTest, ANameOfTwoDevicesOpensTheChosenDevicesDatabase) {
    addUsers({{"0A1B", "Ann"}, {"0C0C", "Ann"}, {"1D1D", "R&D"}});
    defaults.setObject("Ann", "CurrentIPhoneUser");
    defaults.setObject("0C0C", "CurrentIPhoneDevice");
    PVApplication& application = start();
    EXPECT_EQ(openPath(), userPath("Ann", "0C0C"));
    EXPECT_EQ(application.window().windowTitle(), "Ann (0C0C) - Fenmark Desktop");
    QStringList checked;
    // The device is added in brackets only where a name occurs twice. In a Qt menu a single
    // ampersand marks a shortcut key, so R&D is stored as R&&D to be drawn with one.
    EXPECT_EQ(titles(*application.window().usersMenu(), &checked),
              (QStringList{"Ann (0A1B)", "Ann (0C0C)", "R&&D"}));
    EXPECT_EQ(checked, QStringList{"Ann (0C0C)"});
}

// Each write of the defaults waits for the disk: a start of the user chosen last writes none (a key
// that only the file holds stays), while a start of another user stores it.
TEST_F(PVApplicationSessionTest, AStartOfTheUserChosenLastLeavesTheDefaultsFileAlone) {
    start();
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Standalone");
    app.reset();
    // This second UserDefaults object puts the key into the file past the fixture's `defaults`,
    // which does not have it. If the start wrote that object out, the file would lose the key.
    UserDefaults(folder.file("defaults.plist")).setObject("kept", "onlyInTheFile");
    start();
    ASSERT_NE(app->document(), nullptr);
    EXPECT_EQ(UserDefaults(folder.file("defaults.plist")).stringForKey("onlyInTheFile"), "kept");

    app.reset();
    addUsers({{"0A1B", "Ann"}});
    // Only the name is set here; the start finds Ann's device in the list of users and stores 0A1B
    // with it.
    defaults.setObject("Ann", "CurrentIPhoneUser");
    start();
    EXPECT_EQ(openPath(), userPath("Ann", "0A1B"));
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneDevice"), "0A1B");
}

// Takes the document away with the window's own menu item, checks which actions stay on without
// one, and opens the file again by the same item, whose text switches between Close and Open.
TEST_F(PVApplicationSessionTest, WithoutADocumentOnlyTheSessionsItemsStayOn) {
    PVApplication& application = start();
    ASSERT_NE(application.document(), nullptr);
    FKApplicationWindow& window = application.window();
    EXPECT_TRUE(window.setPasswordAction()->isEnabled());
    EXPECT_EQ(window.openCloseMainWindowAction()->text(), "Close Main Window");
    window.openCloseMainWindowAction()->trigger();
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(standalonePath() + ".lock"));
    EXPECT_EQ(window.openCloseMainWindowAction()->text(), "Open Main Window");
    EXPECT_TRUE(window.openCloseMainWindowAction()->isEnabled());
    EXPECT_FALSE(window.setPasswordAction()->isEnabled());
    EXPECT_FALSE(window.enterSyncModeAction()->isEnabled());
    EXPECT_FALSE(window.exitSyncModeAction()->isEnabled());
    EXPECT_TRUE(window.quitAction()->isEnabled());
    EXPECT_TRUE(window.aboutAction()->isEnabled());
    EXPECT_TRUE(window.userGuideAction()->isEnabled());
    if (QAction* viewDatabase = window.viewDatabaseAction()) {
        EXPECT_FALSE(viewDatabase->isEnabled());
    }
    window.openCloseMainWindowAction()->trigger();
    EXPECT_EQ(openPath(), standalonePath());
}

TEST_F(PVApplicationSessionTest, SetPasswordStaysHiddenBeforeTheWizard) {
    // With this key false the start shows the wizard and opens no document.
    defaults.setObject(false, "FKShowSyncWizardKey");
    PVApplication& application = start();
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_FALSE(application.window().setPasswordAction()->isVisible());
    application.unhideSetPasswordMenuItem();
    EXPECT_TRUE(application.window().setPasswordAction()->isVisible());
}

// A protected Standalone is listed in the password window, and nothing opens before its password.
TEST_F(PVApplicationSessionTest, AProtectedStartOpensOnlyAfterTheRightPassword) {
    makeProtected(standalonePath(), "Secret");
    PVApplication& application = start();
    EXPECT_EQ(application.document(), nullptr);
    FKEnterPasswordWindow& window = application.passwordWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.usersPopup()->currentText(), "Standalone");
    EXPECT_EQ(window.usersPopup()->currentData().toString(), "");

    // Differs from the right password in the case of one letter only.
    window.passwordField()->setText("secret");
    window.accept();
    QMessageBox* wrong = modal();
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->text(), "Your password is incorrect. Passwords are case-sensitive.");
    wrong->done(0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(application.document(), nullptr);

    window.passwordField()->setText("Secret");
    window.accept();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
    ASSERT_NE(application.document()->blowfishContext(), nullptr);
    // The pointers are compared: the sync works with the document's own context, not with a second
    // one made from the same password.
    EXPECT_EQ(application.syncContext(), application.document()->blowfishContext());
}

// With no document open there is nothing to go back to, so Cancel ends the application; compare
// the cancelled switch in the next test.
TEST_F(PVApplicationSessionTest, CancelAtAProtectedStartQuitsWithoutALock) {
    makeProtected(standalonePath(), "Secret");
    PVApplication& application = start();
    QSignalSpy terminating(&application, &PVApplication::terminating);
    application.passwordWindow().reject();
    EXPECT_EQ(terminating.count(), 1);
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(standalonePath() + ".lock"));
}

TEST_F(PVApplicationSessionTest, ACancelledSwitchToAProtectedUserKeepsTheDocument) {
    addUsers({{"0A1B", "Ann"}, {"9F9F", "Bob"}});
    // Bob's file is protected before the start, so choosing him leads to the password window and
    // not straight to an opening.
    makeProtected(userPath("Bob", "9F9F"), "Secret");
    PVApplication& application = start();
    FKDesktopDocument* ann = application.document();
    ASSERT_NE(ann, nullptr);
    item(*application.window().usersMenu(), "Bob")->trigger();
    FKEnterPasswordWindow& window = application.passwordWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.usersPopup()->currentText(), "Bob");
    EXPECT_FALSE(window.usersPopup()->isEnabled());
    window.reject();
    // The same pointer: Ann's document was not closed and opened again while the password was
    // asked for. A switch to an unprotected user closes the old document at once; this one waits
    // for the password first.
    EXPECT_EQ(application.document(), ann);
    QStringList checked;
    titles(*application.window().usersMenu(), &checked);
    EXPECT_EQ(checked, QStringList{"Ann"});
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Ann");
}

// A reopen (after a sync, or the conduit) with another password's context, or with none, opens nothing.
TEST_F(PVApplicationSessionTest, AReopenWithAContextThatDoesNotFitTheCribOpensNothing) {
    addUsers({{"0A1B", "Ann"}});
    makeProtected(userPath("Ann", "0A1B"), "Secret");
    PVApplication& application = start();
    application.passwordWindow().reject(); // not switching: the application would end here
    for (auto context :
         {std::make_shared<FKBlowfishContext>("Other"), std::shared_ptr<FKBlowfishContext>()}) {
        // The first round brings a context of the wrong password, the second none. Both times the
        // window must come up afresh, which can be seen because the reject() at the end of the
        // round closes it.
        application.session().reopen({"Ann", "0A1B"}, false, context);
        EXPECT_EQ(application.document(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(userPath("Ann", "0A1B") + ".lock"));
        EXPECT_TRUE(application.passwordWindow().isVisible());
        application.passwordWindow().reject();
    }
    // With the right context nothing is asked, and the document is there as soon as reopen()
    // returns.
    application.session().reopen({"Ann", "0A1B"}, false, std::make_shared<FKBlowfishContext>("Secret"));
    ASSERT_NE(application.document(), nullptr);
    EXPECT_EQ(application.syncContext(), application.document()->blowfishContext());
}

// A sync forgets the document before it replaces the file; a cancelled password window then leaves the
// session without one, so that Open Main Window asks again.
TEST_F(PVApplicationSessionTest, ACancelledPasswordAfterASyncLeavesNoDocumentAndOpenAsksAgain) {
    makeProtected(standalonePath(), "Secret");
    PVApplication& application = start();
    application.passwordWindow().passwordField()->setText("Secret");
    application.passwordWindow().accept();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));

    // Takes the steps of a sync without a phone: first the document is dropped, then a reopen
    // comes with a null context, which cannot open a protected file and so leads to the password
    // window.
    application.syncFrontEnd().forgetDocument();
    application.syncFrontEnd().reopenDocument("", "", true, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return application.passwordWindow().isVisible(); }));
    application.passwordWindow().reject();
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_FALSE(application.session().documentOpen());
    QAction* openClose = application.window().openCloseMainWindowAction();
    EXPECT_EQ(openClose->text(), "Open Main Window");
    EXPECT_TRUE(openClose->isEnabled());
    EXPECT_FALSE(application.window().setPasswordAction()->isEnabled());
    auto* pages = application.window().findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    // The main window has to show its page without a database too, and not go on showing the
    // document it has lost.
    EXPECT_EQ(pages->currentWidget()->objectName(), "noDatabasePage");

    openClose->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return application.passwordWindow().isVisible(); }));
}

// Closing the document under an open sheet would leave the sheet on a dead connection.
TEST_F(PVApplicationSessionTest, AConduitStartDuringASheetWaitsForItsEnd) {
    PVApplication& application = start();
    FKDesktopDocument* document = application.document();
    application.window().setPasswordAction()->trigger();
    auto* sheet = application.window().findChild<QDialog*>("setPassword");
    ASSERT_TRUE(sheet && sheet->isVisible());
    application.conduitStarting();
    // Gives a conduit start that does not wait 100 ms to close the document, before the checks
    // that it is still open and locked.
    QTest::qWait(100);
    EXPECT_EQ(application.document(), document);
    EXPECT_TRUE(std::filesystem::exists(standalonePath() + ".lock"));
    EXPECT_FALSE(application.syncWindow().isVisible());
    // Ending the sheet, here by cancelling, is what lets the waiting conduit go on: the document
    // closes, its lock goes and the sync window appears.
    sheet->reject();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() == nullptr; }));
    EXPECT_FALSE(std::filesystem::exists(standalonePath() + ".lock"));
    EXPECT_TRUE(application.syncWindow().isVisible());
    EXPECT_EQ(application.syncWindow().windowTitle(), "Synchronizing");
}

// Set Password through the application's password operations: the document and the sync controller
// take the new context, and the next open asks for the password.
TEST_F(PVApplicationSessionTest, ASetPasswordProtectsTheDatabaseFromTheNextOpenOn) {
    PVApplication& application = start();
    application.window().setPasswordAction()->trigger();
    auto* sheet = application.window().findChild<QDialog*>("setPassword");
    ASSERT_TRUE(sheet && sheet->isVisible());
    sheet->findChild<QLineEdit*>("newPassword")->setText("ab");
    sheet->findChild<QLineEdit*>("confirmNewPassword")->setText("ab");
    // The click runs the whole change before it returns, so the checks below need no event loop.
    sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(FKPasswordCrib::hasPassword());
    ASSERT_NE(application.document()->blowfishContext(), nullptr);
    EXPECT_EQ(application.syncContext(), application.document()->blowfishContext());

    application.window().openCloseMainWindowAction()->trigger(); // closes
    application.window().openCloseMainWindowAction()->trigger(); // asks
    EXPECT_EQ(application.document(), nullptr);
    ASSERT_TRUE(application.passwordWindow().isVisible());
    application.passwordWindow().passwordField()->setText("ab");
    application.passwordWindow().accept();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
}

// A sync's reopen replaces the document: not under an open sheet.
TEST_F(PVApplicationSessionTest, AReopenAfterASyncWaitsForTheOpenSheetAndListsTheNewUser) {
    PVApplication& application = start();
    ASSERT_EQ(openPath(), standalonePath());
    application.window().setPasswordAction()->trigger();
    auto* sheet = application.window().findChild<QDialog*>("setPassword");
    ASSERT_TRUE(sheet && sheet->isVisible());
    // Bob is added after the start, so the menu can list him only if the reopen reads the users
    // again.
    addUsers({{"9F9F", "Bob"}});
    application.reopenDocumentFor({"Bob", "9F9F"}, true, nullptr);
    QTest::qWait(100);
    EXPECT_EQ(openPath(), standalonePath());
    sheet->reject();
    ASSERT_TRUE(processEventsUntil([&] { return openPath() == userPath("Bob", "9F9F"); }));
    QStringList checked;
    EXPECT_EQ(titles(*application.window().usersMenu(), &checked), QStringList{"Bob"});
    EXPECT_EQ(checked, QStringList{"Bob"});
}

#ifndef NDEBUG
// A path with a blank and a quote stays one argument of the terminal's command.
TEST_F(PVApplicationSessionTest, ViewDatabaseHandsThePathToTheTerminalAsOneArgument) {
    addUsers({{"0A1B", "O'Brien; rm"}});
    QString program;
    QStringList arguments;
    // Built here and not by the fixture's start(), to pass in a launcher that only records program
    // and arguments: no terminal opens, and true reports success.
    PVApplication application(
        defaults, mainThread, {}, 10000,
        [&](const QString& name, const QStringList& list) {
            program = name;
            arguments = list;
            return true;
        },
        kTestSyncPorts);
    application.start();
    ASSERT_NE(application.document(), nullptr);
    application.window().viewDatabaseAction()->trigger();
    EXPECT_EQ(program, "xterm");
    // The path is handed over whole as the last element of the list, so no shell splits it at the
    // blank or ends it at the quote.
    EXPECT_EQ(arguments,
              (QStringList{"-e", "sqlite3", QString::fromStdString(userPath("O'Brien; rm", "0A1B"))}));
}
#endif

// Destroying the application has to clear what would outlive the object: the process-wide default
// database and the lock file on the disk. The two assertions before the reset show that both were
// there to be cleared.
TEST_F(PVApplicationSessionTest, AtTheEndTheLockIsGoneAndTheDefaultDatabaseCleared) {
    start();
    ASSERT_NE(ZuSqlite::defaultDatabase(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(standalonePath() + ".lock"));
    app.reset();
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(standalonePath() + ".lock"));
}
} // namespace
