/*
 * Checks how an online login is turned into a fixed-length record, plain or encrypted, and read
 * back, and how an account stores that record. encodeToData and fromData take the same optional
 * Blowfish context: null means the plain form, which leaves the password out. The fixture replaces
 * the random source, so pad bytes are known in advance and two logins made in one test differ in
 * them.
 */
#include "FKOnlineLogin.h"
#include "FKAccountLogin.h"
#include "FKBlowfishContext.h"
#include "FKDAccount.h"
#include "OnlineDatabase.h"

#include <gtest/gtest.h>

namespace {
// Pad bytes 1, 2, 3, ... so that records are predictable; the high bytes of a draw must not count.
class CountingPadSource {
public:
    CountingPadSource() {
        FKOnlineLogin::setRandomSource([this] { return 0xABCD0000u + ++_draws; });
    }
    // The installed source captures this, so it must be taken out before the object goes; a later
    // draw would otherwise use a dead counter.
    ~CountingPadSource() { FKOnlineLogin::setRandomSource({}); }

private:
    uint32_t _draws = 0;
};

std::string text(const FKOnlineLogin::Data& record, size_t offset, size_t length) {
    return std::string(record.begin() + offset, record.begin() + offset + length);
}

class OnlineLoginTest : public ::testing::Test {
protected:
    CountingPadSource _pads;
    FKBlowfishContext _context{"database password"};
};
} // namespace

TEST_F(OnlineLoginTest, PlainRecordHasTheHandheldLayoutWithoutThePassword) {
    FKOnlineLogin login("customer", "secret", "client-uid");
    FKOnlineLogin::Data record = login.encodeToData(nullptr);
    ASSERT_EQ(record.size(), FKOnlineLogin::kRecordLength);
    // The texts lie in fields of 33 bytes, at most 32 plus a closing zero: login at 0, password at
    // 33. Seven pad bytes follow at 66, and the client UID starts at 33 + 33 + 7 = 73. The lengths
    // are passed explicitly because a C string would end at the first zero.
    EXPECT_EQ(text(record, 0, 9), std::string("customer\0", 9));
    EXPECT_EQ(text(record, 33, 33), std::string(33, '\0'));
    EXPECT_EQ(text(record, 66, 7), std::string("\1\2\3\4\5\6\7", 7));
    EXPECT_EQ(text(record, 73, 11), std::string("client-uid\0", 11));

    std::optional<FKOnlineLogin> read = FKOnlineLogin::fromData(record, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->login(), "customer");
    EXPECT_EQ(read->password(), "");
    EXPECT_EQ(read->clientUID(), "client-uid");
}

TEST_F(OnlineLoginTest, EncryptedRecordIs112BytesAndReadsBackWhole) {
    FKOnlineLogin login("customer", "secret", "client-uid");
    FKOnlineLogin::Data record = login.encodeToData(&_context);
    ASSERT_EQ(record.size(), FKOnlineLogin::kEncryptedLength);
    EXPECT_EQ(std::string(record.begin(), record.end()).find("secret"), std::string::npos);

    std::optional<FKOnlineLogin> read = FKOnlineLogin::fromData(record, &_context);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, login);
    EXPECT_EQ(read->password(), "secret");
    EXPECT_EQ(read->clientUID(), "client-uid");
    EXPECT_EQ(read->cipherPad(), login.cipherPad());
}

TEST_F(OnlineLoginTest, LongTextsAreCutTo32BytesAtACharacterBoundary) {
    const struct {
        std::string login;
        std::string stored;
    } cases[] = {
        {std::string(32, 'a'), std::string(32, 'a')},
        {std::string(33, 'a'), std::string(32, 'a')},
        // "é" is two bytes: byte 32 would split the last one, so only 31 bytes stay.
        {std::string(31, 'a') + "\xC3\xA9", std::string(31, 'a')},
        {std::string(30, 'a') + "\xC3\xA9" + "b", std::string(30, 'a') + "\xC3\xA9"},
    };
    // In the last case 30 + 2 bytes fill the 32 exactly, so the "é" stays whole and only the "b"
    // goes. The same cut applies to all three fields.
    for (const auto& c : cases) {
        FKOnlineLogin login(c.login, c.login, c.login);
        std::optional<FKOnlineLogin> read = FKOnlineLogin::fromData(login.encodeToData(&_context), &_context);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->login(), c.stored) << c.login;
        EXPECT_EQ(read->password(), c.stored) << c.login;
        EXPECT_EQ(read->clientUID(), c.stored) << c.login;
    }
}

TEST_F(OnlineLoginTest, BytesThatCannotBeALoginReadAsNone) {
    FKOnlineLogin::Data plain = FKOnlineLogin("customer", "", "").encodeToData(nullptr);
    FKOnlineLogin::Data encrypted = FKOnlineLogin("customer", "secret", "").encodeToData(&_context);
    EXPECT_FALSE(FKOnlineLogin::fromData({}, nullptr));
    EXPECT_FALSE(FKOnlineLogin::fromData(FKOnlineLogin::Data(plain.begin(), plain.end() - 1), nullptr));
    EXPECT_FALSE(FKOnlineLogin::fromData({}, &_context));
    EXPECT_FALSE(FKOnlineLogin::fromData(plain, &_context));
    EXPECT_FALSE(
        FKOnlineLogin::fromData(FKOnlineLogin::Data(encrypted.begin(), encrypted.end() - 8), &_context));
    // 120 bytes, like the 104 tried before, are whole eight-byte Blowfish blocks. They are refused
    // because only the exact record length is accepted, not because a block is incomplete.
    encrypted.resize(120);
    EXPECT_FALSE(FKOnlineLogin::fromData(encrypted, &_context));
}

TEST_F(OnlineLoginTest, EqualityNeedsTheSamePadBytes) {
    FKOnlineLogin first("customer", "secret", "a");
    FKOnlineLogin second("customer", "secret", "a");
    EXPECT_FALSE(first == second);
    FKOnlineLogin copy = *FKOnlineLogin::fromData(first.encodeToData(&_context), &_context);
    // The client UID does not take part in equality, whereas the password and the pad bytes do.
    // The copy got its pad from the record and so equals the first login until its password
    // changes.
    copy.setClientUID("another client");
    EXPECT_TRUE(copy == first);
    copy.setPassword("changed");
    EXPECT_FALSE(copy == first);
}

TEST_F(OnlineLoginTest, AccountKeepsItsLoginInTheOnlineLoginColumn) {
    OnlineDatabase database;
    auto account = FKDAccount::createNewAccount();
    EXPECT_FALSE(login(*account, &_context));

    FKOnlineLogin stored("customer", "secret", "uid");
    setLogin(*account, stored, &_context);
    EXPECT_EQ(account->onlineLogin().size(), FKOnlineLogin::kEncryptedLength);
    EXPECT_EQ(login(*account, &_context), stored);
    // The database without a password keeps the record plain and without the password.
    setLogin(*account, stored, nullptr);
    EXPECT_EQ(account->onlineLogin().size(), FKOnlineLogin::kRecordLength);
    EXPECT_EQ(login(*account, nullptr)->password(), "");
    // The account now holds a plain record, which does not have the encrypted length, so reading
    // it with a context gives no login instead of garbled text.
    EXPECT_FALSE(login(*account, &_context));
}
