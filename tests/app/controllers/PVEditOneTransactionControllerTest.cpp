/*
 * Drives the one-transaction editor the way its sheet would and checks what reaches the database.
 * A test usually loads a transaction with open or openNew, changes it through the _editor setters,
 * then ends with closePanel for OK or cancelPanel for Cancel. The values stay in edits() until OK
 * writes them, so checks before closePanel read edits() and checks after it read the transaction
 * or the tables. The split sheet and the currency calculator hand their result back to the editor,
 * which still needs its own OK. The _view object gathers questions, alerts and refusals across
 * loop passes, so loops that expect an exact list clear it first.
 */
#include "EditorFixture.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"

namespace {
using Guard = PVEditOneTransactionController::Guard;

class PVEditOneTransactionControllerTest : public EditorFixture {
protected:
    // "Rent" memorises 10.00 to [Savings] and 20.00 to Food.
    static void memorizeRent() {
        auto payee = FKDPayee::findOrCreateByName("Rent", true);
        auto model = FKDTransaction::create({{"kind", FKDTransaction::kKindMemorized}});
        model->setPayeeName("Rent");
        model->setType(FKDTransactionType::withdrawal());
        // The total equals the two splits below, 10.00 + 20.00, so a transaction filled from this
        // memory has nothing left to allocate.
        model->setAmount(30.0);
        model->updateSplitAtIndex(0, FKDCategory::findOrCreateByFullName("[Savings]"), nullptr, std::nullopt,
                                  10.0);
        model->updateSplitAtIndex(1, FKDCategory::findOrCreateByFullName("Food"), nullptr, std::nullopt,
                                  20.0);
        payee->memorize(model);
    }
    // Presses OK in the split sheet without changing a row. The editor itself stays open, and the
    // caller decides with closePanel or cancelPanel whether the splits are written.
    void splitsOk() {
        _editor.split();
        _splits.closePanel();
    }
    // The argument is pasted in after FROM, so a caller may add a condition, as in "categories
    // WHERE name = 'Fod'". Without one, rows marked deleted are counted too. The result is text
    // and has to be compared with "1", not 1.
    std::string count(const std::string& table) const { return scalar("SELECT COUNT(*) FROM " + table); }
    // Savings' partner of the first split of a Checking withdrawal: 10.00 to [Savings], 20.00 to Food.
    FKDTransaction::Pointer splitTransferPartner() {
        auto source = saved("Checking", 30.0, "Withdrawal");
        source->updateSplitsFromList(
            {FKDSplit::editingRow(10.0, "", nullptr, FKDCategory::findOrCreateByFullName("[Savings]")),
             FKDSplit::editingRow(20.0, "", nullptr, FKDCategory::findOrCreateByFullName("Food"))});
        source->saveTransaction();
        // Index 0 is the [Savings] row, the one whose category names an account and so has a
        // counterpart there. Callers assert that the result is set and is a split transfer before
        // they rely on it.
        return source->splitAtIndex(0)->transferTransaction();
    }
};

// Opens four kinds of transaction and compares the filled values and the usable controls. Splits
// show as -SPLIT- and lock category and class. The partner side of a transfer locks the payee and
// mirrors its source: the 5.00 Withdrawal from Checking to [Savings] appears in Savings as a
// Deposit from [Checking].
TEST_F(PVEditOneTransactionControllerTest, FillingShowsTheTransactionAsItsSheetNeedsIt) {
    auto withSplits = saved("Checking", 30.0, "Withdrawal");
    withSplits->updateSplitsFromList(
        {FKDSplit::editingRow(10.0, "", nullptr, FKDCategory::findOrCreateByFullName("Food")),
         FKDSplit::editingRow(20.0, "", nullptr, nullptr)});
    withSplits->saveTransaction();
    auto transfer = saved("Checking", 5.0, "Withdrawal", "[Savings]");
    auto deposit = saved("Checking", 7.0, "Deposit", "Income:Salary");
    // The whole table is evaluated before the first open, so the new transaction already exists
    // and nextCheckNumber() has been read by the time the editor fills in its own number.
    struct Case {
        const char* name;
        FKDAccount::Pointer account;
        FKDTransaction::Pointer transaction;
        bool isNew;
        std::string type, category;
        std::optional<int> checkNumber;
        bool checkShown, combos, payee;
    } cases[] = {
        {"new check", account("Checking"), account("Checking")->createTransaction(), true, "Check", "",
         account("Checking")->nextCheckNumber(), true, true, true},
        {"deposit", account("Checking"), deposit, false, "Deposit", "Income:Salary", std::nullopt, false,
         true, true},
        {"splits", account("Checking"), withSplits, false, "Withdrawal", "-SPLIT-", std::nullopt, false,
         false, true},
        {"transfer partner", account("Savings"), transfer->transferTransaction(), false, "Deposit",
         "[Checking]", std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.account, c.transaction, c.isNew);
        const FKTransactionEdits& edits = _editor.edits();
        EXPECT_EQ(edits.type, c.type);
        EXPECT_EQ(edits.category, c.category);
        EXPECT_EQ(edits.checkNumber, c.checkNumber);
        EXPECT_EQ(_editor.checkNumberShown(), c.checkShown);
        EXPECT_EQ(_editor.categoryAndClassEnabled(), c.combos);
        EXPECT_EQ(_editor.payeeEnabled(), c.payee);
        // Filling the sheet does not count as an edit, except for a new check, which is offered a
        // number it did not have. Only the first case expects a number, so has_value() gives true
        // for it and false for the other three.
        EXPECT_EQ(_editor.isTransactionModified(), c.checkNumber.has_value()) << "a new check's number";
        _editor.cancelPanel();
    }
}

// A typed payee brings in the memorised amount, category and memo only if the payee field was
// empty before. Going from "Someone" to "Landlord" therefore fills nothing. An amount already
// entered wins over the memorised one: 12.50 stays instead of 40.00, while category and memo still
// fill.
TEST_F(PVEditOneTransactionControllerTest, APayeeTypedIntoAnEmptyFieldFillsFromMemory) {
    memorizeRent();
    auto landlord = FKDPayee::findOrCreateByName("Landlord", true);
    auto template_ = account("Checking")->createTransaction();
    template_->setPayeeName("Landlord");
    template_->setAmount(40.0);
    template_->setMemo("flat");
    template_->setType(FKDTransactionType::findFirstByName("Check"));
    template_->setCategory(FKDCategory::findOrCreateByFullName("Bills:Rent"));
    landlord->memorize(template_);
    // This transaction served only as the source for memorize and is given up here. The cases
    // below still fill from Landlord, so the memory does not depend on it.
    template_->discardNew();
    struct Case {
        const char* name;
        std::string before;
        double amount;
        std::string typed;
        double amountAfter;
        std::string category, memo;
    } cases[] = {
        {"empty field", "", 0.0, "Landlord", 40.0, "Bills:Rent", "flat"},
        {"over a name", "Someone", 0.0, "Landlord", 0.0, "", ""},
        {"an amount stays", "", 12.5, "Landlord", 12.5, "Bills:Rent", "flat"},
        {"memorised splits", "", 0.0, "Rent", 30.0, "-SPLIT-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openNew("Savings");
        // The order counts: the earlier name and amount must be in place before the second
        // setPayeeName, because that call decides from them what it may fill.
        _editor.setPayeeName(c.before);
        _editor.setAmount(c.amount);
        _editor.setPayeeName(c.typed);
        EXPECT_EQ(_editor.edits().amount, c.amountAfter);
        EXPECT_EQ(_editor.edits().category, c.category);
        EXPECT_EQ(_editor.edits().memo, c.memo);
        // Only the Rent case locks the two fields. Its memory holds two splits, and the lock has
        // to apply as soon as the payee is typed, before the split sheet has been opened.
        EXPECT_EQ(_editor.categoryAndClassEnabled(), c.category != "-SPLIT-");
        _editor.cancelPanel();
    }
}

// OK in the split sheet changes the edited values only. The first half cancels the editor
// afterwards and expects an identical file; the second half presses OK and expects both splits and
// the Savings partner in the tables.
TEST_F(PVEditOneTransactionControllerTest, SplitsFromMemoryAreWrittenOnlyOnOk) {
    memorizeRent();
    // Read after memorizeRent, so the memorised template is already part of these bytes and any
    // difference later comes from the editor.
    std::string before = fileBytes();
    openNew("Checking");
    _editor.setPayeeName("Rent");
    splitsOk();
    EXPECT_EQ(_editor.edits().category, "-SPLIT-");
    _editor.cancelPanel();
    EXPECT_EQ(fileBytes(), before) << "Cancel leaves the file as it was";

    auto transaction = openNew("Checking");
    _editor.setPayeeName("Rent");
    splitsOk();
    _editor.closePanel();
    // The partner in Savings carries the amount of its split, 10.0, and not the 30.0 of the whole
    // transaction.
    EXPECT_EQ(
        rows("SELECT amount FROM transactions WHERE deleted = 0 AND account_id = " + accountId("Savings")),
        (std::vector<std::vector<std::string>>{{"10.0"}}));
    EXPECT_EQ(rows("SELECT s.split_index, s.amount, c.name FROM splits s JOIN categories c ON c.identifier = "
                   "s.category_id WHERE s.deleted = 0 AND s.transaction_id = " +
                   std::to_string(transaction->identifier()) + " ORDER BY s.split_index"),
              (std::vector<std::vector<std::string>>{{"0", "10.0", "[Savings]"}, {"1", "20.0", "Food"}}));
    // One reload for two sheets: the cancelled one must not touch the register, and the accepted
    // one asks for its own transaction to be selected.
    EXPECT_EQ(_view.reloads.size(), 1u);
    EXPECT_EQ(_view.reloads.back().select, transaction);
}

TEST_F(PVEditOneTransactionControllerTest, ACancelledNewTransactionIsGivenUp) {
    std::string rowsBefore = count("transactions");
    auto transaction = openNew("Checking");
    _editor.setAmount(20.0);
    _editor.cancelPanel();
    // If Cancel left the new transaction attached to Checking, this save could write it along with
    // the account and the row count would rise.
    account("Checking")->save();
    EXPECT_EQ(count("transactions"), rowsBefore);
    // The account's own list is searched as well, since a transaction could linger there in memory
    // without having a row.
    for (const auto& listed : account("Checking")->unreconciledTransactions())
        EXPECT_NE(listed, transaction);
}

TEST_F(PVEditOneTransactionControllerTest, APayeeWithNothingMemorisedKeepsTheType) {
    auto payee = FKDPayee::createUntitledPayee();
    payee->setName("Landlord");
    payee->save();
    auto transaction = openNew("Checking");
    // Type and amount are set before the payee, so a payee that wrongly reset them would show up
    // below. A Check takes money out: 50.0 becomes a realAmount of -50.0 and, as the only
    // transaction, a balance of -50.0.
    _editor.setType("Check");
    _editor.setAmount(50.0);
    _editor.setPayeeName("Landlord");
    _editor.closePanel();
    EXPECT_EQ(transaction->type()->name(), "Check");
    EXPECT_EQ(transaction->realAmount(), -50.0);
    EXPECT_EQ(account("Checking")->balance(), -50.0);
}

TEST_F(PVEditOneTransactionControllerTest, ANewTransactionCanBeNeitherDeletedNorPurged) {
    std::string rowsBefore = count("transactions");
    // A purge moves the transaction's amount into the beginning balance, as DeleteAndPurgeAskFirst
    // shows. An unchanged value here proves that purge() did nothing.
    double balance = account("Checking")->beginningBalance();
    openNew("Checking");
    _editor.setAmount(20.0);
    EXPECT_FALSE(_editor.canDelete());
    EXPECT_FALSE(_editor.canPurge());
    // Both are called although canDelete() and canPurge() are false: the methods have to hold back
    // by themselves, without even asking, and not rely on a disabled button.
    _editor.destroy();
    _editor.purge();
    EXPECT_TRUE(_view.asked.empty());
    EXPECT_EQ(account("Checking")->beginningBalance(), balance);
    _editor.cancelPanel();
    EXPECT_EQ(count("transactions"), rowsBefore);
}

TEST_F(PVEditOneTransactionControllerTest, DeleteAndPurgeAskFirst) {
    auto deleted = saved("Checking", 20.0, "Withdrawal", "[Savings]");
    open(account("Checking"), deleted, false);
    _editor.destroy();
    EXPECT_EQ(_view.asked.back(), "Are you sure you want to delete this transaction? / Delete");
    // Two live rows existed, the Checking withdrawal and its partner in Savings. Deleting one side
    // has to take the other with it, which leaves none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE deleted = 0"), "0") << "with its transfer";
    EXPECT_FALSE(_view.panel.visible);

    auto purged = saved("Checking", 20.0, "Withdrawal");
    open(account("Checking"), purged, false);
    _editor.purge();
    EXPECT_EQ(_view.asked.back(), "Are you sure you want to purge this transaction? / Purge");
    // The purged withdrawal lives on as -20.0 in the beginning balance, so the account's money
    // does not change when the entry goes.
    EXPECT_EQ(account("Checking")->beginningBalance(), -20.0);
}

// The rows need not match the total. With 60 + 30 against 100 the remainder is 10, and OK stores
// the two rows as they are; no third row is made for the missing 10.
TEST_F(PVEditOneTransactionControllerTest, SplitsThatDoNotAddUpAreKept) {
    for (bool adjust : {false, true}) {
        SCOPED_TRACE(adjust ? "adjusted" : "kept");
        auto transaction = openNew("Checking");
        _editor.setType("Withdrawal");
        _editor.setAmount(100.0);
        _editor.split();
        _splits.setObjectValue(0, FKSplitAmountKey, 60.0);
        _splits.setObjectValue(1, FKSplitAmountKey, 30.0);
        EXPECT_EQ(_splits.remainder(), 10.0);
        // adjust changes the total and leaves the rows alone: 60 + 30 gives a new amount of 90,
        // which the split sheet's OK then hands to the editor.
        if (adjust) _splits.adjust();
        _splits.closePanel();
        EXPECT_EQ(_editor.edits().amount, adjust ? 90.0 : 100.0);
        _editor.closePanel();
        EXPECT_EQ(transaction->amount(), adjust ? 90.0 : 100.0);
        auto splits = transaction->sortedSplits();
        ASSERT_EQ(splits.size(), 2u);
        EXPECT_EQ(splits[0]->amount(), 60.0);
        EXPECT_EQ(splits[1]->amount(), 30.0);
    }
}

// Starts from 50.00 with 35.00 in row 0. Naming a category in row 1, which has no amount yet,
// gives it the rest, 50 - 35 = 15.00. Row 2 ends with a zero amount and is dropped, so two splits
// are stored.
TEST_F(PVEditOneTransactionControllerTest, ACategoryInAnEmptyRowTakesTheRemainderAndEmptyRowsGo) {
    auto transaction = openNew("Checking");
    _editor.setAmount(50.0);
    _editor.setCategory("Food");
    _editor.split();
    EXPECT_EQ(_splits.objectValue(0, FKSplitCategoryNameKey), Value("Food")) << "the edited values";
    _splits.setObjectValue(0, FKSplitAmountKey, 35.0);
    _splits.setObjectValue(1, FKSplitCategoryNameKey, "Fuel");
    EXPECT_EQ(_splits.objectValue(1, FKSplitAmountKey), Value(15.0));
    // The three totals are the sum of the rows, the part still to allocate and the transaction's
    // amount: 35 + 15 = 50, 0 left, 50 overall.
    EXPECT_EQ(_splitsView.totals, (std::vector<double>{50.0, 0.0, 50.0}));
    // A memo alone must not keep a row alive: this one has no category and its amount is zero.
    _splits.setObjectValue(2, FKSplitMemoKey, "nothing");
    _splits.setObjectValue(2, FKSplitAmountKey, 0.0);
    _splits.closePanel();
    _editor.closePanel();
    EXPECT_EQ(transaction->sortedSplits().size(), 2u);
    // Once there are splits, the categories belong to the rows. The Food chosen in the editor
    // moved to row 0, and the transaction itself holds none.
    EXPECT_EQ(transaction->category(), nullptr);
}

TEST_F(PVEditOneTransactionControllerTest, ClearEmptiesEveryRowAndKeepsTheTotal) {
    auto transaction = saved("Checking", 30.0, "Withdrawal");
    transaction->updateSplitsFromList(
        {FKDSplit::editingRow(10.0, "", nullptr, nullptr), FKDSplit::editingRow(20.0, "", nullptr, nullptr)});
    // Both rows have an amount but no category, and they survive this call: row 1 still shows 20.0
    // below. A missing category alone does not make a row empty.
    transaction->removeEmptySplits();
    transaction->saveTransaction();
    open(account("Checking"), transaction, false);
    _editor.split();
    EXPECT_EQ(_splits.objectValue(1, FKSplitAmountKey), Value(20.0));
    _splits.clear();
    // clear blanks the rows without taking them out of the sheet, so ten remain to type into.
    EXPECT_EQ(_splits.numberOfRows(), 10u);
    // No row holds an amount any more, so the whole 30.0 is unallocated while the transaction's
    // amount stays at 30.0.
    EXPECT_EQ(_splitsView.totals, (std::vector<double>{0.0, 30.0, 30.0}));
    _splits.closePanel();
    // Accepting a sheet of blank rows turns the transaction back into an unsplit one: category and
    // class open up again, and the Food set next is stored on the transaction itself.
    EXPECT_TRUE(_editor.categoryAndClassEnabled());
    _editor.setCategory("Food");
    _editor.closePanel();
    EXPECT_FALSE(transaction->hasSplits());
    EXPECT_EQ(transaction->categoryFullNameForDisplay(), "Food");
}

// A typed amount is in the account's own currency, so amount and base amount agree. The calculator
// converts instead: 20.00 in euro gives an amount of 21.74, while the base amount stays 20.0 and
// the euro is recorded as the original currency. Typing 25.0 after that drops the conversion, and
// all three values follow the typed amount.
TEST_F(PVEditOneTransactionControllerTest, AHandTypedAmountIsItsOwnBaseAmount) {
    auto euro = FKDCurrency::findFirstBySymbol("€");
    auto dollar = account("Checking")->currency();
    struct Case {
        const char* name;
        bool calculator;
        std::optional<double> typed;
        double amount, base;
        std::shared_ptr<FKDCurrency> original;
    } cases[] = {
        {"typed", false, 20.0, 20.0, 20.0, dollar},
        {"calculator", true, std::nullopt, 21.74, 20.0, euro},
        {"calculator, then typed", true, 25.0, 25.0, 25.0, dollar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = saved("Checking", 10.0, "Withdrawal");
        open(account("Checking"), transaction, false);
        if (c.calculator) {
            // The calculator works from the amount in the editor, so 20.0 must be entered before
            // it opens. Its closePanel is what passes the converted amount back.
            _editor.setAmount(20.0);
            _editor.currencyCalculator();
            _calculator.changeCurrency(euro->identifier());
            _calculator.closePanel();
            EXPECT_TRUE(_view.panel.visible) << "the editor comes back";
        }
        if (c.typed) _editor.setAmount(*c.typed);
        _editor.closePanel();
        EXPECT_EQ(transaction->amount(), c.amount);
        EXPECT_EQ(transaction->baseAmount(), c.base);
        // This compares shared pointers, so it passes only if the transaction returns the very
        // same currency object as the lookups above the table.
        EXPECT_EQ(transaction->originalCurrency(), c.original);
    }
}

// The cases build on one another and must keep their order. Starting from 100, the untouched check
// takes 101 and raises the last number. A later 50 is stored but does not lower it. The check in
// Savings stores its 7, yet that account's last number stays 0.
TEST_F(PVEditOneTransactionControllerTest, CheckNumbersOnlyRaiseAnAccountsLastNumber) {
    auto checking = account("Checking");
    checking->setLastCheckNumber(100);
    checking->save();
    struct Case {
        const char* name;
        std::string account;
        std::optional<int> entered; // nothing: as filled
        std::string stored;
        int lastChecking, lastSavings;
    } cases[] = {
        {"the next number", "Checking", std::nullopt, "101", 101, 0},
        {"a lower number", "Checking", 50, "50", 101, 0},
        {"in savings", "Savings", 7, "7", 101, 0},
        {"empty", "Checking", -1, "", 101, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = openNew(c.account);
        _editor.setType("Check");
        _editor.setAmount(5.0);
        // -1 stands for a field the user has emptied and is passed on as no value. A case without
        // an entry skips the call, so the number filled in by the editor stays.
        if (c.entered) _editor.setCheckNumber(*c.entered < 0 ? std::nullopt : c.entered);
        EXPECT_TRUE(_editor.checkNumberShown());
        _editor.closePanel();
        EXPECT_EQ(transaction->specific(), c.stored);
        EXPECT_EQ(account("Checking")->lastCheckNumber(), c.lastChecking);
        EXPECT_EQ(account("Savings")->lastCheckNumber(), c.lastSavings);
    }
    // The third case made the only transaction in Savings, so front() is the check with number 7.
    auto check = account("Savings")->transactions().front();
    open(account("Savings"), check, false);
    EXPECT_EQ(_editor.edits().checkNumber, 7) << "a check in any account shows its number";
    _editor.setType("Deposit");
    _editor.closePanel();
    EXPECT_EQ(check->specific(), "") << "no check, no number";
}

// The typed text is judged on OK. A point, a letter or a minus sign is refused, and so is
// 99999999999, which is beyond the 2147483647 of a 32-bit int. An empty field and "0" are accepted
// and store no number.
TEST_F(PVEditOneTransactionControllerTest, ACheckNumberTakesDigitsOnly) {
    struct Case {
        const char* typed;
        std::string stored; // nothing: refused, the text kept
    } cases[] = {{"58.10", ""},       {"5810", "5810"}, {"12a", ""}, {"-5", ""},
                 {"99999999999", ""}, {"", ""},         {"0", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty stored value covers two outcomes, which are told apart here: "" and "0" go
        // through without a number, the rest must be refused. c.typed[0] is zero for the empty
        // string.
        bool refused = c.stored.empty() && c.typed[0] && std::string(c.typed) != "0";
        _view.refused.clear();
        auto transaction = openNew("Savings");
        _editor.setType("Check");
        _editor.setAmount(5.0);
        _editor.setCheckNumberText(c.typed);
        _editor.closePanel();
        EXPECT_EQ(_view.panel.visible, refused) << "a refusal keeps the sheet up";
        if (refused) {
            EXPECT_EQ(_view.refused,
                      std::vector<std::string>{"The check number \"" + std::string(c.typed) +
                                               "\" is not valid: a check number has digits only."});
            EXPECT_EQ(_editor.edits().refusedCheckNumber, c.typed);
            // A Withdrawal has no check number field, so the refused text no longer blocks OK.
            // This also closes the sheet before the next case opens its own.
            _editor.setType("Withdrawal");
            _editor.closePanel();
            EXPECT_FALSE(_view.panel.visible) << "a field that is not shown refuses nothing";
        }
        EXPECT_EQ(transaction->specific(), c.stored);
    }
}

// A category or class typed that names no record is made only once the user agrees, one question each;
// Cancel keeps the sheet up and makes nothing.
TEST_F(PVEditOneTransactionControllerTest, ANewCategoryOrClassIsMadeOnlyWhenTheUserAgrees) {
    // Food must exist along with its child: "Food" is expected to raise no question,
    // "food:groceries" has to match despite its case, and "Food:Lunch" is a new child of a known
    // parent.
    FKDCategory::findOrCreateByFullName("Food:Groceries");
    using Field = PVEditOneTransactionView::Field;
    struct Case {
        const char* category;
        const char* transactionClass;
        // These are the questions expected when the user agrees to each. After a refusal only the
        // first one appears, because it stops OK before the next is put.
        std::vector<Field> asked;
        const char* firstQuestion;
    } cases[] = {
        {"1450.00", "", {Field::Category}, "Create the category \"1450.00\"? / Create"},
        {"food:groceries", "Hom", {Field::TransactionClass}, "Create the class \"Hom\"? / Create"},
        {"Food:Lunch",
         "Garden",
         {Field::Category, Field::TransactionClass},
         "Create the category \"Food:Lunch\"? / Create"},
        {"Food", "", {}, ""},
    };
    for (const Case& c : cases) {
        // The refusal has to come first: once the user has agreed, the record exists and the same
        // name raises no question. The counts below are read again on each pass for the same
        // reason.
        for (bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.category) + (answer ? " created" : " cancelled"));
            _view.askedFields.clear();
            _view.asked.clear();
            _view.answer = answer;
            std::string categories = count("categories"), classes = count("classes");
            auto transaction = openNew("Checking");
            _editor.setAmount(5.0);
            _editor.setCategory(c.category);
            _editor.setTransactionClass(c.transactionClass);
            _editor.closePanel();
            // A case without questions is saved whatever the answer would be, so "Food" takes the
            // path below on both passes.
            if (!answer && !c.asked.empty()) {
                EXPECT_EQ(_view.askedFields, std::vector<Field>{c.asked.front()});
                EXPECT_EQ(_view.asked.front(), c.firstQuestion);
                EXPECT_TRUE(_view.panel.visible);
                EXPECT_EQ(count("categories"), categories);
                EXPECT_EQ(count("classes"), classes);
                _editor.cancelPanel();
                continue;
            }
            EXPECT_EQ(_view.askedFields, c.asked);
            EXPECT_FALSE(_view.panel.visible);
            ASSERT_NE(transaction->category(), nullptr);
            // A plain comparison would fail for "food:groceries", which resolves to the existing
            // category spelled Food:Groceries.
            EXPECT_TRUE(FKDSameName(transaction->category()->fullName(), c.category));
        }
    }
}

TEST_F(PVEditOneTransactionControllerTest, ANewCategoryInASplitRowIsMadeOnlyWhenTheUserAgrees) {
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "created" : "cancelled");
        _view.asked.clear();
        _view.answer = answer;
        auto transaction = openNew("Checking");
        _editor.setAmount(30.0);
        _editor.split();
        _splits.setObjectValue(0, FKSplitAmountKey, 20.0);
        // Row 0 holds 20.0 of the 30.0, so naming a category here gives row 1 the remaining 10.0
        // and the row is kept.
        _splits.setObjectValue(1, FKSplitCategoryNameKey, std::string("Fod"));
        _splits.closePanel();
        _editor.closePanel();
        // Checked after both sheets were accepted: one question in total, so the name is not asked
        // about once per sheet.
        EXPECT_EQ(_view.asked, std::vector<std::string>{"Create the category \"Fod\"? / Create"});
        EXPECT_EQ(_view.panel.visible, !answer);
        EXPECT_EQ(count("categories WHERE name = 'Fod'"), answer ? "1" : "0");
        if (!answer) _editor.cancelPanel();
    }
}

// The partner in Savings belongs to a split of the Checking transaction, so OK, split and destroy
// are all turned away when it is opened from Savings, and the file must stay the same byte for
// byte.
TEST_F(PVEditOneTransactionControllerTest, ASplitTransferIsChangedOnlyAtItsSource) {
    auto partner = splitTransferPartner();
    ASSERT_TRUE(partner && partner->splitTransfer());
    std::string before = fileBytes();
    struct Case {
        const char* name;
        std::function<void()> change;
        Guard guard;
    } cases[] = {
        {"unchanged", [] {}, Guard::Silent},
        {"memo", [&] { _editor.setMemo("changed"); }, Guard::Alert},
        {"status only", [&] { _editor.setStatus(FKDTransaction::kStatusCleared); }, Guard::Alert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _view.alerts.clear();
        open(account("Savings"), partner, false);
        c.change();
        EXPECT_EQ(_editor.splitTransferGuard(), c.guard);
        // OK is refused even if nothing was edited. The guard decides only whether an alert goes
        // with the refusal, and a change of status alone is enough for one.
        _editor.closePanel();
        EXPECT_TRUE(_view.panel.visible) << "OK refused";
        // Counted before split and destroy are tried, so the number speaks for OK alone.
        EXPECT_EQ(_view.alerts.size(), c.guard == Guard::Alert ? 1u : 0u);
        _editor.split();
        _editor.destroy();
        EXPECT_FALSE(_splitsView.panel.visible);
        EXPECT_TRUE(_view.asked.empty());
        _editor.cancelPanel();
        EXPECT_EQ(fileBytes(), before);
    }
}

// The other account's split keeps its category: the purge is refused with the alert, edited or not.
TEST_F(PVEditOneTransactionControllerTest, PurgingASplitTransferIsRefusedWithTheAlert) {
    auto partner = splitTransferPartner();
    ASSERT_TRUE(partner && partner->splitTransfer());
    std::string before = fileBytes();
    for (bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "unchanged");
        _view.alerts.clear();
        open(account("Savings"), partner, false);
        if (edited) _editor.setMemo("changed");
        // The alert takes the place of the usual purge question, so nothing is asked and the sheet
        // stays up until Cancel.
        _editor.purge();
        EXPECT_EQ(_view.alerts,
                  std::vector<std::string>{PVEditOneTransactionController::kSplitTransferAlert});
        EXPECT_TRUE(_view.asked.empty());
        EXPECT_TRUE(_view.panel.visible);
        _editor.cancelPanel();
        EXPECT_EQ(fileBytes(), before);
    }
}

TEST_F(PVEditOneTransactionControllerTest, OkWithoutAPayeeMakesNoPayee) {
    std::string payees = count("payees");
    auto transaction = openNew("Checking");
    _editor.setAmount(3.0);
    _editor.closePanel();
    // Shows that the save really took place; otherwise an unchanged payee count could simply mean
    // that OK was refused.
    EXPECT_FALSE(transaction->newRecord());
    EXPECT_EQ(count("payees"), payees);
}

TEST_F(PVEditOneTransactionControllerTest, AnAccountCategoryMakesAndLeavingItRemovesThePartner) {
    auto transaction = saved("Checking", 25.0, "Withdrawal", "Food");
    open(account("Checking"), transaction, false);
    _editor.setCategory("[Savings]");
    _editor.setPayeeName("Bank");
    _editor.closePanel();
    auto partner = transaction->transferTransaction();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->account(), account("Savings"));
    EXPECT_EQ(partner->payeeName(), "Bank");
    // amount() carries no sign, so both sides of the transfer read 25.0 and the direction comes
    // from the type.
    EXPECT_EQ(partner->amount(), 25.0);

    open(account("Checking"), transaction, false);
    _editor.setCategory("Food");
    _editor.closePanel();
    EXPECT_EQ(transaction->transferTransaction(), nullptr);
    // The link on the transaction is gone, but a partner could still be left behind as a live row
    // in Savings, so the table is checked as well.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE deleted = 0 AND account_id = " +
                     accountId("Savings")),
              "0");
}

// Only the first split has a partner in Savings. The payee, date and status edited on the source
// in Checking must all be carried over to it on OK.
TEST_F(PVEditOneTransactionControllerTest, PayeeDateAndStatusReachTheSplitPartners) {
    auto source = saved("Checking", 30.0, "Withdrawal");
    source->updateSplitsFromList(
        {FKDSplit::editingRow(10.0, "", nullptr, FKDCategory::findOrCreateByFullName("[Savings]")),
         FKDSplit::editingRow(20.0, "", nullptr, nullptr)});
    source->saveTransaction();
    open(account("Checking"), source, false);
    _editor.setPayeeName("Moved");
    // 365 days of 86400 seconds make 31,536,000, a fixed value, so the comparison with the
    // partner's date does not depend on the day the test runs.
    _editor.setDate(Date(86400.0 * 365));
    _editor.setStatus(FKDTransaction::kStatusCleared);
    _editor.closePanel();
    EXPECT_EQ(rows("SELECT payee_name, status FROM transactions WHERE deleted = 0 AND account_id = " +
                   accountId("Savings")),
              (std::vector<std::vector<std::string>>{{"Moved", "1"}}));
    EXPECT_EQ(source->splitAtIndex(0)->transferTransaction()->date(), Date(86400.0 * 365));
}
} // namespace
