/*
 * Checks how amounts, dates and whole transactions turn into export records. The fixture supplies
 * a withdrawal of 12.5; its tests change that transaction, convert it with AsTRecord or CopyTo and
 * compare the fields of the result.
 */
#include "RecordConversions.h"

#include "FKDClass.h"
#include "FKDSplit.h"
#include "LegacyTime.h"
#include "LocalCalendar.h"
#include "ModelDocument.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {
// Midnight by the time zone in force at the call, so a test that sets a zone must do so first.
Date LocalDay(int year, int month, int day) {
    return LocalCalendar::date({year, month, day, 0, 0, 0});
}

TEST(RecordConversions, AmountsBecomeHundredthsRoundedHalfAwayFromZero) {
    // 12.345 is 1234.5 hundredths and goes to 1235, its negative to -1235; 0.004 is 0.4 hundredths
    // and goes to 0.
    const std::pair<double, int64_t> cases[] = {{12.345, 1235}, {-12.345, -1235},  {1.234, 123}, {0.004, 0},
                                                {-0.004, 0},    {1234.56, 123456}, {0.1, 10}};
    for (const auto& [amount, hundredths] : cases)
        EXPECT_EQ(AmountAsValue64(amount), hundredths) << amount;
    EXPECT_DOUBLE_EQ(AmountAsDouble(-1250), -12.5);
}

TEST(RecordConversions, DatesAreLocalSecondsSince1904CutTo32Bits) {
    // Fixes a zone with summer time, so that the July check below does not depend on the machine's
    // own zone.
    TimeZoneScope zone("America/New_York");
    // Days before the start are held at 0 rather than wrapping. The year 2200 lies over nine
    // billion seconds after 1904, more than 32 bits hold, and stops at the largest value.
    EXPECT_EQ(AsPalmDate(LocalDay(1904, 1, 1)), 0u);
    EXPECT_EQ(AsPalmDate(LocalDay(1903, 6, 1)), 0u);
    EXPECT_EQ(AsPalmDate(LocalDay(2200, 1, 1)), UINT32_MAX);
    EXPECT_EQ(AsDate(0), LocalDay(1904, 1, 1));
    // Summer time: the wall clock, not the elapsed seconds, counts.
    Date summer = LocalCalendar::date({2009, 7, 4, 13, 30, 0});
    // 13:30 is 48600 seconds into the day; elapsed seconds from a winter midnight would give
    // 45000, an hour less.
    EXPECT_EQ(AsPalmDate(summer) % 86400, 13u * 3600 + 30 * 60);
    EXPECT_EQ(AsDate(AsPalmDate(summer)), summer);
}

class CopyToTest : public ::testing::Test {
protected:
    // Declared before the transaction, so it is set up first and destroyed last.
    ModelDocument model;
    FKDTransaction::Pointer transaction =
        ModelDocument::transaction("Checking", LocalDay(2009, 3, 7), kTransTypeWithdrawalUID, 12.5);
};

TEST_F(CopyToTest, SplitsGoToTheirIndexAndTheCategoryBecomesTheSplitMark) {
    auto food = FKDCategory::findOrCreateByFullName("Food");
    auto work = FKDClass::findOrCreateByName("Work");
    work->save();
    transaction->updateSplitAtIndex(0, food, work, std::string("bread"), 7.5);
    // Leaves slots 1 and 2 empty, to show that a split keeps its own index instead of moving up.
    transaction->updateSplitAtIndex(3, nullptr, nullptr, std::nullopt, 5.0);
    transaction->save();

    TRecord record = AsTRecord(*transaction);
    EXPECT_EQ(record.category, kSplitCategoryUID);
    EXPECT_EQ(record.splits[0].category, ModelDocument::uidOf(food->uid()));
    EXPECT_EQ(record.splits[0].splitClass, ModelDocument::uidOf(work->uid()));
    EXPECT_EQ(record.splits[0].amount, 750);
    EXPECT_STREQ(record.splits[0].memo, "bread");
    EXPECT_EQ(record.splits[3].amount, 500);
    // The other eight of the ten slots must stay at zero with a nil category, since a reader could
    // take leftovers for splits.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(record.splits[i].amount, 0) << i;
        EXPECT_TRUE(UID_IsNil(record.splits[i].category)) << i;
    }
}

TEST_F(CopyToTest, ARecordFilledAgainKeepsNothingOfTheTransactionBefore) {
    auto food = FKDCategory::findOrCreateByFullName("Food");
    transaction->updateSplitAtIndex(4, food, nullptr, std::string("bread"), 7.5);
    transaction->setMemo("long memo");
    transaction->save();
    auto plain = ModelDocument::transaction("Checking", LocalDay(2009, 3, 8), kTransTypeWithdrawalUID, 3.0);
    // The same record is filled twice: first with a memo and a split in slot 4, then from a
    // transaction without either. Whatever CopyTo fails to reset would show up below.
    TRecord record;
    CopyTo(*transaction, record);
    CopyTo(*plain, record);
    EXPECT_STREQ(record.memo, "");
    EXPECT_NE(record.category, kSplitCategoryUID);
    for (const SplitItem& split : record.splits) {
        EXPECT_EQ(split.amount, 0);
        EXPECT_STREQ(split.memo, "");
        EXPECT_TRUE(UID_IsNil(split.category));
    }
}

TEST_F(CopyToTest, FillsTheFieldsOfTheTransaction) {
    transaction->setPayeeName(std::string(40, 'p'));
    transaction->setMemo("memo");
    transaction->setStatus(FKDTransaction::kStatusVoid);
    TRecord record = AsTRecord(*transaction);
    EXPECT_EQ(record.date, AsPalmDate(LocalDay(2009, 3, 7)));
    EXPECT_EQ(record.amount, 1250);
    EXPECT_EQ(record.type, kTransTypeWithdrawalUID);
    EXPECT_EQ(record.checkNumber, 0);
    // The 40 letters are cut to 32. Building a string from the field reads up to the closing zero,
    // so this also checks that the cut text is terminated.
    EXPECT_EQ(std::string(record.payee), std::string(32, 'p'));
    EXPECT_STREQ(record.memo, "memo");
    // Void is 3 in the top two bits: 3 << 6 is 0xC0.
    EXPECT_EQ(record.flags, 0xC0);

    transaction->setStatus(FKDTransaction::kStatusCleared);
    transaction->setPendingReconcile(true);
    // Cleared gives 1 << 6, or 0x40, and the pending reconcile adds the lowest bit.
    EXPECT_EQ(AsTRecord(*transaction).flags, 0x41);

    transaction->setType(ModelDocument::type(kTransTypeCheckUID));
    transaction->setSpecific("1042");
    EXPECT_EQ(AsTRecord(*transaction).checkNumber, 1042);
}

TEST_F(CopyToTest, ASplitIndexBeyondTheRecordIsRefused) {
    transaction->updateSplitAtIndex(0, nullptr, nullptr, std::nullopt, 5.0);
    // Valid indexes run from 0 to 9, so 10 is the first one that does not fit.
    transaction->splitAtIndex(0)->setSplitIndex(10);
    EXPECT_THROW(AsTRecord(*transaction), InternalInconsistencyException);
}
} // namespace
