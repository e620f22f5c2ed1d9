#include "SessionFixture.h"

#include "FKConduitSyncWindow.h"
#include "FKSessionController.h"
#include "FKUsersMenu.h"
#include "LockHolderProcess.h"
#include "StandInConduit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

namespace {
using PVApplicationConduitTest = SessionFixture;

// Gives the text of the first checked item, or an empty string when none is checked, which then
// fails the comparison with a user's name.
QString checkedUser(const QMenu& menu) {
    for (QAction* item : menu.actions())
        if (item->isChecked()) return item->text();
    return {};
}

// The conduit synchronises Bob while Ann is open: Ann's database is let go, Bob's opens after it.
TEST_F(PVApplicationConduitTest, TheConduitsSyncClosesTheDocumentAndOpensTheUserItNames) {
    addUsers({{"0A1B", "Ann"}, {"9F9F", "Bob"}});
    PVApplication& application = start();
    ASSERT_EQ(openPath(), userPath("Ann", "0A1B"));
    {
        StandInConduit conduit({"--post", "conduit_starting", "--quit-after-post"});
        ASSERT_TRUE(processEventsUntil([&] { return application.session().inSyncMode(); }));
    }
    EXPECT_EQ(application.document(), nullptr);
    // With the lock file gone the conduit can take Ann's database itself.
    EXPECT_FALSE(std::filesystem::exists(userPath("Ann", "0A1B") + ".lock"));
    EXPECT_TRUE(application.syncWindow().isVisible());

    // Written through a separate, temporary object on the same file, and before the stop is
    // posted, because the stop makes the application choose the user to open.
    UserDefaults(defaults.path()).setObject("Bob", "currentUser"); // as the conduit writes it
    StandInConduit conduit({"--post", "conduit_stopping", "--quit-after-post"});
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
    EXPECT_EQ(openPath(), userPath("Bob", "9F9F"));
    EXPECT_FALSE(application.syncWindow().isVisible());
    // The application records the user under a key of its own, not the one the conduit wrote.
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Bob");
    EXPECT_EQ(checkedUser(*application.window().usersMenu()), "Bob");
}

TEST_F(PVApplicationConduitTest, AStopWithoutAStartChangesNothing) {
    PVApplication& application = start();
    FKDesktopDocument* document = application.document();
    StandInConduit conduit({"--post", "conduit_stopping", "--quit-after-post"});
    ASSERT_TRUE(conduit.waitForExit(10000));
    // Nothing signals that a stop was ignored, so the event loop gets 300 ms in which a wrong
    // reaction could show.
    QTest::qWait(300);
    // The same address as before, so the document was not replaced by another one still living
    // beside it.
    EXPECT_EQ(application.document(), document);
    EXPECT_FALSE(application.session().inSyncMode());
}

TEST_F(PVApplicationConduitTest, EnterAndExitSyncModeGoThroughTheBus) {
    PVApplication& application = start();
    FKApplicationWindow& window = application.window();
    window.enterSyncModeAction()->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return application.session().inSyncMode(); }));
    EXPECT_EQ(application.document(), nullptr);
    // Brings the actions' enabled states up to date with sync mode before they are checked.
    application.updateActions();
    EXPECT_TRUE(window.exitSyncModeAction()->isEnabled());
    window.exitSyncModeAction()->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
    EXPECT_FALSE(application.session().inSyncMode());
    EXPECT_EQ(openPath(), standalonePath());
}

// While the conduit holds the lock the sync window shows and the shell still answers; the database
// opens soon after the conduit lets go.
TEST_F(PVApplicationConduitTest, TheConduitsLockIsWaitedForWithTheSyncWindowUp) {
    // The application has not run yet, so the folder for the conduit's lock file has to be made
    // here.
    std::filesystem::create_directories(dataFolder());
    StandInConduit conduit(
        {"--hold-lock", QString::fromStdString(standalonePath() + ".lock"), "--release-after", "3"});
    PVApplication& application = start();
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_TRUE(application.syncWindow().isVisible());
    // Qt matches a window's shortcuts only while that window is active.
    QApplication::setActiveWindow(&application.window());
    QTest::keyClick(&application.window(), Qt::Key_F1);
    EXPECT_EQ(documentsOpened, 1);

    ASSERT_TRUE(processEventsUntil([&] { return conduit.hasSaid("released"); }));
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    // Runs on past the allowed 2500 ms: an opening between that and 4000 ms fails the time check,
    // none at all fails the null check.
    while (!application.document() && sinceRelease.elapsed() < 4000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(application.document(), nullptr);
    EXPECT_LT(sinceRelease.elapsed(), 2500);
    EXPECT_FALSE(application.syncWindow().isVisible());
}

TEST_F(PVApplicationConduitTest, AStaleLockWithAnAnsweringConduitOpensAtOnce) {
    std::filesystem::create_directories(dataFolder());
    std::ofstream(standalonePath() + ".lock") << "";
    // This conduit runs but was not told to hold the lock, so its mere presence must not make the
    // application wait.
    StandInConduit conduit({});
    PVApplication& application = start();
    EXPECT_EQ(openPath(), standalonePath());
    EXPECT_FALSE(application.syncWindow().isVisible());
}

// Run without a session bus (the suite's test program is started so).
TEST(NoSessionBus, TheApplicationStartsWithItsConduitActionsOff) {
    std::filesystem::remove_all(DocumentsFolder::path() + "/Fenmark Desktop");
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    defaults.setObject(true, "FKShowSyncWizardKey");
    QtMainThread mainThread;
    PVApplication application(defaults, mainThread, {}, 10000, {}, kTestSyncPorts);
    application.start();
    ASSERT_NE(application.document(), nullptr);
    EXPECT_FALSE(application.window().enterSyncModeAction()->isEnabled());
    EXPECT_FALSE(application.window().exitSyncModeAction()->isEnabled());
    // An enabled password action shows that the actions were updated for an open document, so the
    // two above are off for lack of a bus.
    EXPECT_TRUE(application.window().setPasswordAction()->isEnabled());
}
} // namespace
