/*
 * Tests a phone's sync with a running PVApplication over a real port, together with the windows
 * around it: progress dialog, sync window, startup wizard and message bar. The phone's side blocks
 * on its socket, so it runs in std::async while the main thread turns the event loop that the
 * desktop needs to answer; turnUntilReady joins the two. Databases are built as SQLite files, sent
 * as bytes, and read back from the phone's returned copy, the desktop file or the open document's
 * connection. Users and defaults are set before start(), since the first opening and the wizard
 * depend on them.
 */
#include "AskedPhone.h"
#include "BankServers.h"
#include "EnvironmentScope.h"
#include "FKAccountPasswordDialog.h"
#include "FKApplicationWindow.h"
#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "FKDownloadMatcher.h"
#include "FKGoOnlineController.h"
#include "FKGoOnlineSheet.h"
#include "FKMessageBar.h"
#include "FKSessionController.h"
#include "FKStartupSyncWizardController.h"
#include "FKStartupSyncWizardWindow.h"
#include "FKSyncFrontEnd.h"
#include "FKSyncProgressDialog.h"
#include "FKSyncWindow.h"
#include "FKWorkInProgress.h"
#include "FKiPhoneSyncController.h"
#include "HNServer.h"
#include "OnlineAccounts.h"
#include "PortHolder.h"
#include "QtText.h"
#include "SessionFixture.h"
#include "SyncDatabaseBuilders.h"
#include "SyncIPAddress.h"
#include "ZuSqlite.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <chrono>
#include <future>
#include <random>
#include <sys/stat.h>

namespace {
using namespace std::chrono_literals;

// Both rows have the same uid, so a sync treats them as one class. The phone sends Job with
// modified 1 and the desktop holds Work with modified 0: a merge keeps Job, so the name found
// afterwards tells which side won.
constexpr const char* kJob = "INSERT INTO classes (identifier, uid, name, deleted, modified) "
                             "VALUES (1, X'0100000000000001', 'Job', 0, 1);";
constexpr const char* kWork = "INSERT INTO classes (identifier, uid, name, deleted, modified) "
                              "VALUES (1, X'0100000000000001', 'Work', 0, 0);";

// The phone's whole exchange: "merged" and the database it got back, or the failure it heard.
std::string exchange(uint16_t port, const std::string& database, std::future<void>* hold = nullptr,
                     std::promise<void>* asked = nullptr) {
    auto phone = askedPhone(port);
    if (!phone) return "never asked";
    if (asked) asked->set_value();
    // The wait ends after 20 s even if the test does not let go, so a failed test does not hang
    // here.
    if (hold) hold->wait_for(20s);
    phone->sendDatabase(database);
    // The first 10 characters are enough to tell the two replies apart: SyncFailed is complete,
    // while RecieveSyn still lacks the 11 of cedDatabase, which are read further down. Asking for
    // 21 at once would wait for bytes that a failure does not send.
    std::string reply = phone->receive(10);
    if (reply == "SyncFailed") {
        // The desktop's code and its closing word each follow an OK from the phone; joined, they
        // give for example SyncFailed|00000007|EndConnection.
        phone->send("OK");
        std::string code = phone->receive(8);
        phone->send("OK");
        return reply + "|" + code + "|" + phone->receive(13);
    }
    if (reply + phone->receive(11) != "RecieveSyncedDatabase") return "silent";
    return "merged:" + phone->receiveDatabase();
}

// Saves what the widget shows to $FENMARK_SHOTS/<name>.png, for a person to look at.
void shot(QWidget& widget, const char* name) {
    if (const char* folder = std::getenv("FENMARK_SHOTS"))
        widget.grab().save(QString("%1/%2.png").arg(folder, name));
}

QPushButton* button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Notes the text of a label each time it is painted, and whether on the GUI thread.
class PaintedTexts : public QObject {
public:
    std::vector<QString> texts;
    bool offGuiThread = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both paths return false, so the label still paints itself; the filter only watches.
        if (event->type() != QEvent::Paint) return false;
        offGuiThread |= QThread::currentThread() != qApp->thread();
        // The cast holds only for a label, so this filter may be installed on nothing else. A text
        // painted twice in a row is noted once.
        QString text = static_cast<QLabel*>(watched)->text();
        if (!text.isEmpty() && (texts.empty() || texts.back() != text)) texts.push_back(text);
        return false;
    }
};

class PVApplicationSyncTest : public SessionFixture {
protected:
    // The database the phone sends, made with plain SQL.
    std::string phoneDatabase(const std::string& sql, const std::string& name = "Ann",
                              const std::string& device = "0A1B") {
        SyncDatabaseBuilders::handheld(folder.file("phone.db"), sql, name, device);
        return ScratchFolder::readFile(folder.file("phone.db"));
    }
    // Ann's desktop database, the current user's, open in the application.
    std::string startWithAnn(const std::string& sql = kWork) {
        std::string path = SyncDatabaseBuilders::desktop(sql);
        defaults.setObject("Ann", kCurrentiPhoneUserKey);
        defaults.setObject("0A1B", kCurrentiPhoneDeviceKey);
        start();
        // The opening is awaited here, so a test may use document() as soon as this returns.
        // EXPECT stands where ASSERT would not compile, because the method returns a value.
        EXPECT_TRUE(processEventsUntil([&] { return openPath() == path; }));
        return path;
    }
    uint16_t port() const { return app->syncServer()->staticPort(); }
    // Turns the event loop while the phone runs, for at most 20 s.
    template <class Result> Result turnUntilReady(std::future<Result>& phone) {
        // 2000 slices of 10 ms make the 20 s. A slice runs the events by which the desktop serves
        // the phone; waiting on the future alone would block both sides.
        for (int slice = 0; slice < 2000 && phone.wait_for(0s) != std::future_status::ready; ++slice)
            QTest::qWait(10);
        // The phone can finish before the desktop has handled its own last events, so these get a
        // little more time.
        QTest::qWait(50);
        // get() would block on an unfinished phone, so an empty Result is returned for it: an
        // empty string, false or 0.
        return phone.wait_for(0s) == std::future_status::ready ? phone.get() : Result();
    }
    std::string sync(const std::string& database) {
        auto phone =
            std::async(std::launch::async, [port = port(), database] { return exchange(port, database); });
        return turnUntilReady(phone);
    }
    // A value of the open document's own connection.
    std::string documentValue(const std::string& sql) {
        std::string value;
        // Asks through the document's open connection and not through the file, so it reveals a
        // document that still reads a replaced file. The callback runs once for a row and
        // overwrites the value, so the first column of the last row remains; no row gives an empty
        // string.
        sqlite3_exec(
            app->document()->database().database()->rawDatabaseHandle(), sql.c_str(),
            [](void* out, int, char** columns, char**) {
                *static_cast<std::string*>(out) = columns[0] ? columns[0] : "NULL";
                return 0;
            },
            &value, nullptr);
        return value;
    }
    FKSyncFrontEnd& frontEnd() { return app->syncFrontEnd(); }
    // A value of the database the phone got back ("merged:" and its bytes).
    std::string returnedValue(const std::string& returned, const std::string& sql) {
        if (!returned.starts_with("merged:")) return "not merged: " + returned.substr(0, 40);
        return SqlFile(folder.write("returned.db", returned.substr(7))).value(sql);
    }
};

TEST_F(PVApplicationSyncTest, WithoutTheSyncWindowTheDefaultModeIsUsed) {
    defaults.setObject(2, FKSelectedSyncModeUserDefaultsKey);
    std::string path = startWithAnn();
    // Mode 2 lets the desktop win: the phone's Job is the modified row, and still Work comes back
    // to the phone and stays in the file.
    EXPECT_EQ(returnedValue(sync(phoneDatabase(kJob)), "SELECT name FROM classes"), "Work");
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Work");
}

TEST_F(PVApplicationSyncTest, TheNextSyncsModeReplacesTheDesktopFileAndTheGroupShowsTheDefaultAgain) {
    std::string path = startWithAnn();
    frontEnd().showSyncPreferenceWindow();
    FKSyncWindow* window = frontEnd().syncWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->defaultMode(), 0);
    window->findChild<QGroupBox*>("nextSync")->findChildren<QAbstractButton*>()[1]->click();
    // The choice for the next sync is the second button, mode 1, and is separate from the default,
    // which stays 0. It holds for one sync: afterwards the group is back at 0.
    EXPECT_EQ(frontEnd().chosenSyncMode(), 1);
    std::string returned = sync(phoneDatabase(kJob));
    // Puts name and flag of the rows into one string: Job0 means one row, no longer marked as
    // modified. Had the desktop's row survived beside it, the result would read like Job0,Work0.
    EXPECT_EQ(returnedValue(returned, "SELECT group_concat(name || modified) FROM classes"), "Job0");
    EXPECT_EQ(SqlFile(path).value("SELECT group_concat(name || modified) FROM classes"), "Job0");
    EXPECT_TRUE(processEventsUntil([&] { return window->nextMode() == 0; }));
    // The reopened document reads the phone's data, not the file it had open before.
    ASSERT_TRUE(processEventsUntil([&] { return app->document() != nullptr; }));
    EXPECT_EQ(documentValue("SELECT name FROM classes"), "Job");
}

TEST_F(PVApplicationSyncTest, ThePhoneHeldMidExchangeShowsTheProgressDialog) {
    std::string path = startWithAnn();
    PaintedTexts painted;
    frontEnd().progressDialog().findChild<QLabel*>()->installEventFilter(&painted);
    // Two signals between the threads: `asked` tells the test that the desktop has asked for the
    // data, `release` lets the phone send it. In between the sync stands still, so the dialog can
    // be inspected.
    std::promise<void> asked, release;
    std::future<void> askedFuture = asked.get_future(), held = release.get_future();
    std::string database = phoneDatabase(kJob);
    auto phone = std::async(std::launch::async,
                            [&, port = port()] { return exchange(port, database, &held, &asked); });
    for (int slice = 0; slice < 2000 && askedFuture.wait_for(0s) != std::future_status::ready; ++slice)
        QTest::qWait(10);
    QTest::qWait(50);
    FKSyncProgressDialog& progress = frontEnd().progressDialog();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(progress.status(), "Starting Sync...");
    shot(progress, "progress-held");
    release.set_value();
    EXPECT_EQ(turnUntilReady(phone).substr(0, 7), "merged:");
    EXPECT_TRUE(processEventsUntil([&] { return !progress.isVisible(); }));
    // Each status is drawn as it comes, while the main thread is busy with the merge.
    EXPECT_EQ(painted.texts,
              (std::vector<QString>{"Starting Sync...", "Getting data from handheld",
                                    "Comparing data with desktop", "Writing updated data to handheld"}));
    EXPECT_FALSE(painted.offGuiThread);
    EXPECT_TRUE(processEventsUntil([&] { return openPath() == path; }));
    EXPECT_EQ(documentValue("SELECT name FROM classes"), "Job");
}

// A merge under an open sheet would write beside its transaction: the phone is turned away.
TEST_F(PVApplicationSyncTest, ASyncDuringAnOpenSheetIsRefusedAndTheNextOneMerges) {
    std::string path = startWithAnn();
    std::string before = ScratchFolder::readFile(path);
    app->setOrChangePassword();
    QDialog* sheet = modal<QDialog>();
    ASSERT_NE(sheet, nullptr);
    QWidgetList windowsBefore = QApplication::topLevelWidgets();
    EXPECT_EQ(sync(phoneDatabase(kJob)), "SyncFailed|00000007|EndConnection");
    // The notice is in the main window's message bar: no window of its own stands over the sheet.
    EXPECT_TRUE(app->window().messageBar()->message("syncRefused").startsWith("A phone tried to sync"));
    EXPECT_TRUE(app->window().messageBar()->isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets(), windowsBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), sheet);
    shot(app->window(), "sync-refused-notice");
    EXPECT_FALSE(frontEnd().progressDialog().isVisible());
    EXPECT_EQ(ScratchFolder::readFile(path), before);
    sheet->done(0);
    // The application is busy until the sheet's end has been handled; a phone that comes earlier
    // would be refused again.
    ASSERT_TRUE(processEventsUntil([&] { return !app->workInProgress().busy(); }));
    EXPECT_EQ(sync(phoneDatabase(kJob)).substr(0, 7), "merged:");
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Job");
}

// A phone that stops in the middle of its file: it announces 10000 bytes, sends half and waits, until
// the desktop disconnects it (true) or five seconds pass; `hangUp` makes it hang up instead.
bool stopMidFile(uint16_t port, std::promise<void>& stopped, bool hangUp) {
    auto phone = askedPhone(port);
    if (!phone) return false;
    phone->send("FileSend");
    phone->receive(2);
    phone->send("10000");
    phone->receive(2);
    // Half of the announced 10000 bytes: the desktop goes on waiting for the other 5000.
    phone->send(std::string(5000, 'p'));
    stopped.set_value();
    if (hangUp) phone->hangUp();
    // A phone that hung up has done its part and returns true; the other one returns whether the
    // desktop closed the connection in time.
    return hangUp || phone->disconnectedByServer();
}

// A phone that hangs up, at once or in the middle of its file, ends the progress dialog at once and the
// user reads why beside their work; the next phone syncs.
TEST_F(PVApplicationSyncTest, APhoneThatHangsUpEndsTheProgressDialogWithANotice) {
    std::string path = startWithAnn();
    FKMessageBar& bar = *app->window().messageBar();
    FKSyncProgressDialog& progress = frontEnd().progressDialog();
    for (bool atOnce : {true, false}) {
        std::promise<void> stopped;
        auto phone = std::async(std::launch::async, [&, port = port()] {
            if (!atOnce) return stopMidFile(port, stopped, true);
            // This phone leaves right after connecting, before it has read the desktop's question.
            FakePhone(port).hangUp();
            return true;
        });
        EXPECT_TRUE(turnUntilReady(phone)) << atOnce;
        EXPECT_TRUE(processEventsUntil([&] { return !bar.message("syncEndedEarly").isEmpty(); })) << atOnce;
        EXPECT_FALSE(progress.isVisible()) << atOnce;
        EXPECT_TRUE(
            bar.message("syncEndedEarly").startsWith("The sync ended before the phone had sent its data"))
            << bar.message("syncEndedEarly").toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    shot(app->window(), "sync-ended-early-notice");
    EXPECT_EQ(sync(phoneDatabase(kJob)).substr(0, 7), "merged:");
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Job");
}

// A phone that stops mid-file and stays connected: Cancel ends the dialog and the exchange at once.
TEST_F(PVApplicationSyncTest, CancelEndsAStalledSync) {
    std::string path = startWithAnn();
    std::string before = ScratchFolder::readFile(path);
    std::promise<void> stopped;
    std::future<void> stoppedFuture = stopped.get_future();
    auto phone =
        std::async(std::launch::async, [&, port = port()] { return stopMidFile(port, stopped, false); });
    // Allows at most 5 s for the phone to reach its stop; Cancel then meets a sync that is truly
    // half done.
    for (int slice = 0; slice < 500 && stoppedFuture.wait_for(0s) != std::future_status::ready; ++slice)
        QTest::qWait(10);
    FKSyncProgressDialog& progress = frontEnd().progressDialog();
    ASSERT_TRUE(processEventsUntil([&] { return progress.isVisible(); }));
    QPushButton* cancel = button(progress, "Cancel");
    ASSERT_NE(cancel, nullptr);
    shot(progress, "progress-with-cancel");
    cancel->click();
    EXPECT_FALSE(progress.isVisible());
    auto cancelled = std::chrono::steady_clock::now();
    EXPECT_TRUE(turnUntilReady(phone)) << "the phone was not disconnected";
    // The phone gives up by itself after 5 s, so an end within 2 s shows that Cancel brought it
    // about.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 2s);
    // The user ended this sync and knows why, so no notice appears, unlike after a phone that hung
    // up.
    EXPECT_TRUE(app->window().messageBar()->message("syncEndedEarly").isEmpty());
    EXPECT_EQ(ScratchFolder::readFile(path), before);
    EXPECT_EQ(sync(phoneDatabase(kJob)).substr(0, 7), "merged:");
}

// The phone connects again as soon as its sync ended, once, without trying again: it is served.
TEST_F(PVApplicationSyncTest, APhoneThatReconnectsRightAfterASyncIsServed) {
    startWithAnn();
    auto phone = std::async(std::launch::async, [port = port(), database = phoneDatabase(kJob)] {
        // Counts the finished rounds. The reconnecting phone has to be asked for its database
        // again; if that fails after the third sync, the loop ends and 3 is returned, not 10.
        int served = 0;
        auto connected = askedPhone(port);
        for (int round = 0; connected && round < 10; ++round) {
            connected->sendDatabase(database);
            if (connected->receive(21) != "RecieveSyncedDatabase") break;
            connected->receiveDatabase();
            if (connected->receive(13) != "EndConnection") break;
            ++served;
            connected = std::make_unique<FakePhone>(port);
            if (!connected->askedForDatabase()) break;
        }
        return served;
    });
    EXPECT_EQ(turnUntilReady(phone), 10);
}

// Without an Avahi daemon, and with the fixed port taken by another program, the user reads how a phone
// can still reach the desktop, in the main window and not in an alert.
TEST_F(PVApplicationSyncTest, ThePortAndThePublishingThatFailAreSaidInTheWindow) {
    // No D-Bus socket exists at this path, so an Avahi daemon cannot be reached even if one runs
    // on the machine.
    EnvironmentScope noDaemon("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/fenmark-test-bus");
    // Takes its port before the start, so the application finds it in use when it wants it as its
    // fixed port.
    PortHolder otherProgram;
    start({0, otherProgram.port(), true});
    FKMessageBar& bar = *app->window().messageBar();
    ASSERT_TRUE(processEventsUntil([&] { return !bar.message("syncNotPublished").isEmpty(); }));
    EXPECT_TRUE(bar.message("syncNotPublished").startsWith("The phone will not find this desktop by name"));
    EXPECT_TRUE(bar.message("syncNotPublished").endsWith(toQString(SyncIPAddress::currentIPAddress()) + "."));
    EXPECT_TRUE(bar.message("syncPortUnavailable")
                    .contains(QString("port %1 is in use by another program").arg(otherProgram.port())));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    shot(app->window(), "sync-server-notices");
}

TEST_F(PVApplicationSyncTest, TheNewDeviceQuestionWaitsOnTheProgressDialog) {
    std::string path = startWithAnn();
    // Refused first: the check that Bob has no database must come before the allowed sync creates
    // one. His device 0B0B is still unknown to the desktop after the refusal, so the second round
    // asks again.
    for (bool allowed : {false, true}) {
        std::string database = phoneDatabase(kJob, "Bob", "0B0B");
        auto phone =
            std::async(std::launch::async, [port = port(), database] { return exchange(port, database); });
        QMessageBox* question = modal<QMessageBox>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->objectName(), "newDeviceAlert");
        EXPECT_EQ(question->parentWidget(), &frontEnd().progressDialog());
        EXPECT_EQ(question->defaultButton()->text(), "Don't Allow");
        // The phone is still waiting: the desktop keeps it on the line until the question is
        // answered.
        EXPECT_EQ(phone.wait_for(0s), std::future_status::timeout);
        for (QAbstractButton* button : question->buttons())
            if (button->text() == (allowed ? "Allow" : "Don't Allow")) button->click();
        std::string heard = turnUntilReady(phone);
        // The allowed case compares only the prefix, as the three characters after merged: are
        // taken from the answer itself. A returned SQLite file gives merged:SQL on both sides.
        EXPECT_EQ(heard.substr(0, 10), allowed ? "merged:" + heard.substr(7, 3) : "SyncFailed") << allowed;
        EXPECT_EQ(std::filesystem::exists(userPath("Bob", "0B0B")), allowed);
    }
    EXPECT_EQ(SqlFile(path).value("SELECT name FROM classes"), "Work");
}

class PVApplicationWizardTest : public PVApplicationSyncTest {
protected:
    // The base fixture is built first, so `defaults` exists here, and the key is false before a
    // test calls start().
    PVApplicationWizardTest() { defaults.setObject(false, kFKShowSyncWizardKey); }
    FKStartupSyncWizardWindow& wizard() { return *frontEnd().wizard(); }
    // Reads the file with a new object, so it tells what was really written and not what
    // `defaults` holds in memory.
    bool keyOnDisk() { return UserDefaults(defaults.path()).boolForKey(kFKShowSyncWizardKey); }
};

// Walks through the wizard once: page 2 waits for a phone with Next disabled, a failed sync stays
// there, a merged one leads to page 3, and only Finish opens the database. The key is set by the
// successful sync, before Finish.
TEST_F(PVApplicationWizardTest, TheFirstSyncEndsTheWizardAndFinishOpensTheUsersDatabase) {
    start();
    ASSERT_NE(frontEnd().wizard(), nullptr);
    EXPECT_TRUE(wizard().isVisible());
    EXPECT_EQ(app->document(), nullptr);
    EXPECT_FALSE(frontEnd().syncMenuItem()->isVisible());
    shot(wizard(), "wizard-page1");
    button(wizard(), "Next")->click();
    EXPECT_EQ(wizard().controller().page(), 2);
    EXPECT_FALSE(button(wizard(), "Next")->isEnabled());
    shot(wizard(), "wizard-page2");
    // Random bytes from the phone: still page 2, the key not set.
    std::mt19937 random(29);
    std::string junk(10000, '\0');
    for (char& byte : junk)
        byte = static_cast<char>(random());
    EXPECT_EQ(sync(junk), "SyncFailed|00000007|EndConnection");
    EXPECT_TRUE(processEventsUntil([&] { return !wizard().controller().failure().empty(); }));
    EXPECT_EQ(wizard().controller().page(), 2);
    EXPECT_FALSE(keyOnDisk());
    shot(wizard(), "wizard-page2-failed");
    EXPECT_EQ(sync(phoneDatabase(kJob)).substr(0, 7), "merged:");
    EXPECT_FALSE(frontEnd().progressDialog().isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return wizard().controller().page() == 3; }));
    EXPECT_TRUE(wizard().findChild<QLabel*>("userName")->text().contains("Ann"));
    EXPECT_TRUE(keyOnDisk());
    EXPECT_EQ(app->document(), nullptr);
    shot(wizard(), "wizard-page3");
    QPushButton* finish = button(wizard(), "Finish");
    ASSERT_NE(finish, nullptr);
    finish->click();
    EXPECT_TRUE(processEventsUntil([&] { return openPath() == userPath("Ann", "0A1B"); }));
    EXPECT_TRUE(frontEnd().syncMenuItem()->isVisible());
    EXPECT_TRUE(app->window().setPasswordAction()->isVisible());
}

TEST_F(PVApplicationWizardTest, TheSyncWindowWaitsForTheWizardAndCancelQuits) {
    start();
    frontEnd().showSyncPreferenceWindow();
    // Asking for the sync window behind the wizard makes none, so there is no choice for the next
    // sync either and chosenSyncMode() is empty.
    EXPECT_EQ(frontEnd().syncWindow(), nullptr);
    EXPECT_EQ(frontEnd().chosenSyncMode(), std::nullopt);
    QSignalSpy terminating(app.get(), &PVApplication::terminating);
    button(wizard(), "Next")->click();
    button(wizard(), "Cancel")->click();
    EXPECT_EQ(terminating.count(), 1);
    EXPECT_FALSE(keyOnDisk());
}

// The menu's way and the users menu open nothing behind the wizard, also when a user is listed.
TEST_F(PVApplicationWizardTest, NoDatabaseOpensBehindTheWizard) {
    addUsers({{"0A1B", "Ann"}});
    start();
    EXPECT_FALSE(app->window().openCloseMainWindowAction()->isEnabled());
    app->openCloseMainWindow();
    app->chooseUser("0A1B");
    // kSwitchDelay is in seconds; the wait is that pause in milliseconds and 100 more, so a switch
    // that had begun would have opened its database by now.
    QTest::qWait(FKSessionController::kSwitchDelay * 1000 + 100);
    EXPECT_EQ(app->document(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(standalonePath()));
    EXPECT_FALSE(std::filesystem::exists(userPath("Ann", "0A1B")));
    EXPECT_TRUE(wizard().isVisible());
}

// The wizard stays in front of the main window and tells where a phone can reach the desktop; without
// a phone the user starts on a new standalone database, and a phone can still sync later.
TEST_F(PVApplicationWizardTest, UseWithoutAPhoneOpensANewStandaloneDatabaseAndAPhoneCanSyncLater) {
    start();
    ASSERT_NE(wizard().windowHandle(), nullptr);
    // windowHandle() is null until the native window exists, hence the assertion before. The
    // transient parent is what tells the window system to keep the wizard above the main window.
    EXPECT_EQ(wizard().windowHandle()->transientParent(), app->window().windowHandle());
    EXPECT_TRUE(wizard().findChild<QLabel*>("address")->text().contains(QString("port %1").arg(port())));
    button(wizard(), "Next")->click();
    shot(wizard(), "wizard-page2-address");
    button(wizard(), "Back")->click();
    QPushButton* withoutPhone = button(wizard(), "Use without a phone");
    ASSERT_NE(withoutPhone, nullptr);
    withoutPhone->click();
    ASSERT_TRUE(processEventsUntil([&] { return openPath() == standalonePath(); }));
    EXPECT_FALSE(wizard().isVisible());
    EXPECT_TRUE(keyOnDisk());
    EXPECT_EQ(app->window().findChild<QTableView*>("accountsTable")->model()->rowCount(), 4);
    EXPECT_TRUE(app->window().openCloseMainWindowAction()->isEnabled());
    EXPECT_TRUE(frontEnd().syncMenuItem()->isVisible());
    EXPECT_TRUE(app->window().setPasswordAction()->isVisible());

    std::string database = phoneDatabase(kJob);
    auto phone =
        std::async(std::launch::async, [port = port(), database] { return exchange(port, database); });
    // The desktop has so far worked standalone, so Ann's phone is new to it and has to be allowed.
    // Her database is then created and opened in place of the standalone one.
    QMessageBox* question = modal<QMessageBox>();
    ASSERT_NE(question, nullptr);
    for (QAbstractButton* button : question->buttons())
        if (button->text() == "Allow") button->click();
    EXPECT_EQ(turnUntilReady(phone).substr(0, 7), "merged:");
    EXPECT_TRUE(processEventsUntil([&] { return openPath() == userPath("Ann", "0A1B"); }));
}

// Needs neither application nor network: the window is made alone and given the address as text,
// where None means that there is no address.
TEST(FKStartupSyncWizardWindow, TheWaitingPageGivesTheAddressOrSaysThereIsNone) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    FKStartupSyncWizardWindow wizard(defaults, nullptr);
    const struct {
        const char* address;
        const char* said;
    } cases[] = {{"192.168.1.20", "192.168.1.20, port 6675."}, {"None", "This desktop is on no network yet"}};
    for (const auto& c : cases) {
        wizard.showAddress(c.address, 6675);
        EXPECT_TRUE(wizard.findChild<QLabel*>("address")->text().contains(c.said)) << c.address;
    }
}

TEST_F(PVApplicationSyncTest, TheSyncWindowShowsTheAddressAndTheDefaultMode) {
    defaults.setObject(1, FKSelectedSyncModeUserDefaultsKey);
    startWithAnn();
    frontEnd().showSyncPreferenceWindow();
    FKSyncWindow* window = frontEnd().syncWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->findChild<QLabel*>("ipAddress")->text().startsWith("Desktop IP Address - "));
    EXPECT_EQ(window->defaultMode(), 1);
    EXPECT_EQ(window->nextMode(), 1);
    // The third button is mode 2. It is stored with the click, and closing the window afterwards
    // leaves it as it is.
    window->findChild<QGroupBox*>("defaultMode")->findChildren<QAbstractButton*>()[2]->click();
    EXPECT_EQ(defaults.integerForKey(FKSelectedSyncModeUserDefaultsKey), 2);
    shot(*window, "sync-window");
    window->close();
    EXPECT_EQ(defaults.integerForKey(FKSelectedSyncModeUserDefaultsKey), 2);
}
} // namespace

// The run files its statement between the bank's answer and its summary: the phone is turned away.
TEST_F(PVApplicationSyncTest, APhoneSyncDuringAGoOnlineRunIsRefusedAndTheRunEndsNormally) {
    // One debit of 5.00 is on the statement. The delay of 3 keeps the bank's answer back long
    // enough for the phone to come in the middle of the run.
    BankServers servers({.statement = OfxFixtures::bankStatement(
                             "<BANKTRANLIST><DTSTART>20090101<DTEND>20090307<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>"
                             "20090301<TRNAMT>-5.00<FITID>P1<NAME>Shop</STMTTRN></BANKTRANLIST>"),
                         .statementDelay = 3});
    // Ann's database with its default records and an online account.
    std::string path = userPath("Ann", "0A1B");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The block ends before the application starts, so this object is gone when the
        // application opens the same path. The calls after it name no database and work on the one
        // just made.
        FKDocumentDatabase made(path);
        OnlineAccounts::storeBankList(servers.bank().url("/ofx"));
        OnlineAccounts::makeOnline("Online", "12345", 102);
    }
    addUsers({{"0A1B", "Ann"}});
    defaults.setObject("Ann", kCurrentiPhoneUserKey);
    defaults.setObject("0A1B", kCurrentiPhoneDeviceKey);
    start();
    ASSERT_TRUE(processEventsUntil([&] { return openPath() == path; }));
    auto account = FKDAccount::findFirstByName("Online");
    FKDesktopDocument& document = *app->document();
    document.goOnlineAll();
    auto* password = modal<FKAccountPasswordDialog>();
    ASSERT_NE(password, nullptr);
    password->passwordField()->setText("secret");
    password->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // One STMTRQ at the bank means that the run has sent its request and waits for the delayed
    // answer; only now does the phone's sync fall inside the run.
    ASSERT_TRUE(processEventsUntil([&] { return BankServers::count(servers.bank(), "<STMTRQ>") == 1; }));
    EXPECT_EQ(sync(phoneDatabase(kJob)), "SyncFailed|00000007|EndConnection");
    FKGoOnlineController& run = document.goOnlineSheet().controller();
    // The refusal must leave the run undisturbed: it ends by itself without failures, with the one
    // transaction of the statement both in its result and filed under the account.
    ASSERT_TRUE(processEventsUntil([&] { return !run.online(); }));
    EXPECT_TRUE(run.failures().empty());
    ASSERT_EQ(run.downloadResults().size(), 1u);
    EXPECT_EQ(run.downloadResults()[0].downloaded(), 1);
    EXPECT_TRUE(document.goOnlineSheet().multipleSummary().isVisible());
    EXPECT_EQ(FKDownloadMatcher::downloadedTransactions(*account).size(), 1u);
}
