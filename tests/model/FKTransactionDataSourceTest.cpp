#include "FKTransactionDataSource.h"

#include "FKRegister.h"
#include "InternalInconsistencyException.h"
#include "MoneyModelTest.h"

namespace {
class FKTransactionDataSourceTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        checking = account("Checking");
        savings = account("Savings");
        rent = transaction(checking, withdrawal(), 700.0, kNow + 10);
        rent->setMemo(std::string("rent"));
        rent->save();
        pay = transaction(checking, deposit(), 900.0, kNow);
        other = transaction(savings, deposit(), 5.0, kNow);
        auto scheduled = checking->createScheduledTransaction();
        scheduled->save();
    }

    FKDAccount::Pointer checking, savings;
    FKDTransaction::Pointer rent, pay, other;
};

TEST_F(FKTransactionDataSourceTest, RowsAreTheAccountsRegisterTransactionsByDate) {
    FKTransactionDataSource source(nullptr);
    EXPECT_EQ(source.numberOfRows(), 0u);
    source.setAccount(checking);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, rent}));
    source.setFilterString("rent");
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{rent}));
    source.setFilterString("");
    source.setFilterStatus(FKAccountAndFilter::kCleared);
    EXPECT_EQ(source.numberOfRows(), 0u);
}

TEST_F(FKTransactionDataSourceTest, RowsFollowNewTransactionsAndTellTheDelegate) {
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    int told = 0;
    source.setDelegate([&] { ++told; });
    auto early = transaction(checking, withdrawal(), 1.0, kNow - 10);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{early, pay, rent}));
    EXPECT_GT(told, 0);
}

TEST_F(FKTransactionDataSourceTest, CellValues) {
    FKRegister reg;
    auto value = [&](const std::string& key) {
        return FKTransactionDataSource::objectValueForIdentifier(key, *rent, &reg);
    };
    EXPECT_EQ(value("balance").stringValue(), "$ 200.00");
    EXPECT_EQ(value("realAmount").stringValue(), "$ -700.00");
    EXPECT_EQ(value("type").stringValue(), "Withdrawal");
    EXPECT_EQ(value("memo").stringValue(), "rent");
    EXPECT_TRUE(value("statusImage").isNull());
    EXPECT_TRUE(FKTransactionDataSource::objectValueForIdentifier("balance", *rent, nullptr).isNull());
    EXPECT_THROW(value(""), InternalInconsistencyException);
}
} // namespace

// The partner found once comes from memory afterwards, but only while the file would still give it.
TEST_F(FKTransactionDataSourceTest, ARememberedPartnerAnswersOnlyWhileItIsTheFilesAnswer) {
    auto sent = transaction(checking, withdrawal(), 50.0);
    sent->setCategoryAndAdjustTransfer(savings->category());
    sent->saveTransaction();
    auto partner = sent->transferTransaction();
    ASSERT_NE(partner, nullptr);
    auto uid = partner->uid();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), partner);
    partner->deleteTransaction();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), nullptr);
    partner->undelete();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), partner);
    auto other = pay->uid();
    partner->setUid(other);
    partner->save();
    EXPECT_EQ(FKDTransaction::transactionWithUid(uid), nullptr);
    EXPECT_EQ(FKDTransaction::transactionWithUid(other), pay); // the first row with that uid, as before
    EXPECT_EQ(FKDTransaction::transactionWithUid({}), nullptr);
}

// Rows follow what happens to the records held, and a transaction not saved yet is no row.
TEST_F(FKTransactionDataSourceTest, RowsFollowDeletionsAndMovesButNotUnsavedTransactions) {
    FKTransactionDataSource source(nullptr);
    source.setAccount(checking);
    auto unsaved = checking->createTransaction();
    source.setFilterString("r");
    source.setFilterString("");
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, rent}));
    rent->deleteTransaction();
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay}));
    pay->setAccount(savings);
    EXPECT_EQ(source.numberOfRows(), 0u);
    source.setAccount(savings);
    EXPECT_EQ(source.transactions(), (FKTransactionDataSource::Rows{pay, other})); // one date: by identifier
}
