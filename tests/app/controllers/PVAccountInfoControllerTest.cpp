/*
 * Tests the account sheet from opening to what ends up in the database file. openFor hands the
 * controller an account, or null for a new one, and shows the sheet; the test then edits the
 * fake's form and ends with closePanel for OK or cancelPanel. OK checks the form first, and a
 * refusal keeps the sheet visible and names the field. Saving an account also touches its
 * bracketed category and, after a currency change, the matching transfers in other accounts, so
 * the tests query those tables too.
 */
#include "PVAccountInfoController.h"
#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FakeSheet.h"
#include "PVAccountInfoView.h"
#include "ScratchFolder.h"
#include "SqlFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The sheet's controls as the controller last set them; a test edits `form` as a user would.
class FakeAccountInfoView : public PVAccountInfoView, public FakeSheet {
public:
    // The fake is its own sheet, so a test reads visible and endCode directly from the view.
    PVPanelView& panelView() override { return *this; }
    void setCurrencies(const std::vector<Currency>& items) override { currencies = items; }
    // As the pop-up does, a currency it does not list shows its first item.
    void setForm(const FKAccountForm& shown) override {
        form_ = shown;
        // Needs the currency list to be set first: against an empty list nothing is replaced and
        // the form keeps its identifier.
        bool listed = std::any_of(currencies.begin(), currencies.end(),
                                  [&](const Currency& item) { return item.identifier == shown.currencyId; });
        if (!listed && !currencies.empty()) form_.currencyId = currencies.front().identifier;
    }
    // Overwrites three fields of the form already shown, so what the controller sends here is also
    // what form() returns at OK.
    void setBankFields(const BankFields& fields) override {
        form_.bank = fields.bank;
        form_.number = fields.number;
        form_.typeIndex = fields.typeIndex;
        bankEditable = fields.editable;
    }
    void setTransactionCount(size_t count) override { transactionCount = count; }
    void setIcon(int index) override { icon = index; }
    void setOnlineSetupEnabled(bool enabled) override { onlineSetup = enabled; }
    FKAccountForm form() const override { return form_; }
    void refuse(Field field, const std::string& message) override {
        alerts.push_back(message);
        refused.push_back(field);
    }

    std::vector<Currency> currencies;
    FKAccountForm form_;
    bool bankEditable = false;
    // Starts at a number no test expects, so the 0 expected for a new account must really have
    // been sent by the controller.
    size_t transactionCount = 99;
    int icon = -2;
    bool onlineSetup = false;
    std::vector<std::string> alerts;
    std::vector<Field> refused;
};

class PVAccountInfoControllerTest : public ::testing::Test {
protected:
    // Runs after all members are constructed, so the controller exists when the view gets its
    // address.
    PVAccountInfoControllerTest() { view.controller = &controller; }

    static FKDAccount::Pointer account(const std::string& name) { return FKDAccount::findFirstByName(name); }
    // Reads the file by its path rather than through the record objects, so a change made only in
    // memory does not show up. The columns of a row come back joined by "|".
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }
    void openFor(const FKDAccount::Pointer& shown) {
        controller.setAccount(shown);
        controller.showPanel();
    }

    // Each of these members needs the one before it: the path lies in the folder and the document
    // opens the path. Destruction goes the other way, so the document is gone before its folder.
    ScratchFolder folder;
    std::string path = folder.file("user.fkdatabase");
    FKDocumentDatabase document{path};
    FakeAccountInfoView view;
    PVAccountInfoController controller{view};
};

TEST_F(PVAccountInfoControllerTest, ANewAccountIsSavedWithItsAccountCategory) {
    openFor(nullptr);
    EXPECT_EQ(view.form_.name, "");
    EXPECT_EQ(view.transactionCount, 0u);
    EXPECT_FALSE(view.onlineSetup) << "no record to set up before OK";
    view.form_.name = "Savings 2";
    // The icon is not part of the form; it goes to the controller directly and is stored with the
    // rest at OK.
    controller.setIcon(7);
    controller.closePanel();

    EXPECT_EQ(view.endCode, PVPanelController::kOK);
    EXPECT_TRUE(view.alerts.empty());
    // Joining through category_id proves that the new category exists and also that the account
    // points to it.
    EXPECT_EQ(
        rows("SELECT a.icon_index, c.name FROM accounts a JOIN categories c ON a.category_id = c.identifier"
             " WHERE a.name = 'Savings 2'"),
        std::vector<std::string>{"7|[Savings 2]"});
    EXPECT_EQ(controller.currentAccount(), nullptr);
}

// A name that is no valid account name, or whose category would be another's, keeps the sheet up
// and changes nothing in the file.
TEST_F(PVAccountInfoControllerTest, NamesThatCannotBeAnAccountsAreRefused) {
    // No account is called Travel, but a new account "travel" would need this very category, so
    // the name counts as taken.
    FKDCategory::Pointer travel = FKDCategory::create({{"name", std::string("[Travel]")}});
    travel->save();
    const std::string invalid = "That's not a valid account name. An account name must be between 1 and 25 "
                                "characters in length and cannot contain any of the following characters: "
                                "\\/:*?<>|.";
    // Both name clashes differ in case from the stored name, so the comparison must ignore case.
    // The alphabet has 26 letters, one more than the limit of 25, and "Cash/Petty" fails for its
    // slash.
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"savings", "An account named 'savings' already exists."},
        {"", invalid},
        {"Cash/Petty", invalid},
        {"abcdefghijklmnopqrstuvwxyz", invalid},
        {"travel", "An account named 'travel' already exists."},
    };
    int64_t savingsCategory = account("Savings")->category()->identifier();
    std::vector<std::string> before = rows("SELECT * FROM accounts ORDER BY identifier");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the comparison below proves exactly one alert.
        view.alerts.clear();
        view.refused.clear();
        openFor(nullptr);
        view.form_.name = c.name;
        controller.closePanel();
        EXPECT_TRUE(view.visible);
        EXPECT_EQ(view.alerts, std::vector<std::string>{c.message});
        EXPECT_EQ(view.refused, std::vector{PVAccountInfoView::Field::Name});
        controller.cancelPanel();
    }
    // Renaming Checking to Savings is refused alike.
    openFor(account("Checking"));
    view.form_.name = "SAVINGS";
    controller.closePanel();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(rows("SELECT * FROM accounts ORDER BY identifier"), before);
    EXPECT_EQ(account("Savings")->category()->identifier(), savingsCategory);
    // LIKE ignores the case of ASCII letters in SQLite, so a second category such as [SAVINGS]
    // would raise the count to 2.
    EXPECT_EQ(rows("SELECT count(*) FROM categories WHERE name LIKE '[savings]'"),
              std::vector<std::string>{"1"});
}

TEST_F(PVAccountInfoControllerTest, ARenameRenamesTheAccountCategory) {
    // Taken before the rename and used in the query, so the test shows that the same category got
    // the new name and that the account was not just given another one.
    int64_t category = account("Savings")->category()->identifier();
    openFor(account("Savings"));
    view.form_.name = "Rainy Day";
    controller.closePanel();
    EXPECT_EQ(rows("SELECT name FROM categories WHERE identifier = " + std::to_string(category)),
              std::vector<std::string>{"[Rainy Day]"});
}

// A field left over from the account shown before would be saved into the next one.
TEST_F(PVAccountInfoControllerTest, EveryFieldComesFromTheAccountShown) {
    auto checking = account("Checking");
    checking->setBank("X");
    checking->setNumber("12");
    checking->save();
    auto cash = account("Cash");
    openFor(checking);
    EXPECT_EQ(view.form_.bank, "X");
    controller.cancelPanel();
    // Opens the second account on the same controller and view, where the X and 12 of the first
    // would still be if they were not overwritten.
    openFor(cash);
    EXPECT_EQ(view.form_.bank, "");
    EXPECT_EQ(view.form_.number, "");
    EXPECT_EQ(view.form_.typeIndex, cash->typeIndex());
    controller.closePanel();
    // coalesce turns NULL into an empty string, so the result is "|" whether the file holds NULL
    // or empty text.
    EXPECT_EQ(rows("SELECT coalesce(bank, ''), coalesce(number, '') FROM accounts WHERE name = 'Cash'"),
              std::vector<std::string>{"|"});
}

TEST_F(PVAccountInfoControllerTest, ACurrencyChangeMakesTransferPartnersFollow) {
    auto checking = account("Checking"), savings = account("Savings");
    // The expected amount in Savings follows from this rate: 100.0 / 0.8 = 125.0.
    FKDCurrency::Pointer euro = FKDCurrency::create({{"symbol", std::string("E")}, {"conversion", 0.8}});
    euro->save();
    // The transfer must exist before the currency changes, since its partner row is what has to be
    // converted.
    checking->transferTo(savings, Date::now(), 100.0, "Move", 0);
    openFor(checking);
    view.form_.currencyId = euro->identifier();
    controller.closePanel();
    EXPECT_EQ(rows("SELECT t.amount FROM transactions t JOIN accounts a ON t.account_id = a.identifier"
                   " WHERE a.name = 'Savings'"),
              std::vector<std::string>{"125.0"});
}

// A currency deleted since the account took it is no item of the pop-up; OK keeps it all the same, and
// the transfers in other accounts stay as they are.
TEST_F(PVAccountInfoControllerTest, ACurrencyThePopupCannotShowIsKept) {
    auto checking = account("Checking"), savings = account("Savings");
    FKDCurrency::Pointer euro = FKDCurrency::create({{"symbol", std::string("E")}, {"conversion", 0.8}});
    euro->save();
    savings->setCurrency(euro);
    savings->save();
    savings->transferTo(checking, Date::now(), 100.0, "Move", 0);
    euro->deleteRecord();
    // The account still returns its deleted currency; without that the rest of the test would
    // prove nothing.
    ASSERT_EQ(savings->currency(), euro);
    std::vector<std::string> amounts = rows("SELECT amount FROM transactions ORDER BY identifier");
    // The euro is not in the list, so the fake's setForm replaces it with the first currency. The
    // form read at OK therefore names a currency the user did not choose, and the controller must
    // not take it for a change.
    openFor(savings);
    view.form_.name = "Rainy Day";
    controller.closePanel();
    EXPECT_EQ(rows("SELECT currency_id FROM accounts WHERE name = 'Rainy Day'"),
              std::vector<std::string>{std::to_string(euro->identifier())});
    EXPECT_EQ(rows("SELECT amount FROM transactions ORDER BY identifier"), amounts);
}

TEST_F(PVAccountInfoControllerTest, AnOnlineAccountShowsItsInstitutionAndKeepsItsBank) {
    // The number 4242 is the link: the account below stores it with setFiUid, and the name shown
    // in the bank field is that of the institution with the same number.
    auto institute = FKDFinancialInstitute::create({{"name", std::string("First Bank")}, {"iUid", 4242}});
    institute->save();
    auto checking = account("Checking");
    checking->setOnline(true);
    checking->setBank("stored bank");
    checking->setFiUid(4242);
    checking->save();
    openFor(checking);
    EXPECT_TRUE(view.onlineSetup);
    EXPECT_FALSE(view.bankEditable);
    EXPECT_EQ(view.form_.bank, "First Bank");
    // The form holds "First Bank" at this point. As the field cannot be edited, OK must not write
    // that name over the stored one.
    controller.closePanel();
    EXPECT_EQ(rows("SELECT bank FROM accounts WHERE name = 'Checking'"),
              std::vector<std::string>{"stored bank"});
}

TEST_F(PVAccountInfoControllerTest, CancelAfterEditsLeavesTheAccountAsStored) {
    std::vector<std::string> before = rows("SELECT * FROM accounts WHERE name = 'Checking'");
    openFor(account("Checking"));
    view.form_.name = "Other";
    view.form_.beginningBalance = 55.0;
    // This reaches the controller at once and not at OK, so cancelling has to discard it along
    // with the form.
    controller.setIcon(3);
    controller.cancelPanel();
    EXPECT_EQ(view.endCode, PVPanelController::kCancel);
    // Finds the account by its old name and compares the whole row, so any column written by the
    // cancelled edits would show.
    EXPECT_EQ(rows("SELECT * FROM accounts WHERE identifier = " +
                   std::to_string(account("Checking")->identifier())),
              before);
    EXPECT_EQ(controller.currentAccount(), nullptr);
}

TEST_F(PVAccountInfoControllerTest, ABalanceThatIsNoAmountIsRefused) {
    openFor(account("Checking"));
    // An empty optional is how the view reports text that is no amount. A balance of 0.0 would be
    // a value and is not what this test is about.
    view.form_.beginningBalance = std::nullopt;
    controller.closePanel();
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.alerts, std::vector<std::string>{FKAmountRefusal("Beginning balance")});
    EXPECT_EQ(view.refused, std::vector{PVAccountInfoView::Field::BeginningBalance});
}
} // namespace
