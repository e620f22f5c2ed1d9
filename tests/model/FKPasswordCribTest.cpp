/*
 * Checks how a password is tested without being stored: a known text is encrypted with a Blowfish
 * context made from the password, and the result, the crib, is kept in the settings. A password is
 * right if it produces the same crib again. Some tests need only this calculation; the others use
 * a migrated scratch database to set, change and remove passwords. The rest read the crib of a
 * second database file, which must leave both that file and the default database as they were.
 */
#include "FKPasswordCrib.h"

#include "FKDMigrationHandler.h"
#include "FKDSetting.h"
#include "ScratchDatabase.h"
#include "SqlFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {
using Data = FKPasswordCrib::Data;

TEST(FKPasswordCribTest, CribIsTheTextEncryptedWithoutPadding) {
    FKBlowfishContext context("Secret");
    Data crib = FKPasswordCrib::cribForContext(context);
    // Blowfish works in blocks of 8 bytes, so 40 bytes are five whole blocks. Standard padding
    // would add a sixth block and make 48.
    ASSERT_EQ(crib.size(), 40u);
    EXPECT_EQ(context.decrypt(crib), Data(kPasswordCrib.begin(), kPasswordCrib.end()));
}

TEST(FKPasswordCribTest, PasswordRules) {
    const Data crib = FKPasswordCrib::cribForContext(FKBlowfishContext("Secret"));
    struct Case {
        std::optional<Data> crib;
        std::string password;
        bool right;
    };
    // A password fits only if the whole crib matches. The last case drops one block of 8 bytes:
    // the remaining 32 are still whole blocks from the right password, yet they are refused.
    const Case cases[] = {
        {std::nullopt, "", true},
        {std::nullopt, "Secret", false},
        {crib, "Secret", true},
        {crib, "secret", false},
        {crib, "Secret2", false},
        {crib, "", false},
        {Data(crib.begin(), crib.end() - 8), "Secret", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKPasswordCrib::checkPasswordAgainstCrib(c.password, c.crib), c.right)
            << "'" << c.password << "' crib " << (c.crib ? c.crib->size() : 0);
}
} // namespace

namespace {
// Adds the migrated settings table that setPassword and hasPassword work on; the tests above
// calculate cribs in memory and do without it.
class FKPasswordCribStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    // Another program's file with a settings table of its own, closed in the journal mode given.
    std::string foreignFile(const std::string& name, const std::string& journalMode) {
        std::string path = _scratch.file(name);
        SqlFile file(path);
        // SQLite records WAL mode in the file itself, so it is still in force when the file is
        // opened again.
        file.exec("PRAGMA journal_mode=" + journalMode);
        file.exec("CREATE TABLE settings (name text, value blob); INSERT INTO settings VALUES ('a', 'b')");
        return path;
    }
    static std::string contents(const std::string& path) {
        // Binary mode keeps line-end translation out, so two results are equal only if the file's
        // bytes are.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScratchDatabase _scratch;
};

TEST_F(FKPasswordCribStorageTest, SettingAPasswordStoresOnlyItsCrib) {
    EXPECT_FALSE(FKPasswordCrib::hasPassword());
    FKPasswordCrib::Context context = FKPasswordCrib::setPassword("Secret");
    ASSERT_NE(context, nullptr);
    std::optional<Data> crib = FKDSetting::valueForName("PasswordCribName");
    ASSERT_TRUE(crib);
    // The crib depends on nothing but the password's context, with no random part, so it can be
    // computed again from the returned context and compared.
    EXPECT_EQ(*crib, FKPasswordCrib::cribForContext(*context));
    EXPECT_EQ(std::search(crib->begin(), crib->end(), std::begin("Secret"), std::end("Secret") - 1),
              crib->end());
    EXPECT_TRUE(FKPasswordCrib::hasPassword());

    FKPasswordCrib::Context checked;
    EXPECT_TRUE(FKPasswordCrib::checkPassword("Secret", &checked));
    EXPECT_NE(checked, nullptr);
    // The context tells nothing about whether the password was right, since a wrong one gets its
    // context too. Callers must go by the returned bool.
    EXPECT_FALSE(FKPasswordCrib::checkPassword("SECRET", &checked));
    EXPECT_NE(checked, nullptr) << "a wrong password still has its context";
    EXPECT_FALSE(FKPasswordCrib::checkPassword("", &checked));
    EXPECT_EQ(checked, nullptr);

    // An empty password removes the protection: the settings row is deleted, not blanked, so the
    // count falls to 0 and no context is returned.
    EXPECT_EQ(FKPasswordCrib::setPassword(""), nullptr);
    EXPECT_FALSE(FKPasswordCrib::hasPassword());
    EXPECT_EQ(FKDSetting::count(), 0);
    EXPECT_TRUE(FKPasswordCrib::checkPassword("", &checked));
    EXPECT_EQ(checked, nullptr);
}

TEST(FKPasswordCribRulesTest, ANewPasswordNeedsTwoDifferentCharacters) {
    // Characters are compared, not bytes: "éé" is four bytes with two different values, but one
    // character repeated, and fails. The last case is a single four-byte UTF-8 character and still
    // passes, which fits a comparison of UTF-16 units, where such a character takes two different
    // ones.
    const std::pair<const char*, bool> cases[] = {
        {"", true},    {"a", false},  {"aa", false}, {"aaaa", false}, {"ab", true},
        {"aab", true}, {"éé", false}, {"éa", true},  {"€", false},    {"\xF0\x9F\x94\x91", true},
    };
    for (const auto& [password, valid] : cases)
        EXPECT_EQ(FKPasswordCrib::validateNewPassword(password), valid) << password;
}

TEST_F(FKPasswordCribStorageTest, ChangingChecksTheOldPasswordTheConfirmationAndTheRule) {
    using Change = FKPasswordCrib::Change;
    FKPasswordCrib::Context context;
    // Without a crib the empty old password is the right one, so a first password is set through
    // the same call as a later change.
    EXPECT_EQ(FKPasswordCrib::changePassword("", "first", "first", &context), Change::Done);
    ASSERT_NE(context, nullptr);

    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        Change result;
        const char* alert;
    };
    // Each row breaks just one rule, so its result can come from no other check: two wrong old
    // passwords, one of them differing only in case, then a confirmation that differs, then a
    // repeated character that was confirmed correctly.
    const Case refusals[] = {
        {"", "second", "second", Change::WrongOldPassword,
         "Your old password is incorrect. Passwords are case-sensitive."},
        {"First", "second", "second", Change::WrongOldPassword,
         "Your old password is incorrect. Passwords are case-sensitive."},
        {"first", "second", "Second", Change::ConfirmationDiffers,
         "Your new password doesn't match the confirm password."},
        {"first", "xx", "xx", Change::InvalidNewPassword,
         "Passwords must be at least 2 characters and have at least two unique characters."},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(FKPasswordCrib::changePassword(c.oldPassword, c.newPassword, c.confirmation, &context),
                  c.result);
        EXPECT_EQ(FKPasswordCrib::refusalText(c.result), c.alert);
        // Asked after each refusal, so a change that stored its crib before finishing the checks
        // would show at once.
        EXPECT_TRUE(FKPasswordCrib::checkPassword("first")) << "nothing is stored";
    }

    EXPECT_EQ(FKPasswordCrib::changePassword("first", "second", "second", &context), Change::Done);
    EXPECT_TRUE(FKPasswordCrib::checkPassword("second"));
    // An empty new password passes the rule for new passwords and takes the crib away, which also
    // clears the caller's context.
    EXPECT_EQ(FKPasswordCrib::changePassword("second", "", "", &context), Change::Done);
    EXPECT_EQ(context, nullptr);
    EXPECT_FALSE(FKPasswordCrib::hasPassword());
}

TEST_F(FKPasswordCribStorageTest, AnotherDatabasesCribIsReadWithoutDisturbingTheOpenOne) {
    using Status = FKPasswordCrib::OtherCrib::Status;
    const std::string other = _scratch.file("other.fkdatabase");
    {
        // migrate and setPassword take no database and work on the default one, so the default is
        // switched for the call and then set back.
        ZuSqlite::setDefaultDatabase(ZuSqlite::create(other));
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        ZuSqlite::setDefaultDatabase(_scratch.database());
    }
    // The other file has its tables by now but no password yet, which is a status of its own and
    // not a failure to read.
    EXPECT_EQ(FKPasswordCrib::passwordCribAtPath(other).status, Status::NoCrib);
    {
        ZuSqlite::setDefaultDatabase(ZuSqlite::create(other));
        FKPasswordCrib::setPassword("Elsewhere");
        ZuSqlite::setDefaultDatabase(_scratch.database());
    }
    FKPasswordCrib::OtherCrib read = FKPasswordCrib::passwordCribAtPath(other);
    EXPECT_EQ(read.status, Status::Crib);
    EXPECT_TRUE(FKPasswordCrib::checkPasswordAgainstCrib("Elsewhere", read.crib));
    EXPECT_EQ(ZuSqlite::defaultDatabase(), _scratch.database());
    // hasPassword asks the default database, which never got a password; only the other file holds
    // a crib.
    EXPECT_FALSE(FKPasswordCrib::hasPassword());

    EXPECT_EQ(FKPasswordCrib::passwordCribAtPath(_scratch.file("missing.fkdatabase")).status, Status::NoCrib);
    // SQLite normally creates a missing file when opening it, so looking for a crib must not leave
    // a new database behind.
    EXPECT_FALSE(std::filesystem::exists(_scratch.file("missing.fkdatabase")));
    const std::string garbage = _scratch.file("garbage.fkdatabase");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(garbage) << "this is no database, only text that is long enough to be a header";
    EXPECT_EQ(FKPasswordCrib::passwordCribAtPath(garbage).status, Status::Unreadable);
    const std::string empty = _scratch.file("empty.fkdatabase");
    // The braces matter: with parentheses this statement would declare a stream named empty
    // instead of creating the file.
    std::ofstream{empty};
    EXPECT_EQ(FKPasswordCrib::passwordCribAtPath(empty).status, Status::NoCrib)
        << "an empty file opens as a new database";
    EXPECT_EQ(ZuSqlite::defaultDatabase(), _scratch.database());
}

// Another program's SQLite file, in either journal mode, and one of ours with a crib: the check reads
// them and leaves every byte as it was (changing the journal mode alone rewrites a file's header).
TEST_F(FKPasswordCribStorageTest, ReadingAnotherFilesCribWritesNothingIntoIt) {
    const std::string ours = _scratch.file("ours.fkdatabase");
    ZuSqlite::setDefaultDatabase(ZuSqlite::create(ours));
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    FKPasswordCrib::setPassword("Elsewhere");
    ZuSqlite::setDefaultDatabase(_scratch.database());
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"foreign, WAL", foreignFile("wal.sqlite", "WAL")},
        {"foreign, rollback journal", foreignFile("delete.sqlite", "DELETE")},
        {"ours with a crib", ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken after the file was set up and just before the read, so a difference can come only
        // from passwordCribAtPath.
        std::string before = contents(c.path);
        FKPasswordCrib::passwordCribAtPath(c.path);
        EXPECT_EQ(contents(c.path), before);
        EXPECT_EQ(ZuSqlite::defaultDatabase(), _scratch.database());
    }
}

TEST(FKPasswordCribRulesTest, AnUnreadableCribAdmitsNoPassword) {
    using Other = FKPasswordCrib::OtherCrib;
    const Data crib = FKPasswordCrib::cribForContext(FKBlowfishContext("Secret"));
    // Unreadable and NoCrib differ in the empty password. If a file that can't be read counted as
    // one without a crib, the empty password would open it.
    const struct {
        Other crib;
        const char* password;
        bool right;
    } cases[] = {
        {{Other::Status::NoCrib, {}}, "", true},       {{Other::Status::NoCrib, {}}, "Secret", false},
        {{Other::Status::Crib, crib}, "Secret", true}, {{Other::Status::Crib, crib}, "", false},
        {{Other::Status::Unreadable, {}}, "", false},  {{Other::Status::Unreadable, {}}, "Secret", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FKPasswordCrib::checkPasswordAgainstCrib(c.password, c.crib), c.right)
            << static_cast<int>(c.crib.status) << " '" << c.password << "'";
}

// The handheld makes its crib with a standard Blowfish: the crib must be what any other Blowfish makes.
// The value was computed with `openssl enc -bf-ecb -nopad -K 30313233343536373839616263646566
// -provider legacy -provider default` over the 40 bytes of kPasswordCrib.
TEST(FKPasswordCribTest, CribEqualsOpensslsBlowfishOfTheText) {
    const Data expected = {0x98, 0x80, 0x16, 0xa3, 0xed, 0xc1, 0x75, 0xc8, 0x6a, 0xc6, 0xb8, 0x21, 0x14, 0x09,
                           0xf4, 0x93, 0x1e, 0xc0, 0x70, 0xbb, 0x2f, 0x3e, 0x22, 0x18, 0x36, 0x24, 0xf8, 0x2d,
                           0x9e, 0xcf, 0x43, 0xe5, 0xb4, 0x8a, 0xd8, 0x52, 0x67, 0x07, 0x93, 0x6a};
    // A comparison with an outside result catches what the decrypting test can't: a mistake made
    // alike in encrypting and decrypting cancels out there.
    EXPECT_EQ(FKPasswordCrib::cribForContext(FKBlowfishContext("0123456789abcdef")), expected);
}
} // namespace
