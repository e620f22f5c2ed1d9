#include "FKRegister.h"

#include "InternalInconsistencyException.h"
#include "MoneyModelTest.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <map>

namespace {
constexpr double kDay = 86400.0;

// A dollar checking account with a cleared deposit, a check and a reconciled deposit on one date (the
// deposit made first), a void withdrawal, a scheduled template and a transaction ticked for
// reconciliation; a euro account; an account outside the master balance; an empty one.
class FKRegisterTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        dollar = currency("$", 1, 1.0);
        euro = currency("EUR", 2, 0.8);
        checking = accountWith("Checking", dollar, 100.0);
        cleared = entry(checking, deposit(), 50.0, kNow, FKDTransaction::kStatusCleared);
        reconciled = entry(checking, deposit(), 30.0, kNow + kDay, FKDTransaction::kStatusReconciled);
        check101 = entry(checking, check(), 20.0, kNow + kDay, FKDTransaction::kStatusNotCleared);
        check101->setCheckNumber(101);
        check101->save();
        voided = entry(checking, withdrawal(), 40.0, kNow + 2 * kDay, FKDTransaction::kStatusVoid);
        pending = entry(checking, withdrawal(), 5.0, kNow + 3 * kDay, FKDTransaction::kStatusNotCleared);
        pending->setPendingReconcileAndSave(true);
        scheduled = checking->createScheduledTransaction();
        scheduled->setType(withdrawal());
        scheduled->setAmount(1000.0);
        scheduled->setDate(Date(kNow));
        scheduled->save();
        euros = accountWith("Euros", euro, 80.0);
        outside = accountWith("Outside", dollar, 1000.0);
        outside->setIncludeInMasterBalance(false);
        outside->save();
        empty = accountWith("Empty", dollar, 7.5);
    }

    static FKDAccount::Pointer accountWith(const std::string& name,
                                           const std::shared_ptr<FKDCurrency>& currency, double beginning) {
        auto result = account(name, currency);
        result->setBeginningBalance(beginning);
        result->setIncludeInMasterBalance(true);
        result->save();
        return result;
    }

    static FKDTransaction::Pointer entry(const FKDAccount::Pointer& account,
                                         const std::shared_ptr<FKDTransactionType>& type, double amount,
                                         double date, int status) {
        auto result = transaction(account, type, amount, date);
        result->setStatus(status);
        result->save();
        return result;
    }

    std::shared_ptr<FKDCurrency> dollar, euro;
    FKDAccount::Pointer checking, euros, outside, empty;
    FKDTransaction::Pointer cleared, reconciled, check101, voided, pending, scheduled;
};

double amountOf(const std::optional<FKMoney>& money) {
    return money ? money->doubleValue() : -1e9;
}

TEST_F(FKRegisterTest, AccountsHaveTheirBalanceAndClearedBalance) {
    FKRegister reg;
    EXPECT_EQ(amountOf(reg.balanceForAccount(*checking)), 155.0);
    EXPECT_EQ(amountOf(reg.clearedBalanceForAccount(*checking)), 180.0);
    EXPECT_EQ(reg.balanceForAccount(*checking)->currency(), dollar);
    EXPECT_EQ(amountOf(reg.balanceForAccount(*euros)), 80.0);
    EXPECT_EQ(reg.balanceForAccount(*euros)->currency(), euro);
    EXPECT_EQ(amountOf(reg.balanceForAccount(*empty)), 7.5);
    EXPECT_EQ(amountOf(reg.clearedBalanceForAccount(*empty)), 7.5);
    EXPECT_EQ(checking->balance(), 155.0);
    EXPECT_EQ(checking->clearedBalance(), 180.0);
}

TEST_F(FKRegisterTest, RunningBalancesFollowTheBalanceOrder) {
    FKRegister reg;
    // The check comes before the deposit of its date although the deposit was made first.
    std::map<FKDTransaction*, double> expected{
        {cleared.get(), 150.0}, {check101.get(), 130.0}, {reconciled.get(), 160.0}, {pending.get(), 155.0}};
    for (auto [transaction, balance] : expected) {
        EXPECT_EQ(amountOf(reg.runningBalanceForTransaction(*transaction)), balance);
        EXPECT_EQ(reg.balanceAmountForTransaction(*transaction), balance);
    }
    EXPECT_EQ(reg.balanceForTransaction(*check101), std::optional<std::string>("$ 130.00"));
    for (const auto& uncounted : {voided, scheduled}) {
        EXPECT_FALSE(reg.balanceForTransaction(*uncounted));
        EXPECT_EQ(reg.balanceAmountForTransaction(*uncounted), 0.0);
    }
}

// Same-day rows of one type follow their uids' bytes: a missing uid first, a longer uid after its own
// first eight bytes.
TEST_F(FKRegisterTest, SameDayRowsOfOneTypeFollowTheirUids) {
    auto same = accountWith("Same", dollar, 0.0);
    auto entryWithUid = [&](double amount, std::optional<Value::Data> uid) {
        auto result = entry(same, withdrawal(), amount, kNow, FKDTransaction::kStatusNotCleared);
        result->setUid(uid);
        result->save();
        return result;
    };
    auto five = entryWithUid(1.0, Value::Data{0, 0, 0, 0, 0, 0, 0, 5});
    auto fiveLonger = entryWithUid(2.0, Value::Data{0, 0, 0, 0, 0, 0, 0, 5, 1});
    auto three = entryWithUid(4.0, Value::Data{0, 0, 0, 0, 0, 0, 0, 3});
    auto none = entryWithUid(8.0, std::nullopt);
    FKRegister reg;
    EXPECT_EQ(reg.balanceAmountForTransaction(*none), -8.0);
    EXPECT_EQ(reg.balanceAmountForTransaction(*three), -12.0);
    EXPECT_EQ(reg.balanceAmountForTransaction(*five), -13.0);
    EXPECT_EQ(reg.balanceAmountForTransaction(*fiveLonger), -15.0);
}

// 155 dollars, 80 euros at 0.8 and the empty account's 7.5; the outside account adds nothing.
TEST_F(FKRegisterTest, MasterBalanceConvertsIntoTheBaseCurrency) {
    FKRegister reg;
    EXPECT_EQ(reg.masterBalance(), 262.5);
    EXPECT_EQ(reg.masterClearedBalance(), 287.5);
    EXPECT_FALSE(reg.masterBalanceAsMoney().currency());
}

TEST_F(FKRegisterTest, AmountsThatAreNotWholeCentsStayExact) {
    auto odd = accountWith("Odd", dollar, 0.1);
    for (int i = 0; i < 3; ++i)
        transaction(odd, deposit(), 0.125);
    transaction(odd, deposit(), 0.2);
    FKRegister reg;
    EXPECT_EQ(reg.balanceForAccount(*odd)->amount(), FKDecimal("0.675"));
}

// Whole cents add up as integers until the sum would grow too large for them, and amounts beyond
// that size, or below a cent, add up in decimals beside them; every running balance stays exact.
TEST_F(FKRegisterTest, CentsAndDecimalsAddUpExactly) {
    const std::vector<std::vector<double>> kCases = {
        {0.1, 0.2, 0.3, 12.34},
        {0.125, 5.0, 0.005, -3.33},
        std::vector<double>(120, 9e12), // past the integer cents' limit
        {2e13, 0.01, -2e13, 0.01},
    };
    for (const auto& amounts : kCases) {
        auto odd = accountWith("Odd", dollar, 0.5);
        std::vector<FKDTransaction::Pointer> rows;
        {
            ZuTransaction writes;
            for (size_t i = 0; i < amounts.size(); ++i)
                rows.push_back(transaction(odd, deposit(), amounts[i], kNow + kDay * static_cast<double>(i)));
        }
        FKRegister reg;
        FKDecimal sum = DecimalNumberFromDouble(0.5);
        for (size_t i = 0; i < amounts.size(); ++i) {
            sum += DecimalNumberFromDouble(amounts[i]);
            EXPECT_EQ(reg.runningBalanceForTransaction(*rows[i])->amount(), sum) << amounts[i];
        }
        EXPECT_EQ(reg.balanceForAccount(*odd)->amount(), sum);
        odd->deleteAccount();
    }
}

TEST_F(FKRegisterTest, EveryRecomputationPostsOnce) {
    FKRegister reg;
    std::vector<const void*> senders;
    auto token = NotificationCenter::defaultCenter().addObserver(
        kBalancesChangedNotification, nullptr, [&](const Notification& n) { senders.push_back(n.object); });
    int calls = 0;
    auto observer = reg.addBalancesObserver([&] { ++calls; });
    reg.updateBalances();
    EXPECT_EQ(senders, (std::vector<const void*>{&reg}));
    EXPECT_EQ(calls, 1);
}

TEST_F(FKRegisterTest, ChangesOfTransactionsAndAccountsRecompute) {
    FKRegister reg;
    int calls = 0;
    auto observer = reg.addBalancesObserver([&] { ++calls; });
    int accountAnnouncements = 0;
    auto accounts = reg.propertyCenter().addObserver("accounts", &reg,
                                                     [&](const Notification&) { ++accountAnnouncements; });

    check101->setAmount(25.0);
    check101->save(); // "changed"
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(checking->balance(), 150.0);

    transaction(checking, deposit(), 10.0); // "created" and "changed": one recomputation
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(checking->balance(), 160.0);

    cleared->deleteTransaction(); // "deleted", then "changed"
    EXPECT_EQ(checking->balance(), 110.0);
    EXPECT_EQ(accountAnnouncements, 0);

    auto added = accountWith("Added", dollar, 40.0);
    EXPECT_EQ(amountOf(reg.balanceForAccount(*added)), 40.0);
    EXPECT_GT(accountAnnouncements, 0);
    EXPECT_EQ(reg.accounts().back(), added);
}

TEST_F(FKRegisterTest, BulkChangesRecomputeOnceWhenTheirChangeScopeEnds) {
    FKRegister reg;
    int calls = 0;
    auto observer = reg.addBalancesObserver([&] { ++calls; });
    {
        ZuChangeScope changes;
        transaction(checking, deposit(), 45.0);
        transaction(euros, deposit(), 8.0);
        EXPECT_EQ(checking->balance(), 155.0);
    }
    EXPECT_EQ(checking->balance(), 200.0);
    EXPECT_EQ(euros->balance(), 88.0);
    EXPECT_EQ(calls, 1);
}

// Every transaction of the account is deleted, and every deletion posts: the observers hear of them
// once per entity, merged.
TEST_F(FKRegisterTest, DeletingAnAccountRecomputesOncePerEntity) {
    FKRegister reg;
    int calls = 0;
    auto observer = reg.addBalancesObserver([&] { ++calls; });
    checking->deleteAccount();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reg.balanceForAccount(*checking), std::nullopt);
    EXPECT_EQ(reg.accounts().size(), 3u);
}

// Each recomputation sees the records as they are now, saved or not, whatever changed.
TEST_F(FKRegisterTest, RecomputationsSeeEveryChange) {
    FKRegister reg;
    auto savings = accountWith("Savings", dollar, 0.0);
    reg.updateBalances();

    reconciled->setAmount(60.0); // unsaved
    reg.updateBalances();
    EXPECT_EQ(checking->balance(), 185.0);

    cleared->setDate(Date(kNow + 2 * kDay)); // now after the check and the deposit
    reg.updateBalances();
    EXPECT_EQ(reg.balanceAmountForTransaction(*check101), 80.0);
    EXPECT_EQ(reg.balanceAmountForTransaction(*cleared), 190.0);

    savings->addTransaction(pending);
    reg.updateBalances();
    EXPECT_EQ(checking->balance(), 190.0);
    EXPECT_EQ(savings->balance(), -5.0);

    withdrawal()->setDebitType(false);
    reg.updateBalances();
    EXPECT_EQ(savings->balance(), 5.0);
}

// A bulk change reads every row again, laid out in the order of the last recomputation: a row whose
// date changed since and a row new since find their places all the same.
TEST_F(FKRegisterTest, RowsReadAgainAfterABulkChangeFindTheirPlaces) {
    FKRegister reg;
    cleared->setDate(Date(kNow + 2 * kDay)); // now after the check and the deposit
    auto fresh = checking->createTransaction();
    fresh->setType(deposit());
    fresh->setAmount(1.0);
    fresh->setDate(Date(kNow - kDay)); // the first row
    FKDTransaction::notificationCenter().post(ZuChangedNotification, FKDTransaction::classObject());
    std::map<FKDTransaction*, double> expected{{fresh.get(), 101.0},
                                               {check101.get(), 81.0},
                                               {reconciled.get(), 111.0},
                                               {cleared.get(), 161.0},
                                               {pending.get(), 156.0}};
    for (auto [transaction, balance] : expected)
        EXPECT_EQ(reg.balanceAmountForTransaction(*transaction), balance);
    std::vector<const FKDTransaction*> order{fresh.get(), check101.get(), reconciled.get(), cleared.get(),
                                             pending.get()};
    EXPECT_EQ(reg.transactionsInBalanceOrder(*checking), order);
}

// Running balances are those of the last recomputation until the next, whenever they are first asked
// for: edits in between change none of them.
TEST_F(FKRegisterTest, RunningBalancesStayThoseOfTheLastRecomputation) {
    FKRegister reg;
    reconciled->setAmount(60.0); // unsaved: nothing recomputes
    cleared->setDate(Date(kNow + 2 * kDay));
    std::map<FKDTransaction*, double> before{
        {cleared.get(), 150.0}, {check101.get(), 130.0}, {reconciled.get(), 160.0}, {pending.get(), 155.0}};
    for (auto [transaction, balance] : before)
        EXPECT_EQ(reg.balanceAmountForTransaction(*transaction), balance);
    reconciled->setAmount(70.0); // after the first ask
    reg.updateBalances();
    std::map<FKDTransaction*, double> after{
        {check101.get(), 80.0}, {reconciled.get(), 150.0}, {cleared.get(), 200.0}, {pending.get(), 195.0}};
    for (auto [transaction, balance] : after)
        EXPECT_EQ(reg.balanceAmountForTransaction(*transaction), balance);
}

// A row counted before its first save is found under its new identifier until the next
// recomputation, which indexes it by that.
TEST_F(FKRegisterTest, ARowSavedAfterItCountedIsFoundUnderItsNewIdentifier) {
    FKRegister reg;
    auto fresh = checking->createTransaction();
    fresh->setType(deposit());
    fresh->setAmount(1.0);
    fresh->setDate(Date(kNow + 4 * kDay));
    reg.updateBalances();
    EXPECT_EQ(reg.balanceAmountForTransaction(*fresh), 156.0);
    {
        ZuChangeScope changes;
        fresh->save();
        fresh->setAmount(2.0);
        fresh->setDate(Date(kNow - kDay));
        EXPECT_EQ(reg.balanceAmountForTransaction(*fresh), 156.0);
    }
    EXPECT_EQ(reg.balanceAmountForTransaction(*fresh), 102.0);
    EXPECT_EQ(reg.balanceAmountForTransaction(*pending), 157.0);
    fresh->setAmount(3.0);
    fresh->save();
    EXPECT_EQ(reg.balanceAmountForTransaction(*fresh), 103.0);
    EXPECT_EQ(checking->balance(), 158.0);
}

TEST_F(FKRegisterTest, TheRegisterMadeLastIsSharedUntilItGoes) {
    EXPECT_THROW(FKRegister::sharedRegister(), InternalInconsistencyException);
    {
        FKRegister reg;
        EXPECT_EQ(&FKRegister::sharedRegister(), &reg);
    }
    EXPECT_THROW(FKRegister::sharedRegister(), InternalInconsistencyException);
    EXPECT_FALSE(checking->balanceAsMoney());
}
} // namespace
