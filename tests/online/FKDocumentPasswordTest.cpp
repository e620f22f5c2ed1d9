/*
 * Changes, sets and removes the password of a document and checks that the crib and the logins
 * encrypted under it always move together. Each test starts from a file protected by "old
 * password" in which the accounts hold encrypted logins. Results are compared in two places: in
 * the file, read with plain SQL, and in the account objects held since SetUp. Injected database
 * failures show that a change is done completely or not at all. The last tests cover which context
 * a password check or a newly opened database yields.
 */
#include "FKDocumentPassword.h"

#include "FKAccountLogin.h"
#include "FKDAccount.h"
#include "FKDSetting.h"
#include "OnlineDatabase.h"
#include "ZuException.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

#include <map>

namespace {
using Change = FKPasswordCrib::Change;
using Context = FKDocumentPassword::Context;
using Data = FKOnlineLogin::Data;

class FKDocumentPasswordTest : public ::testing::Test {
protected:
    // Every default account holds a login encrypted under "old password", which protects the file.
    void SetUp() override {
        // A first password is set with no context and an empty old password. The context that
        // comes back is what later changes pass in as the current one.
        FKDocumentPassword::Changed set =
            FKDocumentPassword::change(nullptr, "", "old password", "old password");
        ASSERT_EQ(set.change, Change::Done);
        _old = set.context;
        _accounts = FKDAccount::accounts();
        // The injected failure strikes at _accounts[2], so there have to be at least three.
        ASSERT_GE(_accounts.size(), 3u);
        for (const auto& account : _accounts) {
            // Each login carries its account's name, so logins mixed up between accounts would be
            // noticed.
            setLogin(*account, FKOnlineLogin(account->name(), "bank secret", "uid"), _old.get());
            account->save();
        }
    }

    // The online_login column of every account and the crib, as the file holds them.
    static std::map<int64_t, Data> storedLogins() {
        std::map<int64_t, Data> logins;
        // Reads the column directly, past the account objects, so a change made only in memory
        // cannot pass for a stored one. NULL becomes empty data.
        auto statement =
            ZuSqlite::defaultDatabase()->statement("SELECT identifier, online_login FROM accounts");
        while (statement->step())
            logins[statement->int64Value(0)] = statement->dataValue(1).value_or(Data());
        return logins;
    }
    static Data storedCrib() {
        auto statement = ZuSqlite::defaultDatabase()->statement(
            "SELECT value FROM settings WHERE name = 'PasswordCribName'");
        // A missing row and a NULL value both give empty data, which the tests take as "no crib".
        return statement->step() ? statement->dataValue(0).value_or(Data()) : Data();
    }

    OnlineDatabase _database;
    Context _old;
    FKDAccount::List _accounts;
};

TEST_F(FKDocumentPasswordTest, AChangeReencryptsEveryLoginUnderTheNewPassword) {
    // One account loses its login before the change. Encrypting its empty data would give it a
    // login it never had.
    _accounts.back()->setOnlineLogin({});
    _accounts.back()->save();
    FKDocumentPassword::Changed changed =
        FKDocumentPassword::change(_old, "old password", "new password", "new password");
    ASSERT_EQ(changed.change, Change::Done);
    ASSERT_NE(changed.context, nullptr);
    EXPECT_TRUE(FKPasswordCrib::checkPassword("new password"));
    EXPECT_TRUE(storedLogins()[_accounts.back()->identifier()].empty())
        << "an account without a login keeps none";
    // Left out of the loop below, which requires a full encrypted login from each account.
    _accounts.pop_back();
    for (const auto& account : _accounts) {
        ASSERT_EQ(account->onlineLogin().size(), FKOnlineLogin::kEncryptedLength);
        // Reads from the objects fetched in SetUp, so the change must have updated these as well
        // as the file. Only the context returned by the change can decrypt them.
        std::optional<FKOnlineLogin> read = login(*account, changed.context.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->login(), account->name());
        EXPECT_EQ(read->password(), "bank secret");
    }
}

// Without a password there is nothing to encrypt with, so each record is stored in its plain
// length and read with a null context. The login name survives, but the bank password is emptied
// so that it does not lie readable in the file.
TEST_F(FKDocumentPasswordTest, RemovingThePasswordStoresTheLoginsUnencryptedWithoutTheirPasswords) {
    FKDocumentPassword::Changed changed = FKDocumentPassword::change(_old, "old password", "", "");
    ASSERT_EQ(changed.change, Change::Done);
    EXPECT_EQ(changed.context, nullptr);
    EXPECT_FALSE(FKPasswordCrib::hasPassword());
    for (const auto& [identifier, stored] : storedLogins()) {
        ASSERT_EQ(stored.size(), FKOnlineLogin::kRecordLength) << identifier;
        std::optional<FKOnlineLogin> read = FKOnlineLogin::fromData(stored, nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->login(), FKDAccount::find(identifier)->name());
        EXPECT_EQ(read->password(), "");
    }
}

TEST_F(FKDocumentPasswordTest, ARefusedChangeTouchesNothing) {
    const auto logins = storedLogins();
    const Data crib = storedCrib();
    // Differs from the right password only in its capital "O", so the check must respect case.
    EXPECT_EQ(FKDocumentPassword::change(_old, "Old password", "new password", "new password").change,
              Change::WrongOldPassword);
    EXPECT_EQ(FKDocumentPassword::change(_old, "old password", "new password", "other").change,
              Change::ConfirmationDiffers);
    EXPECT_EQ(storedLogins(), logins);
    EXPECT_EQ(storedCrib(), crib);
}

// A trigger of this connection alone makes the third account's save fail after the crib and two
// logins were written.
TEST_F(FKDocumentPasswordTest, AFailureAtTheThirdAccountLeavesCribAndLoginsAsTheyWere) {
    const auto logins = storedLogins();
    const Data crib = storedCrib();
    std::map<int64_t, Data> inMemory;
    for (const auto& account : _accounts)
        inMemory[account->identifier()] = account->onlineLogin();
    // ABORT undoes only the failing statement and leaves the transaction open. The crib and the
    // first two logins return to their old values only if the change itself rolls back.
    ZuSqlite::defaultDatabase()->execute("CREATE TEMP TRIGGER injected_fault BEFORE INSERT ON accounts WHEN "
                                         "NEW.identifier = " +
                                         std::to_string(_accounts[2]->identifier()) +
                                         " BEGIN SELECT RAISE(ABORT, 'injected fault'); END");

    // Tries both a new password and a removal. The second attempt gives "old password" again, so
    // it also depends on the first having been undone completely.
    for (const char* newPassword : {"new password", ""})
        EXPECT_THROW(FKDocumentPassword::change(_old, "old password", newPassword, newPassword), ZuException)
            << "'" << newPassword << "'";

    EXPECT_EQ(storedLogins(), logins);
    EXPECT_EQ(storedCrib(), crib);
    EXPECT_TRUE(FKPasswordCrib::checkPassword("old password"));
    // The objects must be back to their old logins and count as saved. Otherwise a later save
    // would write logins encrypted under a password that the file does not have.
    for (const auto& account : _accounts) {
        EXPECT_EQ(account->onlineLogin(), inMemory[account->identifier()]) << account->name();
        EXPECT_FALSE(account->hasUnsavedChanges()) << account->name();
    }
}

TEST_F(FKDocumentPasswordTest, AFailedFirstPasswordLeavesNoCribBehind) {
    FKDocumentPassword::change(_old, "old password", "", "");
    // This trigger has no condition, so the first insert into accounts fails. The accounts still
    // have plain logins to encrypt, since the removal above kept their names.
    ZuSqlite::defaultDatabase()->execute("CREATE TEMP TRIGGER injected_fault BEFORE INSERT ON accounts "
                                         "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    EXPECT_THROW(FKDocumentPassword::change(nullptr, "", "new password", "new password"), ZuException);
    EXPECT_FALSE(FKPasswordCrib::hasPassword());
    EXPECT_TRUE(storedCrib().empty());
    // Without this the last change would fail for the same reason.
    ZuSqlite::defaultDatabase()->execute("DROP TRIGGER injected_fault");
    EXPECT_EQ(FKDocumentPassword::change(nullptr, "", "new password", "new password").change, Change::Done)
        << "a later change works on a clean identity map";
    EXPECT_TRUE(FKPasswordCrib::checkPassword("new password"));
}

TEST_F(FKDocumentPasswordTest, AWrongPasswordLeavesNoContext) {
    FKDocumentPassword::Checked right = FKDocumentPassword::check("old password");
    EXPECT_TRUE(right.right);
    EXPECT_NE(right.context, nullptr);
    // The empty password is refused like a mistyped one as long as the file has a password.
    for (const char* wrong : {"Old password", ""}) {
        FKDocumentPassword::Checked checked = FKDocumentPassword::check(wrong);
        EXPECT_FALSE(checked.right) << wrong;
        EXPECT_EQ(checked.context, nullptr) << wrong;
    }
}

// The result has two layers. An empty optional means that the given context does not fit the
// database; an optional holding a null context means that the database has no password and needs
// none. A null context therefore gives nullopt at first and a valid null result after the password
// has been removed.
TEST_F(FKDocumentPasswordTest, AnOpenedDatabaseKeepsOnlyAContextThatReproducesItsCrib) {
    const Context other = std::make_shared<FKBlowfishContext>("another password");
    EXPECT_EQ(FKDocumentPassword::openingContext(_old), std::optional<Context>(_old));
    EXPECT_EQ(FKDocumentPassword::openingContext(other), std::nullopt);
    EXPECT_EQ(FKDocumentPassword::openingContext(nullptr), std::nullopt);

    FKDocumentPassword::change(_old, "old password", "", "");
    EXPECT_EQ(FKDocumentPassword::openingContext(other), std::optional<Context>(Context()))
        << "a database without a password keeps no context";
    EXPECT_EQ(FKDocumentPassword::openingContext(nullptr), std::optional<Context>(Context()));
}
} // namespace
