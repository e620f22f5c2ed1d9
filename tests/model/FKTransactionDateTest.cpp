/*
 * Checks that the key made from a transaction sorts by date first and, on equal dates, by the name
 * of the transaction's type.
 */
#include "FKTransactionDate.h"

#include "FKDMigrationHandler.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {
class FKTransactionDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        FKDTransactionType::loadDefaults();
    }

    FKTransactionDate key(double date, const std::string& type) {
        auto transaction = FKDTransaction::create({{"date", Date(date)}});
        transaction->setType(FKDTransactionType::findFirstByName(type));
        return FKTransactionDate(transaction);
    }

    ScratchDatabase _scratch;
};

TEST_F(FKTransactionDateTest, OrdersByDateThenByTypeName) {
    // The early key has the type name that sorts last, so a comparison that looked at the name
    // before the date would put it after the deposit and fail here.
    FKTransactionDate early = key(1000, "Withdrawal");
    FKTransactionDate deposit = key(5000, "Deposit");
    FKTransactionDate withdrawal = key(5000, "Withdrawal");
    EXPECT_LT(early.compare(deposit), 0);
    EXPECT_GT(deposit.compare(early), 0);
    EXPECT_LT(deposit.compare(withdrawal), 0);
    EXPECT_EQ(withdrawal.compare(withdrawal), 0);
}
} // namespace
