/*
 * Runs the SQLite connection class against real files in a scratch folder, covering opening and
 * creating, read-only use, schema versions, file checks, shared connections, per-entity registries
 * and connection numbers. The tests take a path from the fixture's folder, open a connection on
 * it, run SQL through execute and read the result back through a statement or an accessor.
 * Expected failures arrive as exceptions, and reason() or resultCode() tells which one it was. The
 * default and sync connections sit behind static functions, so they would carry over from test to
 * test if the fixture did not clear them.
 */
#include "ZuSqlite.h"
#include "InternalInconsistencyException.h"
#include "ScratchFolder.h"
#include "ZuBase.h"
#include "ZuException.h"
#include "ZuSqliteStatement.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {
namespace fs = std::filesystem;

class Held : public ZuBase {};

std::string pragma(ZuSqlite& db, const std::string& name) {
    return db.createStatement("PRAGMA " + name)->execute().at(0).at(0);
}

class ZuSqliteTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the scratch folder still exists while the shared
    // connections are let go.
    void TearDown() override {
        ZuSqlite::setDefaultDatabase(nullptr);
        ZuSqlite::setSyncDatabase(nullptr);
    }
    ScratchFolder folder;
};

TEST_F(ZuSqliteTest, OpeningAMissingFileCreatesAPrivateEmptyDatabase) {
    std::string path = folder.file("new.fkdatabase");
    {
        // The inner scope closes this connection, so the second create below meets a file that
        // nobody holds open.
        auto db = ZuSqlite::create(path);
        EXPECT_TRUE(db->newDatabase());
        EXPECT_EQ(db->path(), path);
        // SQLite writes its header only with the first change, so a database that was merely
        // opened has no bytes yet.
        EXPECT_EQ(fs::file_size(path), 0u);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    // The file is still empty here, so being new depends on whether this call made the file, not
    // on what it contains.
    EXPECT_FALSE(ZuSqlite::create(path)->newDatabase());
}

TEST_F(ZuSqliteTest, OpeningOnlyAnExistingFileCreatesNothing) {
    std::string path = folder.file("missing.fkdatabase");
    // SQLite can leave a new file behind when it opens a missing path, hence the check on the
    // folder after the throw.
    EXPECT_THROW(ZuSqlite::open(path), ZuException);
    EXPECT_FALSE(fs::exists(path));
    ZuSqlite::create(path)->execute("CREATE TABLE t (a)");
    auto db = ZuSqlite::open(path);
    EXPECT_FALSE(db->newDatabase());
    EXPECT_EQ(pragma(*db, "journal_mode"), "delete");
}

// Root may write any file, so the permission bits themselves decide; the write must fail either way.
TEST_F(ZuSqliteTest, AFileWithoutWritePermissionOpensReadOnly) {
    std::string path = folder.file("kept.fkdatabase");
    ZuSqlite::create(path)->execute("CREATE TABLE t (a)");
    // Shows that the file was writable before, so the read-only state below can only come from the
    // changed permissions.
    EXPECT_FALSE(ZuSqlite::open(path)->readOnly());
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Both ways of opening must fall back to reading; create must neither raise nor replace the
    // file.
    const std::function<std::shared_ptr<ZuSqlite>()> openers[] = {[&] { return ZuSqlite::open(path); },
                                                                  [&] { return ZuSqlite::create(path); }};
    for (const auto& opener : openers) {
        auto db = opener();
        EXPECT_TRUE(db->readOnly());
        EXPECT_EQ(db->createStatement("SELECT count(*) FROM t")->executeSingleIntegerResult(), 0);
        try {
            // If the write went through, no exception would come and the try block would end
            // quietly, so the next line records the failure itself.
            db->execute("INSERT INTO t VALUES (1)");
            ADD_FAILURE() << "written";
        } catch (const ZuException& e) {
            EXPECT_EQ(e.resultCode(), SQLITE_READONLY);
        }
    }
}

TEST_F(ZuSqliteTest, AnOpenThatFailsRaises) {
    try {
        // SQLite creates a missing file but not a missing folder, so even create has to fail here.
        ZuSqlite::create(folder.file("no-such-folder/x.fkdatabase"));
        ADD_FAILURE() << "opened";
    } catch (const ZuException& e) {
        EXPECT_EQ(e.reason(), "unable to open database file");
    }
}

TEST_F(ZuSqliteTest, ConnectionsUseTheDeleteJournalAndABusyTimeout) {
    std::string path = folder.file("wal.fkdatabase");
    {
        auto db = ZuSqlite::create(path);
        // WAL mode is stored in the file and would be taken up by the next connection. The scope
        // closes this one first, because SQLite cannot leave WAL while another connection is open.
        db->execute("PRAGMA journal_mode=WAL");
        db->execute("CREATE TABLE t (a)");
    }
    auto db = ZuSqlite::create(path);
    EXPECT_EQ(pragma(*db, "journal_mode"), "delete");
    // The busy timeout belongs to a connection, not to the file, and is in milliseconds: 5000 is
    // five seconds.
    EXPECT_EQ(pragma(*db, "busy_timeout"), "5000");
}

TEST_F(ZuSqliteTest, AFileThatIsNoDatabaseOpensAndFailsAtItsFirstStatement) {
    // This stands outside the try block, so an exception from opening fails the test; only the
    // statement may raise.
    auto db =
        ZuSqlite::create(folder.write("notes.txt", "just some text, long enough to fill a header......"));
    try {
        db->execute("SELECT name FROM sqlite_master");
        ADD_FAILURE() << "read";
    } catch (const ZuException& e) {
        EXPECT_EQ(e.reason(), "file is not a database");
    }
}

// Version 0 covers both a missing table and a table without rows. A table of another shape, or a
// file that cannot be read as a database, must raise, or it would pass for a fresh database.
TEST_F(ZuSqliteTest, SchemaVersionIsZeroOnlyWithoutATableOrRow) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        std::optional<int> version; // none: raises
    };
    const Case cases[] = {
        {"no schema_info", {}, 0},
        {"empty schema_info", {"CREATE TABLE schema_info (version integer)"}, 0},
        {"one row",
         {"CREATE TABLE schema_info (version integer)", "INSERT INTO schema_info (version) VALUES (18)"},
         18},
        {"schema_info without a version column", {"CREATE TABLE schema_info (v integer)"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name goes into the file name, so no case sees the tables of another.
        std::string path = folder.file(std::string(c.name) + ".fkdatabase");
        auto db = ZuSqlite::create(path);
        for (const auto& sql : c.setup)
            db->execute(sql);
        if (c.version)
            EXPECT_EQ(db->schemaVersion(), *c.version);
        else
            EXPECT_THROW(db->schemaVersion(), ZuException);
    }
    EXPECT_THROW(ZuSqlite::create(folder.write("text", std::string(200, 'x')))->schemaVersion(), ZuException);
}

TEST_F(ZuSqliteTest, SetSchemaVersionLeavesExactlyOneRow) {
    auto db = ZuSqlite::create(folder.file("v.fkdatabase"));
    db->execute("CREATE TABLE schema_info (version integer)");
    // Starts with two rows, since merely updating them would leave two and merely inserting would
    // leave three.
    db->execute("INSERT INTO schema_info (version) VALUES (1), (2)");
    db->setSchemaVersion(19);
    EXPECT_EQ(db->createStatement("SELECT count(*) FROM schema_info")->executeSingleIntegerResult(), 1);
    EXPECT_EQ(db->schemaVersion(), 19);
    db->execute("DROP TABLE schema_info");
    // With the table gone the setter must raise; it does not create the table.
    EXPECT_THROW(db->setSchemaVersion(19), ZuException);
}

TEST_F(ZuSqliteTest, IsValidDatabaseAcceptsOnlyExistingSQLiteFilesAndCreatesNothing) {
    struct Case {
        const char* name;
        // Runs inside the loop, so each file is made just before it is checked and under the trace
        // of its own case.
        std::function<std::string()> makeFile; // answers the path
        bool valid;
    };
    const Case cases[] = {
        {"missing file", [&] { return folder.file("missing"); }, false},
        {"zero-length file", [&] { return folder.write("empty", ""); }, false},
        {"text file", [&] { return folder.write("text", std::string(4096, 't')); }, false},
        {"folder", [&] { return folder.file(""); }, false},
        {"database without tables",
         [&] {
             // Setting user_version makes SQLite write its first page. Without it the file would
             // stay at zero length, which counts as invalid.
             ZuSqlite::create(folder.file("bare"))->execute("PRAGMA user_version = 1");
             return folder.file("bare");
         },
         true},
        {"database with a table",
         [&] {
             ZuSqlite::create(folder.file("full"))->execute("CREATE TABLE t (a)");
             return folder.file("full");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.makeFile();
        bool existed = fs::exists(path);
        // Takes the size of regular files only, because file_size reports an error for a missing
        // path and has no portable meaning for a folder.
        auto sizeBefore = existed && fs::is_regular_file(path) ? fs::file_size(path) : 0;
        EXPECT_EQ(ZuSqlite::isValidDatabase(path), c.valid);
        EXPECT_EQ(fs::exists(path), existed);
        if (existed && fs::is_regular_file(path)) {
            EXPECT_EQ(fs::file_size(path), sizeBefore);
        }
    }
}

TEST_F(ZuSqliteTest, OnlyTheCreatingThreadGetsTheSharedConnections) {
    std::string error;
    bool answeredNothing = false;
    // The join comes before the result is read, and it keeps the captured locals alive for as long
    // as the thread runs.
    std::thread([&] { answeredNothing = ZuSqlite::defaultDatabase() == nullptr; }).join();
    EXPECT_TRUE(answeredNothing) << "none set answers nothing on any thread";

    auto db = ZuSqlite::create(folder.file("shared.fkdatabase"));
    ZuSqlite::setDefaultDatabase(db);
    ZuSqlite::setSyncDatabase(db);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), db);
    EXPECT_EQ(ZuSqlite::syncDatabase(), db);
    for (auto getter : {&ZuSqlite::defaultDatabase, &ZuSqlite::syncDatabase}) {
        std::thread([&] {
            // The exception must be caught within the thread, as one that leaves a thread function
            // ends the whole program.
            try {
                getter();
            } catch (const InternalInconsistencyException& e) {
                error = e.reason();
            }
        }).join();
        EXPECT_EQ(error, "Only the creating thread can access the database");
        // Without this the second getter could pass on the message left by the first.
        error.clear();
    }
}

TEST_F(ZuSqliteTest, RegistriesArePerEntityAndMadeOnce) {
    auto db = ZuSqlite::create(folder.file("r.fkdatabase"));
    // Compares addresses, not contents: two empty registries might look equal, but callers must
    // share the very same object.
    EXPECT_EQ(&db->existingObjectsForEntity("Account"), &db->existingObjectsForEntity("Account"));
    EXPECT_NE(&db->existingObjectsForEntity("Account"), &db->existingObjectsForEntity("Category"));
    EXPECT_EQ(&db->newObjectsForEntity("Account"), &db->newObjectsForEntity("Account"));
    EXPECT_EQ(&db->notificationCenterForEntity("Account"), &db->notificationCenterForEntity("Account"));
    EXPECT_NE(&db->notificationCenterForEntity("Account"), &db->notificationCenterForEntity("Category"));
    EXPECT_NE(&db->notificationCenterForEntity("Account"), &NotificationCenter::defaultCenter());
    EXPECT_EQ(MakeKeyForIdentifier(42), MakeKeyForIdentifier(42));
}

TEST_F(ZuSqliteTest, LastInsertRowIdIsTheNewRowsIdentifier) {
    auto db = ZuSqlite::create(folder.file("ids.fkdatabase"));
    db->execute("CREATE TABLE t (identifier integer PRIMARY KEY, a)");
    // The identifier lies above 4294967295, so a result cut to 32 bits would show.
    db->execute("INSERT INTO t (identifier, a) VALUES (5000000000, 1)");
    EXPECT_EQ(db->lastInsertRowId(), 5000000000);
    // Without a given identifier SQLite takes the largest one in the table plus one, here
    // 5000000001.
    db->execute("INSERT INTO t (a) VALUES (2)");
    EXPECT_EQ(db->lastInsertRowId(), 5000000001);
}
} // namespace

// Records name their connection by number: a closed connection's number finds nothing, and no later
// connection takes it, whatever address the new one gets.
TEST_F(ZuSqliteTest, AConnectionNumberNamesThatConnectionOnly) {
    auto first = ZuSqlite::create(folder.file("a.fkdatabase"));
    // Opens the same file again, so a number has to stand for a connection and not for a path.
    auto second = ZuSqlite::openForReading(folder.file("a.fkdatabase"));
    uint32_t closed = first->number();
    EXPECT_NE(closed, 0u);
    EXPECT_NE(second->number(), closed);
    EXPECT_EQ(ZuSqlite::withNumber(closed), first);
    EXPECT_EQ(ZuSqlite::withNumber(second->number()), second);
    EXPECT_EQ(ZuSqlite::withNumber(0), nullptr);
    // Drops the test's last reference. The lookup by number must not keep the connection alive, or
    // it would still find it.
    first.reset();
    EXPECT_EQ(ZuSqlite::withNumber(closed), nullptr);
    auto later = ZuSqlite::open(folder.file("a.fkdatabase"));
    EXPECT_NE(later->number(), closed);
    EXPECT_EQ(ZuSqlite::withNumber(closed), nullptr);
}

// Each entity has a map of its own, found again by name from a name of another string, before and
// after the connection has kept more names than it looks up by comparing; closing forgets them all.
TEST_F(ZuSqliteTest, EachEntityNameFindsItsOwnMapOfRecords) {
    auto db = ZuSqlite::create(folder.file("a.fkdatabase"));
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("Entity" + std::to_string(i));
    // Keeps the addresses while further entities are added, so a map that moved as the collection
    // grew would be noticed below.
    std::vector<ZuSqlite::ObjectMap*> maps;
    for (const auto& name : names) {
        maps.push_back(&db->existingObjectsForEntity(name));
        // Puts a record in each map, so that finding the map empty after closing proves something.
        maps.back()->insert(1, std::make_shared<Held>());
    }
    for (size_t i = 0; i < names.size(); ++i) {
        std::string again = names[i]; // another string, at another address
        EXPECT_EQ(&db->existingObjectsForEntity(again), maps[i]) << again;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(maps[i], maps[j]);
    }
    // The pointers in maps are not used from here on; the next line asks for the map afresh by
    // name.
    db->closeLeavingRecords();
    EXPECT_TRUE(db->existingObjectsForEntity(names[0]).empty());
}
