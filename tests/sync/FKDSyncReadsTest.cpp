#include "FKDSyncReads.h"
#include "FKDCategory.h"
#include "FKDMigrationHandler.h"
#include "FKDSetting.h"
#include "FKDTransaction.h"
#include "KeyedArchive.h"
#include "ScratchDatabase.h"
#include "SqlFile.h"

#include <gtest/gtest.h>

namespace {
// A handheld file as the sync database, beside an empty default database.
class FKDSyncReadsTest : public ::testing::Test {
protected:
    FKDSyncReadsTest() {
        FKDMigrationHandler::migrateTo(19);
        handheld = ZuSqlite::create(scratch.file("handheld.db"));
        ZuSqlite::setDefaultDatabase(handheld);
        FKDMigrationHandler::migrateTo(18);
        ZuSqlite::setDefaultDatabase(scratch.database());
        ZuSqlite::setSyncDatabase(handheld);
    }
    void exec(const std::string& sql) { SqlFile(scratch.file("handheld.db")).exec(sql); }

    ScratchDatabase scratch;
    std::shared_ptr<ZuSqlite> handheld;
};

TEST_F(FKDSyncReadsTest, ReadsRowsDetachedWithTheirReferencesFromTheHandheld) {
    exec("INSERT INTO categories (identifier, name, deleted, modified) VALUES (4, 'Food', 0, 0);"
         "INSERT INTO transactions (identifier, memo, category_id, account_id, deleted, modified) "
         "VALUES (9, 'lunch', 4, 77, 0, 1);");
    auto first = FKDTransaction::find(9, handheld);
    auto second = FKDTransaction::find(9, handheld);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->memo(), "lunch");
    EXPECT_EQ(first->category()->name(), "Food");
    EXPECT_EQ(first->account(), nullptr);
    EXPECT_FALSE(first->hasUnsavedChanges());
    EXPECT_TRUE(FKDTransaction::existingObjects().empty());
    EXPECT_TRUE(FKDCategory::existingObjects().empty());
}

TEST_F(FKDSyncReadsTest, StopsAtAReferenceCycle) {
    exec("INSERT INTO categories (identifier, name, parent_id, deleted, modified) VALUES "
         "(1, 'A', 2, 0, 0), (2, 'B', 3, 0, 0), (3, 'C', 1, 0, 0);");
    auto a = FKDCategory::find(1, handheld);
    ASSERT_TRUE(a);
    auto b = FKDCategory::findAll(handheld, FKDCategory::entityDescription().syncAllWithDeletedText);
    EXPECT_EQ(b.size(), 3u);
}

TEST_F(FKDSyncReadsTest, AUidShorterThanEightBytesReadsAsNone) {
    exec("INSERT INTO transactions (identifier, uid, transfer_uid, deleted, modified) "
         "VALUES (1, X'0102', X'0102030405060708', 0, 0);");
    auto transaction = FKDTransaction::find(1, handheld);
    EXPECT_TRUE(transaction->uid().empty());
    EXPECT_EQ(transaction->transferUid().size(), 8u);
}

TEST_F(FKDSyncReadsTest, ReadsSettingsByNameBlindToCaseButNeverAsAPattern) {
    exec("INSERT INTO settings (name, value, deleted, modified) VALUES "
         "('PasswordCribName', X'0102', 0, 0), ('HHDeviceName', CAST('Ann' AS BLOB), 0, 0);");
    EXPECT_EQ(FKDSyncReads::settingValueForName("passwordcribname", handheld), (Value::Data{1, 2}));
    EXPECT_EQ(FKDSyncReads::settingStringValueForName("HHDeviceName", handheld), "Ann");
    EXPECT_EQ(FKDSyncReads::settingValueForName("%", handheld), std::nullopt);
    EXPECT_EQ(FKDSyncReads::settingStringValueForName("HH_eviceName", handheld), std::nullopt);
    EXPECT_EQ(FKDSyncReads::settingIntValueForName("baseCurrencyId", handheld), 0);
}

TEST_F(FKDSyncReadsTest, ReadsATypedIntegerAndTheFirstLiveCurrencyOfAnId) {
    SqlFile(scratch.file("handheld.db"))
        .setBlob("INSERT INTO settings (name, value, deleted, modified) VALUES ('baseCurrencyId', ?1, 0, 0)",
                 KeyedArchive::archive(Value(7), "value"));
    exec("INSERT INTO currencies VALUES (1, 'old', 7, 1.0, 1, 0), (2, 'new', 7, 1.0, 0, 1);");
    EXPECT_EQ(FKDSyncReads::settingIntValueForName("baseCurrencyId", handheld), 7);
    EXPECT_EQ(FKDSyncReads::findFirstCurrencyByCurrencyId(7, handheld)->symbol(), "new");
    EXPECT_EQ(FKDSyncReads::findFirstCurrencyByCurrencyId(8, handheld), nullptr);
}
} // namespace
