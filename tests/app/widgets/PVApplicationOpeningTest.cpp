/*
 * Tests what PVApplication does at its start with the database file it finds: it opens the file,
 * turns it down with an alert, or stops at a lock. A test puts its files into the data folder,
 * calls start(), and then looks at the modal alert, at document() and at what is left on the disk.
 * The files must be there before start(), because the opening under test runs inside it.
 * writeVersion builds the files of a chosen schema version, for the parameterized cases as well as
 * for the tests of Reset and Quit.
 */
#include "SessionFixture.h"

#include "FKDMigrationHandler.h"
#include "FKDTransactionType.h"
#include "LockHolderProcess.h"
#include "ZuSqlite.h"

#include <QPushButton>
#include <QSignalSpy>

#include <fstream>

namespace {
using PVApplicationOpeningTest = SessionFixture;

// A file of schema `version`: a real migration up to 18 or 19, else only its version number.
void writeVersion(const std::string& path, int version) {
    auto database = ZuSqlite::create(path);
    // migrateTo() and migrate() take no database, so the new file is made the default for them and
    // cleared again at the end, before the application starts.
    ZuSqlite::setDefaultDatabase(database);
    if (version == FKDMigrationHandler::kOldestMigratableVersion) {
        ASSERT_TRUE(FKDMigrationHandler::migrateTo(version));
    } else if (version > FKDMigrationHandler::kCurrentVersion) {
        // A file of a newer program has complete tables and only its number is too high, so the
        // migration runs first and 20, say, is then written over its version.
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        database->setSchemaVersion(version);
    } else {
        database->execute("CREATE TABLE schema_info (version integer)");
        database->setSchemaVersion(version);
    }
    ZuSqlite::setDefaultDatabase(nullptr);
}

enum class Outcome { Open, Incompatible, Fatal };

struct FileCase {
    const char* what;
    std::function<void(const std::string&)> make;
    Outcome outcome;
};

class PVApplicationFiles : public SessionFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PVApplicationFiles, EachKindOfFileOpensOrAlerts) {
    const FileCase& c = GetParam();
    std::filesystem::create_directories(dataFolder());
    c.make(standalonePath());
    PVApplication& application = start();
    // Read without turning the event loop: the alert must already be up when start() returns, and
    // the cast gives null when there is none.
    QMessageBox* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    switch (c.outcome) {
    case Outcome::Open:
        EXPECT_EQ(openPath(), standalonePath()) << c.what;
        EXPECT_EQ(alert, nullptr) << c.what;
        break;
    case Outcome::Incompatible:
    case Outcome::Fatal:
        EXPECT_EQ(application.document(), nullptr) << c.what;
        ASSERT_NE(alert, nullptr) << c.what;
        EXPECT_EQ(alert->objectName(), c.outcome == Outcome::Fatal ? "fatalAlert" : "incompatibleAlert")
            << c.what;
        EXPECT_FALSE(std::filesystem::exists(standalonePath() + ".lock")) << c.what;
        alert->done(0);
    }
}

// The versions stand on both sides of the accepted range: 18 opens, 17 and 20 do not. A missing
// file and one of 0 bytes count as a new database, while 4096 times 'x' has no SQLite header and
// must end in the fatal alert.
INSTANTIATE_TEST_SUITE_P(
    Cases, PVApplicationFiles,
    ::testing::Values(
        FileCase{"no file", [](const std::string&) {}, Outcome::Open},
        FileCase{"0 bytes", [](const std::string& path) { std::ofstream{path}; }, Outcome::Open},
        FileCase{"version 18", [](const std::string& path) { writeVersion(path, 18); }, Outcome::Open},
        FileCase{"version 17", [](const std::string& path) { writeVersion(path, 17); },
                 Outcome::Incompatible},
        FileCase{"version 20", [](const std::string& path) { writeVersion(path, 20); },
                 Outcome::Incompatible},
        FileCase{"junk", [](const std::string& path) { std::ofstream{path} << std::string(4096, 'x'); },
                 Outcome::Fatal}));

QPushButton* button(QMessageBox& box, const QString& title) {
    for (QAbstractButton* candidate : box.buttons())
        if (candidate->text() == title) return qobject_cast<QPushButton*>(candidate);
    return nullptr;
}

// An older Ann_17 stays as it was; the file goes beside it and a new database starts with one prompt.
TEST_F(PVApplicationOpeningTest, ResetMovesTheOldFileAsideWithoutOverwritingAndStartsANewOne) {
    addUsers({{"0A1B", "Ann"}});
    std::string path = userPath("Ann", "0A1B");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeVersion(path, 17);
    std::string older = dataFolder() + "/Ann(0A1B)/Ann_17.fkdatabase";
    std::ofstream(older) << "older";
    PVApplication& application = start();
    QMessageBox* alert = modal();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "The existing Fenmark database is in an incompatible format.");
    // Quit is the default, so a hasty Enter does not move the file.
    EXPECT_EQ(alert->defaultButton(), button(*alert, "Quit"));
    button(*alert, "Reset")->click();
    ASSERT_TRUE(processEventsUntil([&] { return application.document() != nullptr; }));
    EXPECT_EQ(openPath(), path);
    EXPECT_EQ(application.document()->database().transactionTypes().size(), 7u);
    EXPECT_EQ(ScratchFolder::readFile(older), "older");
    // The moved file would be Ann_17, but that name is taken, so it becomes Ann_17_2.
    EXPECT_TRUE(std::filesystem::exists(dataFolder() + "/Ann(0A1B)/Ann_17_2.fkdatabase"));
}

TEST_F(PVApplicationOpeningTest, QuitLeavesTheIncompatibleFileAsItWas) {
    std::filesystem::create_directories(dataFolder());
    writeVersion(standalonePath(), 17);
    std::string before = ScratchFolder::readFile(standalonePath());
    PVApplication& application = start();
    QSignalSpy terminating(&application, &PVApplication::terminating);
    QMessageBox* alert = modal();
    ASSERT_NE(alert, nullptr);
    button(*alert, "Quit")->click();
    ASSERT_TRUE(processEventsUntil([&] { return terminating.count() == 1; }));
    EXPECT_EQ(ScratchFolder::readFile(standalonePath()), before);
    EXPECT_EQ(application.document(), nullptr);
}

TEST_F(PVApplicationOpeningTest, ALockThatAnotherProgramHoldsOpensNoDocument) {
    std::filesystem::create_directories(dataFolder());
    // The holder is made before start() and lives to the end of the test, so the lock is held
    // during the start and the checks.
    LockHolderProcess holder(standalonePath() + ".lock");
    PVApplication& application = start();
    QMessageBox* alert = modal();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QString::fromStdString("The database at '" + standalonePath() +
                                                    "' is in use by another program."));
    EXPECT_EQ(application.document(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(standalonePath() + ".lock"));
    alert->done(0);
}

TEST_F(PVApplicationOpeningTest, AStaleLockIsBrokenAtOnce) {
    std::filesystem::create_directories(dataFolder());
    // The lock file exists but no process holds it, which is the whole difference from the test
    // above.
    std::ofstream(standalonePath() + ".lock") << "";
    start();
    EXPECT_EQ(openPath(), standalonePath());
}
} // namespace
