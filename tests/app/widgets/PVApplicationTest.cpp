/*
 * Drives a complete application object through start-up, menu actions and quitting, and checks
 * what its window shows. The first fixture holds the application as a member whose URL opener only
 * records what it is given, so no outside program starts. The second leaves building the
 * application to the test body, because the database file has to be on disk first. In both,
 * preferences live in a scratch file, and start() comes before the window or document is asked
 * for.
 */
#include "PVApplication.h"
#include "DocumentsFolder.h"
#include "FKApplicationWindow.h"
#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "ProcessEventsUntil.h"
#include "QtMainThread.h"
#include "ScratchFolder.h"
#include "TestSyncPorts.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
// The members are built in this order and destroyed in reverse. The application takes the defaults
// and the main thread, and its opener writes to the two members above it, so it has to stay last.
class PVApplicationTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    QtMainThread mainThread;
    std::vector<QUrl> opened;
    // The opener's answer. It is read at each call, so a test can change it after the application
    // has been built.
    bool openerWorks = true;
    PVApplication app{defaults,
                      mainThread,
                      [this](const QUrl& url) {
                          opened.push_back(url);
                          return openerWorks;
                      },
                      10000,
                      {},
                      kTestSyncPorts};
};

TEST_F(PVApplicationTest, TheShellOpensSayingNoDatabaseIsOpen) {
    app.start();
    FKApplicationWindow& window = app.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Fenmark Desktop");
    auto* page = window.findChild<QLabel*>("noDatabasePage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), "No database is open");
    QStringList menus;
    // The titles are compared as one list, so their order and number count too. The Debug menu is
    // expected only when NDEBUG is not defined, hence the two lists.
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
#ifdef NDEBUG
    EXPECT_EQ(menus, (QStringList{"&File", "&Account", "&Transaction", "&Lists", "&Sync", "&Help"}));
#else
    EXPECT_EQ(menus,
              (QStringList{"&File", "&Account", "&Transaction", "&Lists", "&Sync", "&Debug", "&Help"}));
#endif
    EXPECT_EQ(window.quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// The first size is the screen's; the title bar and borders must not push the bottom off it.
TEST_F(PVApplicationTest, TheMainWindowFitsTheScreenWithItsFrame) {
    app.start();
    FKApplicationWindow& window = app.window();
    QRect screen = window.screen()->availableGeometry();
    // The window system may place the window and report its frame some time after start() returns,
    // so the check repeats while events are processed.
    EXPECT_TRUE(processEventsUntil([&] { return screen.contains(window.frameGeometry()); }));
    // If no frame had been reported, both rectangles would be equal and the check above would say
    // nothing about the title bar and borders.
    EXPECT_NE(window.frameGeometry(), window.geometry());
}

TEST_F(PVApplicationTest, TheUserGuideGoesToTheOpener) {
    app.start();
    app.window().userGuideAction()->trigger();
    ASSERT_EQ(opened.size(), 1u);
    std::optional<std::string> guide = FKBundle::pathForResource("Fenmark-Desktop-UserGuide", "pdf");
    ASSERT_TRUE(guide.has_value());
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(*guide)));
    // The opener answered true, so no alert may appear.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PVApplicationTest, AGuideThatCannotBeOpenedIsReported) {
    app.start();
    // From here the opener still records the URL but answers false, which is what leads to the
    // alert.
    openerWorks = false;
    app.window().userGuideAction()->trigger();
    // The alert is open although trigger() has returned, so it can be looked up as the active
    // modal widget. The cast gives null if there is none or if it is some other kind of widget.
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    std::optional<std::string> guide = FKBundle::pathForResource("Fenmark-Desktop-UserGuide", "pdf");
    ASSERT_TRUE(guide.has_value());
    EXPECT_EQ(alert->text(), QString("No program to show PDF files was found. The user guide is the file %1.")
                                 .arg(QString::fromStdString(*guide)));
    // Closes the alert, so that it is not still the active modal widget when a later test looks
    // for one.
    alert->done(0);
}

TEST_F(PVApplicationTest, AboutShowsNameAndVersionWithoutBlocking) {
    app.start();
    app.window().aboutAction()->trigger(); // returns at once: no nested event loop
    auto* box = app.window().findChild<QMessageBox*>("aboutBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains("Fenmark Desktop"));
    EXPECT_TRUE(box->text().contains("Version 0.1"));
    box->done(0);
}
} // namespace

namespace {
// Start-up once the first-run wizard was done, with a data folder of the test's own.
class PVApplicationStartTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the defaults can already be written to.
    // Clearing the folder first removes what an interrupted run may have left, and the key is set
    // before a test builds its application.
    PVApplicationStartTest() {
        std::filesystem::remove_all(dataFolder());
        defaults.setObject(true, "FKShowSyncWizardKey");
    }
    // The application is local to the test body and so already destroyed when the folder is
    // removed here.
    ~PVApplicationStartTest() override { std::filesystem::remove_all(dataFolder()); }
    // This lies under DocumentsFolder::path() and not in the scratch folder, so the fixture has to
    // remove it itself.
    static std::string dataFolder() { return DocumentsFolder::path() + "/Fenmark Desktop"; }

    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    QtMainThread mainThread;
};

TEST_F(PVApplicationStartTest, AnEmptyStandaloneFileStartsWithTheDefaultRecords) {
    std::filesystem::create_directories(dataFolder());
    // The file must exist before the application starts. The stream that creates it is a
    // temporary, closed at the end of its statement.
    std::string path = dataFolder() + "/Standalone.fkdatabase";
    { std::ofstream(path, std::ios::binary); } // 0 bytes
    PVApplication app(defaults, mainThread, {}, 10000, {}, kTestSyncPorts);
    app.start();
    FKDesktopDocument* document = app.document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->path(), path);
    // The file held nothing, so these records and the four account rows below were all put there
    // by start-up.
    EXPECT_EQ(document->database().transactionTypes().size(), 7u);
    EXPECT_EQ(document->database().currencies().size(), 42u);
    auto* accounts = app.window().findChild<QTableView*>("accountsTable");
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->model()->rowCount(), 4);
    // The lock file sits beside the database, with ".lock" added to the full file name, for as
    // long as the document is open.
    EXPECT_TRUE(std::filesystem::exists(path + ".lock"));
    EXPECT_EQ(app.window().windowTitle(), "Standalone - Fenmark Desktop");
}

// The event loop's end closes the document and lets its lock go; its records are left to the process.
TEST_F(PVApplicationStartTest, QuittingClosesTheDocumentAndLeavesItsRecords) {
    std::filesystem::create_directories(dataFolder());
    std::string path = dataFolder() + "/Standalone.fkdatabase";
    { std::ofstream(path, std::ios::binary); }
    PVApplication app(defaults, mainThread, {}, 10000, {}, kTestSyncPorts);
    app.start();
    ASSERT_NE(app.document(), nullptr);
    // A weak pointer does not keep the account alive, so the last check can tell whether something
    // else still owns it. Taking the front needs at least one account, which the default records
    // supply.
    std::weak_ptr<FKDAccount> account = FKDAccount::accounts().front();

    // Raises the signal by name without running or ending an event loop. The handlers have run
    // when the call returns, so their effects can be checked at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    EXPECT_EQ(app.document(), nullptr);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
    EXPECT_FALSE(account.expired());
}
} // namespace
