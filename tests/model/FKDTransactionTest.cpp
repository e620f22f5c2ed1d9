/*
 * Checks transactions on real accounts: balance order, signs, currency conversion, splits, purging
 * and, above all, the link between the two sides of a transfer. In a whole transfer the two
 * transactions carry each other's uid; in a split transfer one split of the source names the
 * partner, and the partner carries the source's uid and the split's index. The tests make a link
 * by setting an account's category, fetch the other side with transferTransaction, change one side
 * and look at the other. Where a change may cut the link, the partner is fetched beforehand, as it
 * could not be reached through the source afterwards.
 */
#include "FKDClass.h"
#include "FKMoney.h"
#include "InternalInconsistencyException.h"
#include "MoneyModelTest.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
class FKDTransactionTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        _dollars = currency("$", 1, 1.0);
        // Amounts leaving this currency are divided by the rate: 20 in Euro become 20 / 0.8 = 25
        // in Checking, and 40 become 50. The transfer tests below count on these numbers.
        _euros = currency("€", 2, 0.8);
        _checking = account("Checking", _dollars);
        _savings = account("Savings", _dollars);
        _euro = account("Euro", _euros);
    }

    // A Withdrawal of 60 in Checking split into a transfer of 30 to Savings, 20 for Food and 10 for Rent.
    FKDTransaction::Pointer splitSource() {
        auto source = transaction(_checking, withdrawal(), 60.0);
        auto business = FKDClass::findOrCreateByName("Business");
        // An account's category is what turns a split into a transfer, so only index 0 gets a
        // partner; the other two have plain categories. The three amounts add up to the
        // transaction's 60.
        source->updateSplitAtIndex(0, _savings->category(), business, std::string("to savings"), 30.0);
        source->updateSplitAtIndex(1, category("Food"), nullptr, std::nullopt, 20.0);
        source->updateSplitAtIndex(2, category("Rent"), nullptr, std::nullopt, 10.0);
        source->saveTransaction();
        return source;
    }

    // Reads the amounts in the order of sortedSplits, so that a test can compare them with a plain
    // list.
    static std::vector<double> splitAmounts(const FKDTransaction::Pointer& transaction) {
        std::vector<double> amounts;
        for (const auto& split : transaction->sortedSplits())
            amounts.push_back(split->amount());
        return amounts;
    }

    std::shared_ptr<FKDCurrency> _dollars, _euros;
    FKDAccount::Pointer _checking, _savings, _euro;
};
} // namespace

TEST_F(FKDTransactionTest, BalanceOrderIsDateThenCheckNumberOrTypeThenUid) {
    // The local variable hides the fixture's helper of the same name, so the helper needs this->
    // here and in the lines below.
    auto deposit = transaction(_checking, this->deposit(), 1.0);
    auto check10 = transaction(_checking, check(), 1.0);
    check10->setCheckNumber(10);
    auto check9 = transaction(_checking, check(), 1.0);
    check9->setCheckNumber(9);
    auto earlier = transaction(_checking, this->deposit(), 1.0, kNow - 60);
    auto twin = transaction(_checking, this->deposit(), 1.0);
    // The two uids differ in the first byte, 0xFF against 0x7F. Compared as unsigned bytes the
    // twin comes last; as signed ones 0xFF would be -1 and come first.
    twin->setUid(Value::Data{0xFF, 0, 0, 0, 0, 0, 0, 0});
    deposit->setUid(Value::Data{0x7F, 0xFF, 0, 0, 0, 0, 0, 0});

    // The list starts as the exact reverse of the expected order, so a comparison that leaves any
    // pair undecided or turned round shows in the result.
    std::vector<FKDTransaction::Pointer> list{twin, deposit, check10, check9, earlier};
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a->compareForBalanceOrder(*b) < 0; });
    // The date decides first, which puts the one a minute earlier in front. Check numbers compare
    // as numbers, 9 before 10, where text would put "10" first. The two deposits tie on date and
    // type, and their uids decide.
    EXPECT_EQ(list, (std::vector<FKDTransaction::Pointer>{earlier, check9, check10, deposit, twin}));
}

TEST_F(FKDTransactionTest, TheTypeGivesTheSignAndTheTypeText) {
    struct Case {
        FKDTransactionType::Pointer type;
        const char* specific;
        // The amount given is 5.0 in each case; realAmount puts the sign of the type on it.
        double realAmount;
        const char* typeText;
    };
    // A check shows its number if it has one and its type's name if not. A deposit ignores the
    // specific text "7", and a transaction without a type counts as positive and shows nothing.
    for (const Case& c : std::vector<Case>{{check(), "101", -5.0, "101"},
                                           {check(), "", -5.0, "Check"},
                                           {withdrawal(), "", -5.0, "Withdrawal"},
                                           {deposit(), "7", 5.0, "Deposit"},
                                           {nullptr, "", 5.0, ""}}) {
        auto t = transaction(_checking, c.type, 5.0);
        t->setSpecific(std::string(c.specific));
        EXPECT_DOUBLE_EQ(t->realAmount(), c.realAmount) << c.typeText;
        EXPECT_EQ(t->typeAsString(), c.typeText);
    }
    // Only a check has a check number; asking a deposit for one throws instead of answering zero.
    EXPECT_THROW(transaction(_checking, deposit(), 1.0)->checkNumber(), InternalInconsistencyException);
}

TEST_F(FKDTransactionTest, TransferToAnotherCurrencyFollowsAmountTypeAndCategory) {
    auto withdrawal = transaction(_euro, this->withdrawal(), 20.0);
    withdrawal->setPayeeName(std::string("Exchange"));
    // Setting another account's category makes the partner at once, so what it copies, such as the
    // payee, is set before.
    withdrawal->setCategoryAndAdjustTransfer(_checking->category());
    withdrawal->saveTransaction();

    auto deposit = withdrawal->transferTransaction();
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->account(), _checking);
    EXPECT_EQ(deposit->type(), this->deposit());
    // Converted from euros to dollars: 20 / 0.8 = 25.
    EXPECT_DOUBLE_EQ(deposit->amount(), 25.0);
    // The partner's category points back at the source's account, as the source's points at the
    // partner's.
    EXPECT_EQ(deposit->category()->name(), "[Euro]");
    EXPECT_EQ(deposit->payeeName(), "Exchange");
    EXPECT_EQ(deposit->transferUid(), withdrawal->uid());
    EXPECT_EQ(withdrawal->transferUid(), deposit->uid());
    EXPECT_FALSE(deposit->newRecord());

    withdrawal->setAmount(40.0);
    // Carries the new amount over to the existing partner, converted again: 40 / 0.8 = 50.
    withdrawal->updateTransferAmount();
    EXPECT_DOUBLE_EQ(deposit->amount(), 50.0);
    withdrawal->setTypeAndAdjustTransfer(this->deposit());
    EXPECT_EQ(deposit->type(), this->withdrawal());

    // A category that belongs to no account ends the transfer: the partner is deleted and the
    // source's link is cleared, while the source itself stays with its new category.
    withdrawal->setCategoryAndAdjustTransfer(category("Travel"));
    EXPECT_TRUE(deposit->deleted());
    EXPECT_TRUE(withdrawal->transferUid().empty());
    EXPECT_EQ(withdrawal->category()->name(), "Travel");
}

TEST_F(FKDTransactionTest, ATransferPartnerIsInItsAccountsCurrency) {
    auto withdrawal = transaction(_euro, this->withdrawal(), 20.0);
    withdrawal->setCategoryAndAdjustTransfer(_checking->category());
    auto deposit = withdrawal->transferTransaction();
    ASSERT_NE(deposit, nullptr);
    // The partner takes the currency of the account it lands in, not that of the source it was
    // made from.
    EXPECT_EQ(deposit->originalCurrency(), _dollars);
    EXPECT_EQ(deposit->type(), this->deposit());
}

// Whether the currencies are the same or not, an amount comes back as money arithmetic gives it back;
// the divisor for many amounts gives the same up to the last bit, and the same currency nothing to do.
TEST_F(FKDTransactionTest, ConvertingAnAmountAnswersAsMoneyArithmetic) {
    auto plain = account("Plain");
    // The rate is a ten-millionth away from 1, so code that took nearly equal rates for the same
    // currency would give a different amount here.
    auto odd = account("Odd", currency("¤", 3, 1.0000001));
    // Covers two accounts of one currency, an account with itself, two currencies, an account made
    // without naming a currency, and no account on either side or on both.
    const FKDAccount* pairs[][2] = {
        {_checking.get(), _savings.get()}, {_checking.get(), nullptr}, {nullptr, _checking.get()},
        {_checking.get(), plain.get()},    {_euro.get(), nullptr},     {_checking.get(), _euro.get()},
        {_euro.get(), _euro.get()},        {odd.get(), nullptr},       {nullptr, nullptr},
    };
    for (auto [from, to] : pairs)
        for (double amount :
             {0.1, 0.3, -42.17, 1.0 / 3.0, 1e-9, 123456789.123, 5e300, 0.0, -0.0, std::nan("")}) {
            auto currencyOf = [](const FKDAccount* account) {
                return account ? account->currency() : nullptr;
            };
            double money = FKMoney::moneyWithAmount(amount, currencyOf(from))
                               .convertToCurrency(currencyOf(to))
                               .doubleValue();
            double converted = FKDTransaction::convertAmount(amount, from, to);
            std::string names = (from ? from->name() : "none") + " to " + (to ? to->name() : "none");
            // NaN equals nothing, not even itself, so for the NaN amount this holds only if both
            // ways answer an ordinary number.
            EXPECT_EQ(converted, money) << names << " " << amount;
            // Equality takes 0.0 and -0.0 as the same, so the sign of a zero needs a check of its
            // own.
            EXPECT_EQ(std::signbit(converted), std::signbit(money)) << names << " " << amount;
            double divisor = FKDTransaction::conversionDivisor(from, to);
            // The divisor is for finite amounts other than zero; the special values are settled by
            // the comparison with convertAmount above.
            if (!std::isfinite(amount) || amount == 0.0) continue;
            // A divisor of exactly 1.0 tells the caller to leave amounts alone, so the converted
            // amount must equal the given one to the last bit. With another divisor the tolerance
            // is relative, because the amounts reach from 1e-9 to 5e300.
            if (divisor == 1.0)
                EXPECT_EQ(amount, converted) << names << " " << amount;
            else
                EXPECT_NEAR(amount / divisor, converted, std::abs(converted) * 1e-15)
                    << names << " " << amount;
        }
}

TEST_F(FKDTransactionTest, DeletingEitherSideOfAWholeTransferDeletesBoth) {
    auto source = _savings->transferTo(_checking, Date(kNow), 12.0, "Transfer", 1);
    auto partner = source->transferTransaction();
    ASSERT_NE(partner, nullptr);
    // The 1 passed as last argument to transferTo does not turn up as the partner's status.
    EXPECT_EQ(partner->status(), 0);
    // Starts from the partner, so the deletion has to find its way back to the source.
    partner->deleteWithTransfer();
    EXPECT_TRUE(partner->deleted());
    EXPECT_TRUE(source->deleted());
}

TEST_F(FKDTransactionTest, AnAccountCategoryWithoutItsAccountMakesNoPartner) {
    // The name has the brackets of an account category, but no account goes with it.
    auto gone = category("[Closed]");
    auto t = transaction(_checking, withdrawal(), 5.0);
    t->setCategoryAndAdjustTransfer(gone);
    // With no account to hold a partner, the category is dropped altogether instead of staying as
    // a transfer that leads nowhere.
    EXPECT_EQ(t->category(), nullptr);
    EXPECT_TRUE(t->transferUid().empty());

    // The transaction's own account is accepted as the target: the partner then lies in the same
    // account as the source.
    t->setCategoryAndAdjustTransfer(_checking->category());
    auto partner = t->transferTransaction();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->account(), _checking);
}

TEST_F(FKDTransactionTest, SplitTransferPartnerCarriesTheSplitsSlotAndFollowsItsAmount) {
    auto source = splitSource();
    auto split = source->splitAtIndex(0);
    auto partner = split->transferTransaction();
    ASSERT_NE(partner, nullptr);
    EXPECT_TRUE(partner->splitTransfer());
    EXPECT_EQ(partner->splitTransferIndex(), 0);
    // The uid is that of the whole source transaction, so the partner needs the index above as
    // well to find its split.
    EXPECT_EQ(partner->transferUid(), source->uid());
    EXPECT_EQ(partner->transactionClass()->name(), "Business");
    EXPECT_EQ(partner->category(), _checking->category());
    // The link and the category belong to the split; the source itself carries neither, which
    // tells a split transfer from a whole one.
    EXPECT_TRUE(source->transferUid().empty());
    EXPECT_EQ(source->category(), nullptr);

    // The same account category with a new amount keeps the partner and changes it in place, from
    // 30 to 35, instead of making another.
    source->updateSplitAtIndex(0, _savings->category(), nullptr, std::nullopt, 35.0);
    EXPECT_DOUBLE_EQ(partner->amount(), 35.0);
    partner->updateTransferAmount(); // unchanged: the link holds
    EXPECT_EQ(split->transferUid(), partner->uid());
}

TEST_F(FKDTransactionTest, SplitTransferToAnotherCurrencyConverts) {
    auto source = transaction(_euro, withdrawal(), 20.0);
    source->updateSplitAtIndex(0, _checking->category(), nullptr, std::nullopt, 20.0);
    auto partner = source->splitAtIndex(0)->transferTransaction();
    ASSERT_NE(partner, nullptr);
    EXPECT_DOUBLE_EQ(partner->amount(), 25.0);
    // Both the first amount and the later one are converted: 20 / 0.8 = 25, then 40 / 0.8 = 50.
    source->updateSplitAtIndex(0, _checking->category(), nullptr, std::nullopt, 40.0);
    EXPECT_DOUBLE_EQ(partner->amount(), 50.0);
}

// Whatever is done to the partner, the source keeps its type, amount and three splits; only the
// transfer split loses its link.
TEST_F(FKDTransactionTest, ChangingASplitTransferPartnerUnlinksOnlyItsSourceSplit) {
    struct Case {
        const char* action;
        std::function<void(const FKDTransaction::Pointer&)> apply;
        bool partnerDeleted;
    };
    std::vector<Case> cases{
        {"delete", [](const auto& p) { p->deleteWithTransfer(); }, true},
        {"category", [](const auto& p) { p->setCategoryAndAdjustTransfer(category("Gift")); }, false},
        {"type", [](const auto& p) { p->setTypeAndAdjustTransfer(FKDTransactionType::withdrawal()); }, false},
        {"amount",
         [](const auto& p) {
             // 99 differs from the split's 30, and that is what cuts the link; an unchanged amount
             // would keep it.
             p->setAmount(99.0);
             p->updateTransferAmount();
         },
         false},
        {"purge", [](const auto& p) { p->purge(); }, true},
    };
    for (const Case& c : cases) {
        // Each case needs a source of its own, since the action before has cut the link of the
        // last one.
        auto source = splitSource();
        auto split = source->splitAtIndex(0);
        auto partner = split->transferTransaction();
        ASSERT_NE(partner, nullptr) << c.action;
        c.apply(partner);
        // Saving the partner after the action, even a deleted one, must not restore the link or
        // touch the source.
        partner->saveTransaction();

        EXPECT_FALSE(source->deleted()) << c.action;
        EXPECT_EQ(source->type(), withdrawal()) << c.action;
        EXPECT_DOUBLE_EQ(source->amount(), 60.0) << c.action;
        // The first split keeps its 30 although it is no longer a transfer, so the splits still
        // add up to 60.
        EXPECT_EQ(splitAmounts(source), (std::vector<double>{30.0, 20.0, 10.0})) << c.action;
        EXPECT_TRUE(split->transferUid().empty()) << c.action;
        EXPECT_EQ(split->category(), nullptr) << c.action;
        // Nobody saved the source here, so the split must have been saved when it was unlinked;
        // otherwise the file would still hold the old link.
        EXPECT_FALSE(split->hasUnsavedChanges()) << c.action;
        EXPECT_EQ(source->splitAtIndex(1)->category()->name(), "Food") << c.action;
        EXPECT_EQ(partner->deleted(), c.partnerDeleted) << c.action;
        EXPECT_FALSE(partner->splitTransfer()) << c.action;
        EXPECT_TRUE(partner->transferUid().empty()) << c.action;
    }
}

TEST_F(FKDTransactionTest, ChangingASplitSourcesTypeGivesItsSplitsPartnersTheOppositeType) {
    auto source = splitSource();
    auto partner = source->splitAtIndex(0)->transferTransaction();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->type(), deposit());
    source->setTypeAndAdjustTransfer(deposit());
    EXPECT_EQ(partner->type(), withdrawal());
    // The partner's new type is saved along with the change, without a save of its own.
    EXPECT_FALSE(partner->hasUnsavedChanges());
    source->setTypeAndAdjustTransfer(withdrawal());
    EXPECT_EQ(partner->type(), deposit());
    EXPECT_EQ(source->splitAtIndex(0)->transferUid(), partner->uid()) << "the link holds";
}

TEST_F(FKDTransactionTest, APlainCategoryDeletesTheSplitsAndTheSplitsPartner) {
    auto source = splitSource();
    // Fetched while the split still exists; the next step deletes the splits, and with them the
    // way to the partner.
    auto partner = source->splitAtIndex(0)->transferTransaction();
    source->setCategoryAndAdjustTransfer(category("Groceries"));
    EXPECT_FALSE(source->hasSplits());
    EXPECT_TRUE(partner->deleted());
    EXPECT_EQ(source->category()->name(), "Groceries");
}

TEST_F(FKDTransactionTest, DeletingASplitSourceDeletesItsSplitsPartners) {
    auto source = splitSource();
    // The split is held here so that its deleted flag can be read after its source is gone.
    auto split = source->splitAtIndex(0);
    auto partner = split->transferTransaction();
    source->deleteWithTransfer();
    EXPECT_TRUE(source->deleted());
    EXPECT_TRUE(split->deleted());
    EXPECT_TRUE(partner->deleted());
}

TEST_F(FKDTransactionTest, TheSplitEditorsRowsBecomeSplits) {
    auto t = transaction(_checking, withdrawal(), 25.0);
    t->setMemo(std::string("weekly"));
    t->setCategory(category("Food"));
    Value::Dictionary initial = t->dictionaryForInitialSplit();
    // The first row takes over what the transaction itself holds. It has no class, so the row has
    // no key for one, rather than an empty value.
    EXPECT_EQ(initial,
              (Value::Dictionary{{"amount", 25.0}, {"memo", "weekly"}, {"splitCategoryName", "Food"}}));
    auto rows = t->listOfDictionariesForEditingSplits(initial);
    // The editor gets ten rows, the unused ones being empty dictionaries.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], initial);
    EXPECT_TRUE(rows[9].empty());

    rows[0] = {{"amount", 15.0}, {"splitCategoryName", "Food:Lunch"}, {"splitClassName", "Business"}};
    // Leaves rows 1 and 2 empty, to show that a split keeps its slot when there are gaps. The
    // filled rows add up to the transaction's 25: 15 + 10.
    rows[3] = {{"amount", 10.0}, {"memo", "tip"}};
    t->updateSplitsFromList(rows);
    // Each row has become a split, the empty ones too, until removeEmptySplits drops them. The
    // transaction's own category is gone, as the splits carry the categories now.
    EXPECT_EQ(t->splits().size(), 10u);
    EXPECT_EQ(t->category(), nullptr);
    t->removeEmptySplits();
    EXPECT_EQ(splitAmounts(t), (std::vector<double>{15.0, 10.0}));
    EXPECT_EQ(t->splitAtIndex(0)->categoryFullNameForDisplay(), "Food:Lunch");
    // Found by its stored index 3, not by its place in the list, where only two splits are left.
    EXPECT_EQ(t->splitAtIndex(3)->memo(), "tip");

    // The empty dictionary does not show up as row 0, because existing splits fill the rows, each
    // at its own index.
    auto again = t->listOfDictionariesForEditingSplits({});
    EXPECT_EQ(again[0], rows[0]);
    EXPECT_EQ(again[3], rows[3]);
    EXPECT_TRUE(again[1].empty());
    EXPECT_EQ(t->categoryFullNameForDisplay(), "-SPLIT-");
    EXPECT_EQ(t->classNameForDisplay(), "");
}

TEST_F(FKDTransactionTest, TemplatesNeverMakeTransfers) {
    auto scheduled = _checking->createScheduledTransaction();
    scheduled->updateSplitAtIndex(0, _savings->category(), nullptr, std::nullopt, 5.0);
    // The split keeps the account's category, so the template remembers where the money should go,
    // but nothing is booked in Savings.
    EXPECT_EQ(scheduled->splitAtIndex(0)->category(), _savings->category());
    EXPECT_TRUE(scheduled->splitAtIndex(0)->transferUid().empty());
    EXPECT_TRUE(_savings->transactions().empty());
}

TEST_F(FKDTransactionTest, PurgingATransferSourceLeavesThePartnerAsAPlainTransaction) {
    auto source = _checking->transferTo(_savings, Date(kNow), 40.0, "Transfer", 0);
    auto partner = source->transferTransaction();
    source->purge();
    EXPECT_TRUE(source->deleted());
    // Purging moves the signed amount into the account's beginning balance, 0 - 40 = -40, so that
    // the balance stays the same without the transaction.
    EXPECT_DOUBLE_EQ(_checking->beginningBalance(), -40.0);
    EXPECT_FALSE(partner->deleted());
    EXPECT_EQ(partner->category(), nullptr);
    EXPECT_TRUE(partner->transferUid().empty());
    // The unlinked partner has been saved already; otherwise the file would keep a link to a
    // purged source.
    EXPECT_FALSE(partner->hasUnsavedChanges());

    auto voided = transaction(_checking, withdrawal(), 7.0);
    voided->setStatus(FKDTransaction::kStatusVoid);
    voided->purge();
    // A void transaction counts for nothing, so the balance stays at -40 and does not become -47.
    EXPECT_DOUBLE_EQ(_checking->beginningBalance(), -40.0);
}

TEST_F(FKDTransactionTest, PurgingASplitSourceUnlinksTheSplitsPartner) {
    auto source = splitSource();
    auto partner = source->splitAtIndex(0)->transferTransaction();
    source->purge();
    EXPECT_FALSE(partner->deleted());
    EXPECT_FALSE(partner->splitTransfer());
    // -1 stands for no split, since 0 is the index of a real one.
    EXPECT_EQ(partner->splitTransferIndex(), -1);
    EXPECT_EQ(partner->category(), nullptr);
}

TEST_F(FKDTransactionTest, ForgettingADeletedRecordClearsItEverywhere) {
    auto food = category("Food");
    auto business = FKDClass::findOrCreateByName("Business");
    auto plain = transaction(_checking, check(), 3.0);
    plain->setCategory(food);
    plain->setTransactionClass(business);
    // Saved first, so that the later check for unsaved changes shows what the forgetting itself
    // left behind.
    plain->save();
    auto split = transaction(_checking, withdrawal(), 3.0);
    split->updateSplitAtIndex(0, food, business, std::nullopt, 3.0);
    split->save();

    for (const auto& t : {plain, split}) {
        t->forgetCategory(food);
        t->forgetTransactionClass(business);
        t->forgetTransactionType(check());
    }
    EXPECT_EQ(plain->category(), nullptr);
    EXPECT_EQ(plain->transactionClass(), nullptr);
    // A transaction is not left without a type: one that loses its type falls back to the
    // withdrawal type, which has the same sign as a check. The split one was a withdrawal already
    // and stays so.
    EXPECT_EQ(plain->type(), withdrawal());
    EXPECT_FALSE(plain->hasUnsavedChanges());
    EXPECT_EQ(split->splitAtIndex(0)->category(), nullptr);
    EXPECT_EQ(split->splitAtIndex(0)->splitClass(), nullptr);
    EXPECT_EQ(split->type(), withdrawal());
}

TEST_F(FKDTransactionTest, DisplayTextsAndTextSearch) {
    auto t = transaction(_checking, withdrawal(), 3.0);
    t->setPayeeName(std::string("Corner Shop"));
    t->setCategory(FKDCategory::findOrCreateByFullName("Food:Lunch"));
    EXPECT_EQ(t->categoryFullNameForDisplay(), "Food:Lunch");
    // The search ignores case and looks into the payee as well as the category's name.
    EXPECT_TRUE(t->containsText("corner"));
    EXPECT_TRUE(t->containsText("FOOD"));
    EXPECT_FALSE(t->containsText("rent"));
    t->deleteTransaction();
    // Deletion takes precedence over the category, which is still set.
    EXPECT_EQ(t->categoryFullNameForDisplay(), "DELETED");

    // A transfer that has lost its category shows its partner's account.
    auto source = _savings->transferTo(_checking, Date(kNow), 1.0, "Transfer", 0);
    // The plain setter leaves the link alone, unlike setCategoryAndAdjustTransfer, so the partner
    // can still be found for the text.
    source->setCategory(nullptr);
    EXPECT_EQ(source->categoryFullNameForDisplay(), "[Checking]");
}

TEST_F(FKDTransactionTest, AMissingWithdrawalTypeIsAnExceptionNotAnAbort) {
    // Takes away a record that transferTo needs for one of its two sides.
    FKDTransactionType::withdrawal()->deleteRecord();
    EXPECT_THROW(_checking->transferTo(_savings, Date(kNow), 1.0, "Transfer", 0),
                 InternalInconsistencyException);
}

TEST_F(FKDTransactionTest, ADiscardedNewTransactionIsNeverWritten) {
    auto cancelled = _checking->createTransaction();
    cancelled->setType(withdrawal());
    cancelled->setAmount(20.0);
    // The source is still unsaved, yet its partner in Savings is written at once. Discarding the
    // source therefore has to delete a partner that is already in the file.
    cancelled->setCategoryAndAdjustTransfer(_savings->category());
    auto partner = cancelled->transferTransaction();
    ASSERT_NE(partner, nullptr) << "the partner is saved at once";
    auto split = _euro->createTransaction();
    split->updateSplitAtIndex(0, _savings->category(), nullptr, std::nullopt, 5.0);
    auto splitPartner = split->splitAtIndex(0)->transferTransaction();
    ASSERT_NE(splitPartner, nullptr);

    cancelled->discardNew();
    split->discardNew();
    EXPECT_TRUE(_checking->transactions().empty());
    EXPECT_TRUE(_euro->transactions().empty());
    EXPECT_TRUE(partner->deleted());
    EXPECT_TRUE(splitPartner->deleted());
    // If an account still held a discarded transaction, this save could write it; the queries
    // below then look at the stored rows.
    _checking->save();
    _euro->save();
    EXPECT_TRUE(FKDTransaction::findAllByAccountId(_checking->identifier()).empty());
    EXPECT_TRUE(FKDTransaction::findAllByAccountId(_euro->identifier()).empty());
    EXPECT_TRUE(FKDTransaction::findAllByAccountId(_savings->identifier()).empty());
    // The helper's transaction is saved, and a saved one has to be deleted, not discarded.
    EXPECT_THROW(transaction(_checking, withdrawal(), 1.0)->discardNew(), InternalInconsistencyException);
}

TEST_F(FKDTransactionTest, ATransactionThatWasNeverSavedCannotBeDeletedOrPurged) {
    const std::vector<std::pair<const char*, std::function<void(FKDTransaction&)>>> actions = {
        {"delete", [](FKDTransaction& t) { t.deleteTransaction(); }},
        {"delete with transfer", [](FKDTransaction& t) { t.deleteWithTransfer(); }},
        {"purge", [](FKDTransaction& t) { t.purge(); }},
    };
    // A beginning balance other than zero makes a wrong purge visible: counting the unsaved
    // withdrawal of 20 would turn 1 into -19.
    _checking->setBeginningBalance(1.0);
    _checking->save();
    for (const auto& [what, action] : actions) {
        auto unsaved = _checking->createTransaction();
        unsaved->setType(withdrawal());
        unsaved->setAmount(20.0);
        EXPECT_THROW(action(*unsaved), InternalInconsistencyException) << what;
        // The refusal has to come before any change, so neither the flag nor the balance may have
        // moved.
        EXPECT_FALSE(unsaved->deleted()) << what;
        EXPECT_DOUBLE_EQ(_checking->beginningBalance(), 1.0) << what;
        // The cut-off lies a day, 86400 seconds, after kNow, so the unsaved transaction is not
        // spared merely because of its date.
        _checking->purgeBefore(Date(kNow + 86400));
        EXPECT_DOUBLE_EQ(_checking->beginningBalance(), 1.0) << what << ": the account's purge skips it";
        unsaved->discardNew();
    }
}
