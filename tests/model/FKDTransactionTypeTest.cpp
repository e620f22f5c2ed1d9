/*
 * Checks the transaction types: the built-in ones that loadDefaults writes, and those a user adds.
 * The debit and check flags live in the uid, so the tests read them both through the accessors and
 * from the bytes. SetUp only creates the tables; a test that needs the built-in types calls
 * loadDefaults itself, and withdrawal() and deposit() throw until then.
 */
#include "FKDTransactionType.h"

#include "CUID.h"
#include "FKDMigrationHandler.h"
#include "InternalInconsistencyException.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {
// Writes two digits for each byte, so the eight bytes of a uid give sixteen characters.
std::string hex(const Value::Data& bytes) {
    std::string text;
    for (uint8_t b : bytes)
        text += fmt::format("{:02X}", b);
    return text;
}

class FKDTransactionTypeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    FKDTransactionType::Pointer userType(const std::string& name) {
        auto type = FKDTransactionType::create({{"name", name}});
        type->save();
        return type;
    }

    ScratchDatabase _scratch;
};

TEST_F(FKDTransactionTypeTest, BuiltInTypesCarryTheirFlagsInTheirWellKnownUids) {
    FKDTransactionType::loadDefaults();
    struct Expected {
        const char* name;
        const char* uid;
        bool debit, check;
    };
    // The flags are the top two bits of byte 6: 0x80 for debit, 0x40 for check. Check's C0 has
    // both, Withdrawal's 80 only the first, and Deposit's 00 neither.
    const Expected expected[] = {
        {"Check", "000000000000C001", true, true},     {"Withdrawal", "0000000000008002", true, false},
        {"Deposit", "0000000000000003", false, false}, {"Charge", "0000000000008004", true, false},
        {"Payment", "0000000000000005", false, false}, {"ATM", "0000000000008006", true, false},
        {"EFT", "0000000000008007", true, false},
    };
    auto types = FKDTransactionType::transactionTypes();
    ASSERT_EQ(types.size(), std::size(expected));
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i]->name(), expected[i].name);
        EXPECT_EQ(hex(types[i]->uid()), expected[i].uid) << expected[i].name;
        EXPECT_EQ(types[i]->debitType(), expected[i].debit) << expected[i].name;
        EXPECT_EQ(types[i]->checkType(), expected[i].check) << expected[i].name;
        EXPECT_TRUE(types[i]->builtIn());
    }
    // The index is the debit flag as a number, 1 for a debit type and 0 for the others.
    EXPECT_EQ(FKDTransactionType::withdrawal()->typeIndex(), 1);
    EXPECT_EQ(FKDTransactionType::deposit()->typeIndex(), 0);
    EXPECT_EQ(FKDTransactionType::withdrawal(), types[1]);
}

TEST_F(FKDTransactionTypeTest, WithdrawalAndDepositMustExist) {
    try {
        // No defaults are loaded yet, so the lookup has to fail.
        FKDTransactionType::withdrawal();
        FAIL();
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "Withdrawal transaction type should always exist");
    }
    FKDTransactionType::loadDefaults();
    FKDTransactionType::deposit()->deleteRecord();
    EXPECT_THROW(FKDTransactionType::deposit(), InternalInconsistencyException);
}

TEST_F(FKDTransactionTypeTest, BuiltInTypesAreThoseOfTheDefaultDatabase) {
    FKDTransactionType::loadDefaults();
    auto first = FKDTransactionType::deposit();
    EXPECT_EQ(FKDTransactionType::deposit(), first);
    // Becomes the default database in place of the first. A type remembered from the first would
    // be the wrong record here, so deposit() must look it up anew.
    ScratchDatabase other;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    FKDTransactionType::loadDefaults();
    auto second = FKDTransactionType::deposit();
    EXPECT_NE(second, first);
    EXPECT_EQ(FKDTransactionType::find(second->identifier()), second);
}

TEST_F(FKDTransactionTypeTest, FlagsFollowTheEditorIntoTheUid) {
    auto type = userType("Transfer fee");
    CUID created;
    UID_CopyFromData(created, type->uid());
    EXPECT_FALSE(UID_IsWellKnown(created));

    type->setCheckType(true);
    // Index 1 sets the debit flag, which makes the top bits C0 together with the check flag; index
    // 0 later takes only 0x80 away and leaves 0x40.
    type->setTypeIndex(1);
    Value::Data uid = type->uid();
    EXPECT_EQ(uid[6] & 0xC0, 0xC0);
    type->setTypeIndex(0);
    EXPECT_EQ(type->uid()[6] & 0xC0, 0x40);
    EXPECT_FALSE(type->debitType());
    // Puts the changed byte into the earlier copy, so that the comparison covers the other seven
    // bytes.
    uid[6] = type->uid()[6];
    EXPECT_EQ(type->uid(), uid) << "only the flag bits change";
}

TEST_F(FKDTransactionTypeTest, BuiltInTypesRefuseEditsByValidation) {
    FKDTransactionType::loadDefaults();
    auto check = FKDTransactionType::findFirstByName("Check");
    std::optional<FKError> refused = check->validateName(std::string("Cheque"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, FKError::invalidValue("You can not edit the built-in transaction types."));
    EXPECT_EQ(refused->code, 2);
    // Refused even though no name is involved: the flags are part of a built-in type's uid.
    EXPECT_TRUE(check->validateDebitType(false));

    auto own = userType("Standing order");
    EXPECT_EQ(own->validateName(std::string("Direct debit")), std::nullopt);
    EXPECT_EQ(own->validateDebitType(true), std::nullopt);
}

TEST_F(FKDTransactionTypeTest, FindOrCreateByName) {
    auto existing = userType("Standing order");
    EXPECT_EQ(FKDTransactionType::findOrCreateByName(""), nullptr);
    EXPECT_EQ(FKDTransactionType::findOrCreateByName("STANDING ORDER"), existing);
    // The underscore matches any character in an SQL LIKE pattern, so a search by pattern would
    // find "Standing order" here. The name must be compared as it stands, ignoring case only.
    auto made = FKDTransactionType::findOrCreateByName("Standing_order");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, existing);
    // The new type is handed out unsaved; writing it is left to the caller.
    EXPECT_TRUE(made->newRecord());
    EXPECT_TRUE(existing->containsText("ORDER"));
    EXPECT_FALSE(existing->containsText("fee"));
}
} // namespace
