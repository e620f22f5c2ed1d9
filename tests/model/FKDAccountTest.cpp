/*
 * Tests the account record and what hangs on it: its name and category, check numbers, balances,
 * reconciliation, transfers, purging and deletion. An account gets its running figures from a
 * shared balance source, which one test replaces with fixed numbers, and keeps only the beginning
 * balance itself. Its category carries the account's name in brackets and has to follow it, which
 * is why renames go through saveAndUpdateCategory and not a plain save. Several tests compare the
 * state before and after an operation, because purging and deleting must not disturb the remaining
 * records.
 */
#include "CUID.h"
#include "FKAccountBalances.h"
#include "FKDClass.h"
#include "FKDFinancialInstitute.h"
#include "FKDScheduledTransaction.h"
#include "FKMoney.h"
#include "InternalInconsistencyException.h"
#include "LocalCalendar.h"
#include "MoneyModelTest.h"
#include "PVDateRange.h"
#include "TimeZoneScope.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
// The register's figures, as a test sets them.
class FixedBalances : public FKAccountBalances {
public:
    // The pair holds the whole balance first and the cleared balance second. Accounts are matched
    // by address, so the entry must be made with the very object the test asks.
    std::map<const FKDAccount*, std::pair<double, double>> figures;

    std::optional<FKMoney> balanceForAccount(const FKDAccount& account) const override {
        auto it = figures.find(&account);
        return it == figures.end() ? std::nullopt : std::optional(FKMoney::moneyWithAmount(it->second.first));
    }
    std::optional<FKMoney> clearedBalanceForAccount(const FKDAccount& account) const override {
        auto it = figures.find(&account);
        return it == figures.end() ? std::nullopt
                                   : std::optional(FKMoney::moneyWithAmount(it->second.second));
    }
};

// Adds an independent sum of an account's transactions and a maker of transactions in a given
// status to the shared fixture.
class FKDAccountTest : public MoneyModelTest {
protected:
    // The beginning balance and every counted register transaction, as the register adds them up.
    static double computedBalance(const FKDAccount::Pointer& account) {
        double balance = account->beginningBalance();
        for (const auto& t : account->transactions())
            if (t->kind() == FKDTransaction::kKindRegister && !t->isVoid()) balance += t->realAmount();
        return balance;
    }

    // Makes one withdrawal of 1.0 for each kind, in the order given, so made[i] has the kind
    // kinds[i]. Status and kind are set after the transaction exists and need the second save to
    // reach the database, where the account's lists may look.
    static std::vector<FKDTransaction::Pointer> ofStatus(const FKDAccount::Pointer& account, int status,
                                                         std::vector<int> kinds) {
        std::vector<FKDTransaction::Pointer> made;
        for (int kind : kinds) {
            auto t = transaction(account, withdrawal(), 1.0);
            t->setStatus(status);
            t->setKind(kind);
            t->save();
            made.push_back(t);
        }
        return made;
    }
};
} // namespace

TEST_F(FKDAccountTest, AccountNamesAreOneToTwentyFiveCharactersWithoutForbiddenOnes) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Length counts characters and not bytes: 24 letters and "ü" are 25 characters but 26 bytes in
    // UTF-8, and still valid.
    std::vector<Case> cases{{"Checking", true},
                            {"", false},
                            {std::string(25, 'a'), true},
                            {std::string(26, 'a'), false},
                            {std::string(24, 'a') + "ü", true}};
    // Tries every forbidden character by itself behind a good name, so a character added to the
    // constant is covered without a change here.
    for (char c : std::string(FKDAccount::kInvalidAccountNameCharacters))
        cases.push_back({std::string("Visa") + c, false});
    for (const Case& c : cases)
        EXPECT_EQ(FKDAccount::isValidAccountName(c.name), c.valid) << c.name;

    // The colon becomes a dash and the text is cut at 25 characters. The cut falls right behind
    // "for ", and the trailing space is kept.
    EXPECT_EQ(FKDAccount::sanitizeAccountName("Savings:Holiday fund for 2025"), "Savings-Holiday fund for ");
    // 26 characters are cut to 25, which drops the second "ü" whole; a cut by bytes would have
    // lost or split the first one too.
    EXPECT_EQ(FKDAccount::sanitizeAccountName(std::string(24, 'a') + "üü"), std::string(24, 'a') + "ü");
    EXPECT_EQ(FKDAccount::sanitizeAccountName("a/b\\c*d?e\"f<g>h|i"), "a-b-c-d-e-f-g-h-i");
}

TEST_F(FKDAccountTest, AnAccountNameIsValidAndUniqueIgnoringCase) {
    auto savings = account("Savings");
    auto fresh = FKDAccount::createNewAccount();
    struct Case {
        const char* name;
        const FKDAccount::Pointer& naming;
        int refusal; // 0: accepted
    };
    // The last case gives Savings its own name in another case: a record does not clash with
    // itself, so only other accounts count as duplicates.
    for (const Case& c : std::vector<Case>{{"Savings", fresh, FKError::kDuplicate},
                                           {"SAVINGS", fresh, FKError::kDuplicate},
                                           {"", fresh, FKError::kInvalidValue},
                                           {"Sav:ings", fresh, FKError::kInvalidValue},
                                           {"Holiday", fresh, 0},
                                           {"savings", savings, 0}}) {
        auto error = c.naming->validateName(c.name);
        EXPECT_EQ(error ? error->code : 0, c.refusal) << c.name;
        EXPECT_TRUE(!error || !error->description.empty()) << c.name;
    }

    auto category = savings->category();
    fresh->setName(std::string("savings"));
    // The refusal has to come before any change to the category. Names match blind to case, so
    // "[savings]" could otherwise lead to the category that belongs to Savings.
    EXPECT_THROW(fresh->saveAndUpdateCategory(), InternalInconsistencyException);
    EXPECT_TRUE(fresh->newRecord());
    EXPECT_EQ(fresh->category(), nullptr) << "Savings' account category is not taken over";
    fresh->setName(std::string());
    EXPECT_THROW(fresh->saveAndUpdateCategory(), InternalInconsistencyException);
    EXPECT_THROW(account("Savings"), InternalInconsistencyException);

    // A change of case alone is a real rename: the category stays the same record and gets the new
    // spelling.
    savings->setName(std::string("SAVINGS"));
    savings->saveAndUpdateCategory();
    EXPECT_EQ(savings->category(), category);
    EXPECT_EQ(category->name(), "[SAVINGS]");
}

TEST_F(FKDAccountTest, AccountsAFileHoldsWithClashingNamesStillSave) {
    auto savings = account("Savings");
    auto twin = FKDAccount::create({{"name", "savings"}});
    auto twinCategory = FKDCategory::create({{"name", "[savings]"}});
    twin->setCategory(twinCategory);
    // The plain save accepts the clashing name, as it must for records that come from a file.
    // Afterwards only the balance changes, and saveAndUpdateCategory must not refuse that because
    // of a clash already stored.
    twin->save();
    twin->setBeginningBalance(5.0);
    twin->saveAndUpdateCategory();
    EXPECT_FALSE(twin->hasUnsavedChanges());
    EXPECT_EQ(twin->category(), twinCategory);
}

TEST_F(FKDAccountTest, CheckNumbersAreDigitsThatAreNotAllZeros) {
    struct Case {
        std::optional<std::string> text;
        bool valid;
    };
    // The check looks at the characters alone, so a number far too large for an int is valid,
    // while blanks and signs are not.
    for (const Case& c : std::vector<Case>{{"0012", true},
                                           {"7", true},
                                           {"0", false},
                                           {"000", false},
                                           {" 12", false},
                                           {"12a", false},
                                           {"", false},
                                           {std::nullopt, false},
                                           {"-3", false},
                                           {"99999999999999999999", true}})
        EXPECT_EQ(FKDAccount::isValidCheckNumber(c.text), c.valid) << c.text.value_or("(none)");

    struct Value_ {
        const char* text;
        int value;
    };
    // Reading is more lenient than the check above: leading blanks and a sign are accepted,
    // reading stops at the first other character, text without digits gives 0, and a number that
    // is too large ends at INT_MAX.
    for (const Value_& c : std::vector<Value_>{
             {"12a", 12}, {" 7", 7}, {"", 0}, {"x", 0}, {"99999999999999999999", INT_MAX}, {"-5", -5}})
        EXPECT_EQ(FKDAccount::checkNumberValue(c.text), c.value) << c.text;

    auto checking = account("Checking");
    // The number is kept as text in specific, and the next one is read from there.
    checking->setLastCheckNumber(1041);
    EXPECT_EQ(checking->specific(), "1041");
    EXPECT_EQ(checking->nextCheckNumber(), 1042);
    checking->setSpecific(std::string("99999999999"));
    // The stored text already reads as INT_MAX, so adding one must stay there and not overflow.
    EXPECT_EQ(checking->nextCheckNumber(), INT_MAX);
}

TEST_F(FKDAccountTest, TheTypeIndexChoosesTheDefaultTransactionType) {
    struct Case {
        int typeIndex;
        const char* type;
    };
    // One account serves all cases, so the type has to be worked out from the current index on
    // each call. An index past the list gives no type, whereas -1 gives the same as 0.
    auto a = account("Any");
    for (const Case& c : std::vector<Case>{{0, "Check"},
                                           {1, "Withdrawal"},
                                           {2, "Check"},
                                           {3, "Deposit"},
                                           {4, "Charge"},
                                           {5, "Charge"},
                                           {6, "ATM"},
                                           {7, "Charge"},
                                           {8, nullptr},
                                           {-1, "Check"}}) {
        a->setTypeIndex(c.typeIndex);
        auto type = a->defaultTransactionType();
        if (c.type)
            EXPECT_EQ(type ? type->name() : "(none)", c.type) << c.typeIndex;
        else
            EXPECT_EQ(type, nullptr) << c.typeIndex;
    }
}

TEST_F(FKDAccountTest, TheAccountCategoryFollowsTheAccountName) {
    auto visa = account("Visa");
    ASSERT_NE(visa->category(), nullptr);
    EXPECT_EQ(visa->category()->name(), "[Visa]");
    EXPECT_FALSE(visa->category()->newRecord());
    visa->setName(std::string("Mastercard"));
    visa->saveAndUpdateCategory();
    EXPECT_EQ(visa->category()->name(), "[Mastercard]");
    // An account that has its category refuses to make another, which would leave the first
    // without an owner.
    EXPECT_THROW(visa->createCategory(), InternalInconsistencyException);

    // The category is stored before its account, so the run over all accounts must adopt the
    // record with the matching bracketed name and not add a second one.
    auto existing = category("[Cash]");
    auto cash = FKDAccount::create({{"name", "Cash"}});
    cash->save();
    FKDAccount::createCategoriesForAllAccounts();
    EXPECT_EQ(cash->category(), existing);
}

TEST_F(FKDAccountTest, ANewAccountTakesTheBaseCurrencyRecordNotTheRowOfItsNumber) {
    // The order of creation sets the trap: row 1 is the pound, while the base currency with number
    // 1 sits in row 2. Taking the number for a row identifier would give the new account pounds.
    auto pounds = currency("£", 3, 0.7);  // row 1
    auto dollars = currency("$", 1, 1.0); // row 2, number 1: the base
    ASSERT_EQ(pounds->identifier(), 1);
    auto account = FKDAccount::createNewAccount();
    EXPECT_TRUE(account->newRecord());
    EXPECT_EQ(account->currency(), dollars);
    EXPECT_EQ(account->name(), "New Account");
    EXPECT_TRUE(account->includeInMasterBalance());
}

TEST_F(FKDAccountTest, BalancesComeFromTheSharedRegister) {
    auto a = account("Checking");
    a->setBeginningBalance(100.0);
    // With no shared source the plain figure is 0 and the money value is absent, so the two can
    // tell "nothing" from "unknown" only through the latter.
    EXPECT_DOUBLE_EQ(a->balance(), 0.0);
    EXPECT_FALSE(a->balanceAsMoney());
    {
        // Constructing the object makes it the shared source and destroying it takes it away
        // again, so the block limits how long the figures apply.
        FixedBalances balances;
        balances.figures[a.get()] = {120.0, 80.0};
        ASSERT_EQ(FKAccountBalances::shared(), &balances);
        EXPECT_DOUBLE_EQ(a->balance(), 120.0);
        EXPECT_DOUBLE_EQ(a->clearedBalance(), 80.0);
        // Index 1 means the cleared balance. Going from 80 to 90 takes 10 more, which is added to
        // the beginning balance: 100 + 10 = 110. The change is saved at once.
        a->setEndingBalance(1, 90.0);
        EXPECT_DOUBLE_EQ(a->beginningBalance(), 110.0);
        EXPECT_FALSE(a->hasUnsavedChanges());
        // Index 0 means the whole balance. The fixed figure is still 120, so reaching 100 takes 20
        // off: 110 - 20 = 90.
        a->setEndingBalance(0, 100.0);
        EXPECT_DOUBLE_EQ(a->beginningBalance(), 90.0);
        // Index 2 leaves the beginning balance alone.
        a->setEndingBalance(2, 0.0);
        EXPECT_DOUBLE_EQ(a->beginningBalance(), 90.0);
    }
    EXPECT_EQ(FKAccountBalances::shared(), nullptr);
}

TEST_F(FKDAccountTest, StatusListsHoldRegisterTransactionsOnly) {
    auto a = account("Checking");
    // Of each group only the first, of kind 0, belongs to the register and may show up in the
    // lists; the other kinds are there to be left out.
    auto cleared = ofStatus(a, FKDTransaction::kStatusCleared, {0, 1, 2});
    auto reconciled = ofStatus(a, FKDTransaction::kStatusReconciled, {0, 1});
    auto open = ofStatus(a, FKDTransaction::kStatusNotCleared, {0, 1});
    ofStatus(a, FKDTransaction::kStatusVoid, {0});
    auto old = transaction(a, withdrawal(), 1.0, kNow - 86400 * 40);

    EXPECT_EQ(a->clearedTransactions(), FKDAccount::TransactionList{cleared[0]});
    EXPECT_EQ(a->reconciledTransactions(), FKDAccount::TransactionList{reconciled[0]});
    // Unreconciled takes in cleared as well as open transactions but no void ones. The order
    // counts in the comparison: old was made last and comes last, although its date is the
    // earliest.
    EXPECT_EQ(a->unreconciledTransactions(), (FKDAccount::TransactionList{cleared[0], open[0], old}));
    EXPECT_EQ(a->transactionsInDateRange(PVDateRange(Date(kNow - 86400 * 41), Date(kNow - 86400 * 39))),
              FKDAccount::TransactionList{old});
}

TEST_F(FKDAccountTest, FinishingAReconciliationReconcilesTheTickedRegisterTransactions) {
    auto a = account("Checking");
    auto ticked = transaction(a, withdrawal(), 5.0);
    auto scheduled = transaction(a, withdrawal(), 5.0);
    // Both are ticked while they are still register transactions. Only then does one become
    // scheduled, so it keeps a tick that finishing must pass over.
    for (const auto& t : {ticked, scheduled})
        t->setPendingReconcileAndSave(true);
    scheduled->setKind(FKDTransaction::kKindScheduled);
    scheduled->save();
    a->setCurrentBeginningBalance(10.0);
    a->setCurrentEndingBalance(5.0);
    a->setCurrentStatementDate(Date(kNow));

    EXPECT_EQ(a->statementDetails().status, FKStatementDetails::kUnderWay);
    // Reconciles the ticked transactions, moves the current ending balance and date to the last
    // statement and clears the current date. That cleared date is what ends the "under way" state
    // checked above.
    a->finishReconcile();
    EXPECT_TRUE(ticked->isReconciled());
    EXPECT_FALSE(ticked->pendingReconcile());
    EXPECT_TRUE(scheduled->pendingReconcile());
    EXPECT_DOUBLE_EQ(a->lastEndingBalance(), 5.0);
    EXPECT_EQ(a->lastStatementClosingDate(), Date(kNow));
    EXPECT_FALSE(a->currentStatementDate());
    EXPECT_FALSE(a->hasUnsavedChanges());

    // The next statement starts from the last one: it opens with the closing 5.0 and is proposed
    // for a month later.
    FKStatementDetails next = a->statementDetails();
    EXPECT_EQ(next.status, FKStatementDetails::kLastStatement);
    EXPECT_DOUBLE_EQ(next.beginningBalance, 5.0);
    EXPECT_EQ(next.statementDate, LocalCalendar::addingMonths(Date(kNow), 1));

    // Without any statement the account's own beginning balance and the present date are proposed.
    auto fresh = account("Fresh");
    fresh->setBeginningBalance(3.0);
    FKStatementDetails first = fresh->statementDetails();
    EXPECT_EQ(first.status, FKStatementDetails::kNone);
    EXPECT_DOUBLE_EQ(first.beginningBalance, 3.0);
    EXPECT_EQ(first.statementDate, Date(kNow));
}

TEST_F(FKDAccountTest, AVoidTransactionStillTickedStaysVoidWhenTheReconciliationFinishes) {
    auto a = account("Checking");
    auto voided = transaction(a, withdrawal(), 5.0);
    // The status is set without a save of its own; setPendingReconcileAndSave stores it together
    // with the tick.
    voided->setStatus(FKDTransaction::kStatusVoid);
    voided->setPendingReconcileAndSave(true);
    a->setCurrentStatementDate(Date(kNow));

    a->finishReconcile();
    // Finishing removes the tick and saves, but does not turn void into reconciled, which would
    // make the amount count again.
    EXPECT_EQ(voided->status(), FKDTransaction::kStatusVoid);
    EXPECT_FALSE(voided->pendingReconcile());
    EXPECT_FALSE(voided->hasUnsavedChanges());
}

TEST_F(FKDAccountTest, TheNextClosingDateIsAMonthLaterOnTheDayTheMonthHas) {
    // A fixed zone keeps the expected texts independent of the machine, since dates are built and
    // printed in local time.
    TimeZoneScope zone("Europe/Berlin");
    struct Case {
        DateComponents last;
        const char* next;
    };
    auto text = [](Date date) {
        DateComponents c = LocalCalendar::components(date);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour,
                      c.minute);
        return std::string(buffer);
    };
    auto a = account("Checking");
    // The day is cut to the length of the next month: 29 February in the leap year 2028, but 28 in
    // 2100, which is not one. The last day of a month is not carried on as such, so 28 February
    // leads to 28 March and not to the 31st. The time of day stays.
    for (const Case& c : std::vector<Case>{{{2026, 1, 31, 18, 30}, "2026-02-28 18:30"},
                                           {{2028, 1, 31}, "2028-02-29 00:00"},
                                           {{2100, 1, 31}, "2100-02-28 00:00"},
                                           {{2026, 3, 31}, "2026-04-30 00:00"},
                                           {{2026, 10, 31, 9}, "2026-11-30 09:00"},
                                           {{2026, 12, 31}, "2027-01-31 00:00"},
                                           {{2026, 2, 28}, "2026-03-28 00:00"},
                                           {{2026, 1, 15}, "2026-02-15 00:00"},
                                           {{2026, 11, 30}, "2026-12-30 00:00"}}) {
        Date last = LocalCalendar::date(c.last);
        a->setLastStatementClosingDate(last);
        EXPECT_EQ(text(a->calculateNextClosingDate()), c.next) << text(last);
    }
}

TEST_F(FKDAccountTest, ATransferNeedsAnAmountAboveZero) {
    auto from = account("Checking");
    auto to = account("Savings");
    // NaN fails every comparison, so a test for "zero or less" would let it through; the amount
    // has to be shown to be above zero. A refused transfer returns null and leaves nothing behind
    // in either account.
    for (double amount : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(from->transferTo(to, Date(kNow), amount, "Transfer", 0), nullptr) << amount;
    EXPECT_TRUE(from->transactions().empty());
    EXPECT_TRUE(to->transactions().empty());

    auto made = from->transferTo(to, Date(kNow), 12.5, "Transfer", 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), withdrawal());
    EXPECT_EQ(made->status(), 1);
    EXPECT_FALSE(made->newRecord());
    // The transfer writes its partner into the other account and saves both halves.
    ASSERT_EQ(to->transactions().size(), 1u);
    EXPECT_FALSE(to->transactions()[0]->newRecord());
}

TEST_F(FKDAccountTest, AdjustmentsAreReconciledTransactionsOfTheDifference) {
    struct Case {
        double difference;
        const char* type;
        double amount;
    };
    auto a = account("Checking");
    // The sign of the difference picks the type and the amount itself is never negative: 12.5 is
    // withdrawn, -3 becomes a deposit of 3.
    for (const Case& c :
         std::vector<Case>{{12.5, "Withdrawal", 12.5}, {-3.0, "Deposit", 3.0}, {0.0, "Deposit", 0.0}}) {
        auto t = a->createAdjustment(c.difference);
        EXPECT_EQ(t->type()->name(), c.type) << c.difference;
        EXPECT_EQ(t->amount(), c.amount) << c.difference;
        // Turning the sign of 0.0 gives -0.0, which compares equal to 0.0 and would pass the line
        // above, so the sign bit is checked separately.
        EXPECT_FALSE(std::signbit(t->amount())) << c.difference;
        EXPECT_EQ(t->payeeName(), "Reconcile Adjustment");
        EXPECT_TRUE(t->isReconciled());
        EXPECT_FALSE(t->newRecord());
    }
    // An account has to be saved before it can make transactions.
    EXPECT_THROW(FKDAccount::create({{"name", "Unsaved"}})->createTransaction(),
                 InternalInconsistencyException);
}

TEST_F(FKDAccountTest, PurgingKeepsTheBalance) {
    auto a = account("Checking");
    a->setBeginningBalance(100.0);
    // The local variable hides the fixture's deposit(), hence this->.
    auto deposit = transaction(a, this->deposit(), 50.0, kNow - 86400 * 10);
    auto paid = transaction(a, withdrawal(), 20.0, kNow - 86400 * 5);
    auto voided = transaction(a, withdrawal(), 10.0, kNow - 86400 * 5);
    for (const auto& t : {paid, voided})
        t->setStatus(t == voided ? FKDTransaction::kStatusVoid : FKDTransaction::kStatusReconciled);
    auto recent = transaction(a, withdrawal(), 5.0);
    // 100 + 50 - 20 - 5 = 125; the void 10 does not count.
    double before = computedBalance(a);

    // The deleted withdrawal moves into the beginning balance: 100 - 20 = 80, and 80 + 50 - 5 is
    // again 125.
    a->purgeReconciled();
    EXPECT_TRUE(paid->deleted());
    EXPECT_DOUBLE_EQ(computedBalance(a), before);
    // Takes in the deposit, 80 + 50 = 130, and drops the void one without adding its amount. With
    // the recent 5 still open, 130 - 5 = 125.
    a->purgeBefore(Date(kNow - 86400));
    EXPECT_TRUE(deposit->deleted());
    EXPECT_TRUE(voided->deleted());
    EXPECT_FALSE(recent->deleted());
    EXPECT_DOUBLE_EQ(computedBalance(a), before);
    EXPECT_DOUBLE_EQ(a->beginningBalance(), 130.0);
}

TEST_F(FKDAccountTest, DeletingAnAccountLeavesTransfersFromOthersWithoutCategory) {
    auto checking = account("Checking");
    auto savings = account("Savings");
    // Three ties to the account are set up: a whole transfer from another account, a split that
    // names its category, and a schedule whose transaction belongs to it.
    auto whole = savings->transferTo(checking, Date(kNow), 10.0, "Transfer", 0);
    auto split = transaction(savings, withdrawal(), 30.0);
    split->updateSplitAtIndex(0, checking->category(), nullptr, std::nullopt, 30.0);
    split->save();
    auto schedule = FKDScheduledTransaction::create();
    schedule->setTransaction(checking->createScheduledTransaction());
    schedule->save();
    // Noted now, because the objects are read anew below and the partner is gone after the
    // deletion.
    Value::Data wholePartner = whole->transferUid();
    int64_t checkingId = checking->identifier();

    // Read everything back, so that nothing of the account is loaded when it is deleted.
    FKDAccount::existingObjects().clear();
    FKDTransaction::existingObjects().clear();
    FKDSplit::existingObjects().clear();
    FKDScheduledTransaction::existingObjects().clear();
    auto deleting = FKDAccount::find(checkingId);
    auto category = deleting->category();
    deleting->deleteAccount();

    EXPECT_TRUE(deleting->deleted());
    EXPECT_TRUE(category->deleted());
    EXPECT_EQ(FKDTransaction::findAllByAccountId(checkingId).size(), 0u);
    EXPECT_TRUE(FKDScheduledTransaction::scheduledTransactions().empty());
    // The other account keeps its side of the transfer, as its own balance depends on it. Only the
    // category goes; the partner's uid stays, although it now leads to no transaction.
    auto source = FKDTransaction::findFirstByUid(whole->uid());
    EXPECT_EQ(source->category(), nullptr);
    EXPECT_EQ(source->transferUid(), wholePartner);
    EXPECT_EQ(source->transferTransaction(), nullptr);
    EXPECT_EQ(source->categoryFullNameForDisplay(), "");
    auto sourceSplit = FKDTransaction::findFirstByUid(split->uid())->splitAtIndex(0);
    EXPECT_EQ(sourceSplit->category(), nullptr);
    EXPECT_FALSE(sourceSplit->transferUid().empty());
}

TEST_F(FKDAccountTest, OnlineAccountsAreKnownByBankIdAndNumber) {
    auto a = account("Online");
    a->setOnline(true);
    a->setBankId(std::string("021000021"));
    a->setNumber(std::string("12345"));
    a->save();
    // Number and bank must both match in full, so "1234" does not find "12345".
    EXPECT_TRUE(FKDAccount::onlineAccountInUse("021000021", "12345"));
    EXPECT_FALSE(FKDAccount::onlineAccountInUse("021000021", "1234"));
    // The third argument leaves out one account, so that an account being edited does not count as
    // its own rival.
    EXPECT_FALSE(FKDAccount::onlineAccountInUse("021000021", "12345", a.get()));
    a->setOnline(false);
    a->save();
    EXPECT_FALSE(FKDAccount::onlineAccountInUse("021000021", "12345"));
}

TEST_F(FKDAccountTest, TheInstituteIsFoundByItsDirectoryNumber) {
    auto bank = FKDFinancialInstitute::create({{"iUid", 4242}, {"name", "First Bank"}});
    bank->save();
    auto a = account("Checking");
    // The link is the directory number 4242 and not the row identifier, so the institute need not
    // have any particular row.
    a->setFiUid(4242);
    EXPECT_EQ(a->financialInstitute(), bank);
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 0);
    FKDFinancialInstitute::setChangeNumber(17);
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 17);
}

TEST_F(FKDAccountTest, WellKnownAccountsTakeTheirUid) {
    auto a = FKDAccount::create({{"name", "Known"}, {"wellKnownUid", 9}});
    // The number fills the eight bytes from the end, highest byte first, so 9 lands in the last
    // one.
    EXPECT_EQ(a->uid(), (Value::Data{0, 0, 0, 0, 0, 0, 0, 9}));
    Value::Data given{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(FKDAccount::create({{"name", "Given"}, {"uid", given}})->uid(), given);
}

TEST_F(FKDAccountTest, DefaultRecordsComeWithTheirTreeAndAccountCategories) {
    // Accounts are loaded last, when currencies and categories are already in place.
    FKDCurrency::loadDefaults();
    FKDCategory::loadDefaults();
    FKDClass::loadDefaults();
    FKDAccount::loadDefaults();
    auto fuel = FKDCategory::findFirstByName("Fuel");
    ASSERT_NE(fuel, nullptr);
    // The full name shows that the loaded categories were linked to their parents and not just
    // stored side by side.
    EXPECT_EQ(fuel->fullName(), "Auto:Fuel");
    EXPECT_EQ(FKDClass::findFirstByName("Business")->uid(), UID_ForWellKnownNumber(1));
    auto checking = FKDAccount::findFirstByName("Checking");
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(checking->category()->name(), "[Checking]");
    // Account categories have no parent either, so the list of top-level categories has to leave
    // them out by name.
    for (const auto& category : FKDCategory::parentCategories())
        EXPECT_FALSE(category->isAccountCategory()) << category->name();
}
