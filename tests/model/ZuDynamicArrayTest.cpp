#include "ZuDynamicArray.h"
#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "FKDTransaction.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {
using TransactionArray = ZuDynamicArray<FKDTransaction, FKDAccount>;

class ZuDynamicArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        _checking = account("Checking");
        _savings = account("Savings");
        _array = std::make_unique<TransactionArray>([] { return FKDTransaction::transactions(); },
                                                    [](const FKDTransaction& a, const FKDTransaction& b) {
                                                        return a.date() < b.date()
                                                                   ? -1
                                                                   : (b.date() < a.date() ? 1 : 0);
                                                    },
                                                    "date");
        _array->setIncludeSelector(
            [](const FKDTransaction& t, const std::shared_ptr<FKDAccount>& a) { return t.account() == a; },
            "account", true);
        _array->setIncludeObject(_checking);
        _array->setDelegate([this] { ++_told; });
        _told = 0;
    }

    static std::shared_ptr<FKDAccount> account(const std::string& name) {
        auto a = FKDAccount::create({{"name", name}});
        a->save();
        return a;
    }
    static std::shared_ptr<FKDTransaction> transaction(const std::shared_ptr<FKDAccount>& account, double day,
                                                       const std::string& memo) {
        auto t = FKDTransaction::create({{"memo", memo}, {"date", Date(day * 86400)}});
        t->setAccount(account);
        t->save();
        return t;
    }
    std::vector<std::string> memos() const {
        std::vector<std::string> result;
        for (const auto& t : _array->array())
            result.push_back(t->memo());
        return result;
    }

    ScratchDatabase _scratch;
    std::shared_ptr<FKDAccount> _checking, _savings;
    std::unique_ptr<TransactionArray> _array;
    int _told = 0;
};
} // namespace

TEST_F(ZuDynamicArrayTest, FollowsCreatesOfItsAccountOnlyInDateOrder) {
    transaction(_checking, 3, "third");
    transaction(_savings, 2, "elsewhere");
    transaction(_checking, 1, "first");
    EXPECT_EQ(memos(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(_told, 2);
}

TEST_F(ZuDynamicArrayTest, ResortsOnDateAndDropsOnAccountChangeWithoutTakingBack) {
    auto a = transaction(_checking, 1, "a");
    transaction(_checking, 2, "b");
    a->setDate(Date(5 * 86400.0));
    EXPECT_EQ(memos(), (std::vector<std::string>{"b", "a"}));
    a->setAccount(_savings);
    EXPECT_EQ(memos(), (std::vector<std::string>{"b"}));
    a->setAccount(_checking);
    a->save();
    EXPECT_EQ(memos(), (std::vector<std::string>{"b"}));
    _array->setIncludeObject(_checking);
    EXPECT_EQ(memos(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ZuDynamicArrayTest, DeletionRemovesHeldRecordsAndIgnoresOthers) {
    auto held = transaction(_checking, 1, "held");
    auto other = transaction(_savings, 1, "other");
    _told = 0;
    other->deleteRecord();
    EXPECT_EQ(_told, 0);
    held->deleteRecord();
    EXPECT_TRUE(memos().empty());
    EXPECT_EQ(_told, 1);
}

TEST_F(ZuDynamicArrayTest, UndeletingAHeldRecordDoesNotHoldItTwice) {
    auto t = transaction(_checking, 1, "once");
    t->deleteRecord();
    t->undelete();
    EXPECT_EQ(memos(), (std::vector<std::string>{"once"}));
    TransactionArray all([] { return FKDTransaction::transactions(); },
                         [](const FKDTransaction&, const FKDTransaction&) { return 0; }, "date");
    FKDTransaction::notificationCenter().post(ZuUndeletedNotification, t->notificationObject());
    EXPECT_EQ(all.count(), 1u);
}
