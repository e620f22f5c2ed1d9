/*
 * Checks how a payee keeps its memorized transaction, the template behind its amount, category,
 * memo and class. A payee has an empty template from the start; memorizing a transaction puts a
 * new template in place and removes the former one with its splits. Row counts around the call
 * show that nothing is left behind.
 */
#include "FKDPayee.h"
#include "FKDClass.h"
#include "InternalInconsistencyException.h"
#include "MoneyModelTest.h"

namespace {
class FKDPayeeTest : public MoneyModelTest {
protected:
    // Counts the rows of the whole table, those marked deleted included, so a template that was
    // only marked would still show.
    static int rows(const std::string& table) {
        return ZuSqlite::defaultDatabase()
            ->createStatement("SELECT count(*) FROM " + table)
            ->executeSingleIntegerResult();
    }
};
} // namespace

TEST_F(FKDPayeeTest, ANewPayeeHasAnEmptyMemorizedTemplate) {
    auto payee = FKDPayee::findOrCreateByName("Grocer");
    EXPECT_TRUE(payee->newRecord());
    auto memorized = payee->memorizedTransaction();
    ASSERT_NE(memorized, nullptr);
    EXPECT_EQ(memorized->kind(), FKDTransaction::kKindMemorized);
    EXPECT_DOUBLE_EQ(payee->amount(), 0.0);
    EXPECT_EQ(payee->category(), nullptr);
    EXPECT_EQ(memorized->account(), nullptr);

    // With true the payee is saved at once, and its template along with it; without it, as above,
    // the payee stays a new record.
    auto saved = FKDPayee::findOrCreateByName("Baker", true);
    EXPECT_FALSE(saved->newRecord());
    EXPECT_FALSE(saved->memorizedTransaction()->newRecord());
    EXPECT_EQ(FKDPayee::findOrCreateByName("BAKER"), saved);
    EXPECT_EQ(FKDPayee::findOrCreateByName(""), nullptr);
    EXPECT_EQ(FKDPayee::createUntitledPayee()->name(), "new payee");
}

TEST_F(FKDPayeeTest, MemorizeReplacesTheTemplateAndRemovesTheOldOne) {
    auto checking = account("Checking");
    auto savings = account("Savings");
    auto payee = FKDPayee::findOrCreateByName("Landlord", true);
    auto first = transaction(checking, withdrawal(), 10.0);
    first->setPayeeName(std::string("Landlord"));
    first->updateSplitAtIndex(0, category("Rent"), nullptr, std::string("half"), 5.0);
    first->updateSplitAtIndex(1, category("Fees"), nullptr, std::nullopt, 5.0);
    first->save();
    payee->memorize(first);
    auto old = payee->memorizedTransaction();
    EXPECT_EQ(payee->splits().size(), 2u);

    auto second = transaction(checking, withdrawal(), 800.0);
    second->setPayeeName(std::string("LANDLORD")); // found by the finders' blind-to-case match
    second->setMemo(std::string("March"));
    second->setCategoryAndAdjustTransfer(savings->category());
    second->setTransactionClass(FKDClass::findOrCreateByName("Home"));
    second->saveTransaction();
    // Counted after saveTransaction, so that the differences below come from memorize alone: the
    // old template held two splits and the new one none, hence two fewer.
    int transactionsBefore = rows("transactions");
    int splitsBefore = rows("splits");
    payee->memorize(second);

    EXPECT_EQ(rows("transactions"), transactionsBefore); // one template in, one out
    EXPECT_EQ(rows("splits"), splitsBefore - 2);
    EXPECT_EQ(FKDTransaction::find(old->identifier()), nullptr);
    EXPECT_DOUBLE_EQ(payee->amount(), 800.0);
    EXPECT_EQ(payee->memo(), "March");
    EXPECT_EQ(payee->type(), withdrawal());
    EXPECT_EQ(payee->payeeClass()->name(), "Home");
    EXPECT_EQ(payee->category(), savings->category());
    // The template keeps the savings category of the transfer but no link to the transfer's other
    // side.
    EXPECT_TRUE(payee->memorizedTransaction()->transferUid().empty());
    EXPECT_FALSE(payee->hasUnsavedChanges());

    auto other = transaction(checking, withdrawal(), 1.0);
    other->setPayeeName(std::string("Plumber"));
    // A transaction under another payee's name is refused, so a template cannot come from a
    // different payee.
    EXPECT_THROW(payee->memorize(other), InternalInconsistencyException);
}
