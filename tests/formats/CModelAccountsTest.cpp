/*
 * Feeds import records to CModelAccounts and checks the accounts, categories, classes and
 * transactions that come out in the model. The fixture's helpers build a record, import it into a
 * named account and return that account's transactions for inspection. Categories and classes are
 * first looked up or created by name, and their ids then go into the record. Text in brackets in
 * the category name field names an account to transfer to instead.
 */
#include "CModelAccounts.h"

#include "FKDClass.h"
#include "FKDSplit.h"
#include "FormatText.h"
#include "ModelDocument.h"
#include "RecordConversions.h"

#include <gtest/gtest.h>

namespace {
class CModelAccountsTest : public ::testing::Test {
protected:
    // The amount is in hundredths, so 1250 is read back from the transaction as 12.5.
    TRImport Record(const CUID& type, int64_t amount) {
        TRImport record;
        record.date = AsPalmDate(Date(2.9e8));
        record.type = type;
        record.amount = amount;
        return record;
    }
    // The account's transactions after importing `record` into it.
    FKDAccount::TransactionList Import(const TRImport& record, const std::string& account = "Checking") {
        accounts.ImportTransaction(*accounts.GetAccountByName(account), record);
        return ModelDocument::account(account)->transactions();
    }

    // Declared before accounts, so the document is set up first and is destroyed last.
    ModelDocument model;
    CModelAccounts accounts;
};

TEST_F(CModelAccountsTest, ImportsTheFieldsOfARecord) {
    TRImport record = Record(kTransTypeCheckUID, 1250);
    record.checkNumber = 101;
    record.status = 1;
    // The two escaped bytes are one accented letter in UTF-8, so the payee must come through the
    // record's text field unharmed.
    CopyText(record.payee, "Caf\xC3\xA9", kPayeeChars);
    CopyText(record.memo, "lunch", kMemoChars);
    record.category = accounts.GetOrCreateCategoryID("Food:Groceries");
    record.transactionClass = accounts.GetOrCreateClassID("Work");

    auto transactions = Import(record);
    ASSERT_EQ(transactions.size(), 1u);
    auto& t = *transactions[0];
    EXPECT_FALSE(t.newRecord());
    // Compares with the date converted back from the record, so both sides have the precision of
    // the stored form.
    EXPECT_EQ(t.date(), AsDate(record.date));
    EXPECT_EQ(t.type(), ModelDocument::type(kTransTypeCheckUID));
    EXPECT_EQ(t.specific(), "101");
    EXPECT_DOUBLE_EQ(t.amount(), 12.5);
    EXPECT_EQ(t.status(), 1);
    EXPECT_EQ(t.payeeName(), "Caf\xC3\xA9");
    EXPECT_EQ(t.memo(), "lunch");
    ASSERT_TRUE(t.category());
    EXPECT_EQ(t.category()->fullName(), "Food:Groceries");
    ASSERT_TRUE(t.transactionClass());
    EXPECT_EQ(t.transactionClass()->name(), "Work");
}

TEST_F(CModelAccountsTest, ABracketedAccountNameMakesATransfer) {
    TRImport record = Record(kTransTypeWithdrawalUID, 5000);
    CopyText(record.categoryName, "[Savings]", kCategoryNameChars);
    auto transaction = Import(record).at(0);
    auto partner = transaction->transferTransaction();
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->account(), ModelDocument::account("Savings"));
    // The partner mirrors the withdrawal: 5000 hundredths leave Checking and arrive in Savings as
    // a deposit of 50.0.
    EXPECT_EQ(partner->type(), FKDTransactionType::deposit());
    EXPECT_DOUBLE_EQ(partner->amount(), 50.0);
}

// The account a transfer names is remembered for the import only once it exists.
TEST_F(CModelAccountsTest, EachTransferReachesTheAccountItsRecordNames) {
    TRImport record = Record(kTransTypeWithdrawalUID, 1000);
    CopyText(record.categoryName, "[Brokerage]", kCategoryNameChars);
    // No such account exists yet, so the transaction is imported without a transfer. That miss
    // must not be remembered, or the imports below would fail too.
    EXPECT_FALSE(Import(record).back()->transferTransaction());
    ASSERT_TRUE(accounts.FindOrCreateTransferAccount("Brokerage"));
    // Goes back to Brokerage after Savings, so an account that was remembered without regard to
    // its name would be caught.
    for (const char* name : {"Brokerage", "Savings", "Brokerage"}) {
        CopyText(record.categoryName, "[" + std::string(name) + "]", kCategoryNameChars);
        auto partner = Import(record).back()->transferTransaction();
        ASSERT_TRUE(partner) << name;
        EXPECT_EQ(partner->account(), ModelDocument::account(name));
    }
    // Two, from the two rounds of the loop; the import made before the account existed put nothing
    // here.
    EXPECT_EQ(ModelDocument::account("Brokerage")->transactions().size(), 2u);
}

TEST_F(CModelAccountsTest, SplitsStayAndKeepTheirIndexes) {
    TRImport record = Record(kTransTypeWithdrawalUID, 3000);
    record.category = kSplitCategoryUID;
    record.splits[0] = {accounts.GetOrCreateCategoryID("Food"), {}, 1800, "bread"};
    // Slot 1 stays empty and gives no split, yet this one keeps index 2 and does not move up to 1.
    record.splits[2] = {{}, accounts.GetOrCreateClassID("Home"), 1200, ""};
    // Slot 3 has only a bracketed name and no amount, and no split comes of it.
    CopyText(record.splitCategoryNames[3], "[Savings]", kCategoryNameChars);
    // Counts slots up to the last one used, not the filled ones.
    record.splitCount = 4;

    auto transaction = Import(record).at(0);
    EXPECT_FALSE(transaction->category());
    auto splits = transaction->sortedSplits();
    ASSERT_EQ(splits.size(), 2u);
    EXPECT_EQ(splits[0]->splitIndex(), 0);
    EXPECT_EQ(splits[0]->category()->name(), "Food");
    EXPECT_EQ(splits[0]->memo(), "bread");
    EXPECT_EQ(splits[1]->splitIndex(), 2);
    EXPECT_EQ(splits[1]->splitClass()->name(), "Home");
    EXPECT_DOUBLE_EQ(splits[1]->amount(), 12.0);
}

// A category whose well-known number is 1 carries the split mark's UID; it must never be taken for it.
TEST_F(CModelAccountsTest, TheSplitMarkNeverNamesAUsersCategory) {
    auto lookalike = FKDCategory::create({{"name", "Lookalike"}, {"wellKnownUid", 1}});
    lookalike->save();
    // Confirms the clash really exists; without it the checks below would prove nothing.
    ASSERT_EQ(ModelDocument::uidOf(lookalike->uid()), kSplitCategoryUID);

    TRImport record = Record(kTransTypeWithdrawalUID, 1000);
    record.category = kSplitCategoryUID;
    record.splits[0].amount = 1000;
    auto transaction = Import(record).at(0);
    EXPECT_FALSE(transaction->category());
    EXPECT_EQ(transaction->splits().size(), 1u);
    // Even with the lookalike in the model, the mark must not be resolved to a name.
    EXPECT_EQ(accounts.GetCategoryFullName(kSplitCategoryUID), "");
}

TEST_F(CModelAccountsTest, ACategoryNamedTwiceIsMadeOnce) {
    size_t before = FKDCategory::categories().size();
    CUID first = accounts.GetOrCreateCategoryID("Hobby:Chess");
    EXPECT_EQ(accounts.GetOrCreateCategoryID("Hobby:Chess"), first);
    // Two more, because the path makes both Hobby and Chess beneath it; the repeated call adds
    // none.
    EXPECT_EQ(FKDCategory::categories().size(), before + 2);
    EXPECT_EQ(accounts.GetCategoryFullName(first), "Hobby:Chess");
    // An empty name gives the empty id, which stands for no category.
    EXPECT_EQ(accounts.GetOrCreateCategoryID(""), CUID{});

    CUID work = accounts.GetOrCreateClassID("Work");
    EXPECT_FALSE(FKDClass::findFirstByName("Work")->newRecord());
    EXPECT_EQ(accounts.GetClassName(work), "Work");
}

// Ids are remembered by name for the import, and the importer's names are views of a line that the
// next line overwrites.
TEST_F(CModelAccountsTest, ARepeatedNameGivesTheIdOfThatName) {
    // The one buffer is reused for every name, so remembered names must be copies; a kept view
    // would change with the next assignment.
    std::string line;
    // The same names serve as categories and as classes, so the two kinds of id must be remembered
    // apart.
    for (const char* name : {"Hobby:Chess", "Hobby", "Work", "Hobby", "Hobby:Chess", "Work"}) {
        line = name;
        EXPECT_EQ(accounts.GetCategoryFullName(accounts.GetOrCreateCategoryID(line)), name);
        EXPECT_EQ(accounts.GetClassName(accounts.GetOrCreateClassID(line)), name);
    }
}

TEST_F(CModelAccountsTest, TransferAccountsFromFileTextMustHaveValidNames) {
    EXPECT_TRUE(accounts.FindOrCreateTransferAccount("Savings"));
    EXPECT_FALSE(accounts.FindOrCreateTransferAccount("Bad/Name"));
    // A name of 26 characters is refused for its length, as the one before is for its slash.
    EXPECT_FALSE(accounts.FindOrCreateTransferAccount(std::string(26, 'a')));
    EXPECT_TRUE(accounts.FindOrCreateTransferAccount("Brokerage"));
    auto brokerage = ModelDocument::account("Brokerage");
    ASSERT_TRUE(brokerage);
    EXPECT_FALSE(brokerage->newRecord());
    ASSERT_TRUE(brokerage->category());
    EXPECT_EQ(brokerage->category()->name(), "[Brokerage]");
    // Brokerage is the only addition: Savings was there already, and the refused names left no
    // account behind.
    EXPECT_EQ(FKDAccount::accounts().size(), 5u);
}

TEST_F(CModelAccountsTest, AccountsAreFoundBySanitisedName) {
    EXPECT_TRUE(accounts.GetAccountByName("Savings"));
    EXPECT_FALSE(accounts.GetAccountByName("Nowhere"));
    FKDAccount::Pointer odd = FKDAccount::createNewAccount();
    odd->setName("A-B");
    odd->saveAndUpdateCategory();
    // The slash in the name is turned into a dash before the search, so this finds A-B. The cast
    // relies on the lookup handing out CModelAccount objects, and a null result stays null for the
    // check below.
    auto* found = static_cast<CModelAccount*>(accounts.GetAccountByName("A/B"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Account(), odd);
    // Set in hundredths through the wrapper, and visible as -12.5 in the account it wraps.
    found->SetBeginningBalance(-1250);
    EXPECT_DOUBLE_EQ(odd->beginningBalance(), -12.5);
}
} // namespace
