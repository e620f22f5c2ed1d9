/*
 * Covers the sheet that links an account to a bank's online service, from the form shown to the
 * values saved. Some tests call the controller's static functions directly to store a setup, build
 * a form or check whether an account is taken; others use a controller with a fake view and play
 * the user through the sheet. The bank chooser and the account list are real controllers that the
 * setup controller opens and reads back from. Two banks are put into the local list beforehand, so
 * no directory has to answer.
 */
#include "FKOnlineSetupController.h"

#include "DirectoryFixtures.h"
#include "FKAccountLogin.h"
#include "FKBankListSelectController.h"
#include "FKBlowfishContext.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKFidbClient.h"
#include "FKOnlineSetupView.h"
#include "FKSelectOnlineAccountController.h"
#include "OnlineDatabase.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {
class FakeSetupView : public FKOnlineSetupView {
public:
    // What the controller shows and what the user types share one form, so a test types by
    // changing a field of it.
    FKOnlineSetupForm form() const override { return shown; }
    void showForm(const FKOnlineSetupForm& form) override { shown = form; }
    void showBankName(const std::string& name) override { shown.bankName = name; }
    void showAccountNumber(const std::string& number) override { shown.accountNumber = number; }
    void showClientUID(const std::string& clientUID) override { shown.clientUID = clientUID; }
    // Messages, questions and opened panels go into one list, which keeps their order and shows
    // any unexpected one.
    void alert(const std::string& message) override { events.push_back("alert " + message); }
    void askForPassword(const std::string& name) override { events.push_back("password for " + name); }
    void showBankChooser() override { events.push_back("bank chooser"); }
    void showAccountList() override { events.push_back("account list"); }

    FKOnlineSetupForm shown;
    std::vector<std::string> events;
};

// The account fields that a setup changes, gathered so that one comparison covers them all.
struct Stored {
    bool online;
    std::string number, bankId, bank;
    int fiUid, typeIndex;
    bool operator==(const Stored&) const = default;
};

// Lets a failed comparison print the values; without it GoogleTest could show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << s.online << " '" << s.number << "' '" << s.bankId << "' '" << s.bank << "' " << s.fiUid
               << " " << s.typeIndex;
}

Stored stored(const FKDAccount& account) {
    return {account.online(), account.number(), account.bankId(),
            account.bank(),   account.fiUid(),  account.typeIndex()};
}

class FKOnlineSetupControllerTest : public ::testing::Test {
protected:
    FKOnlineSetupControllerTest() {
        // Nothing here may reach a real directory.
        UserDefaults::standardUserDefaults().setObject(Value(DirectoryFixtures::closedAddress()),
                                                       FKFidbClient::kDirectoryAddressKey);
        // Bank 1 is "First", the one that onlineAccount uses, and bank 2 is "Second", the one that
        // tests change to.
        FKFidbClient::processChanges(
            {{"BANKS", Value::Dictionary{{"BANK", Value::Array{
                                                      Value::Dictionary{{"UID", "1"}, {"BANKNAME", "First"}},
                                                      Value::Dictionary{{"UID", "2"}, {"BANKNAME", "Second"}},
                                                  }}}}});
    }
    ~FKOnlineSetupControllerTest() override {
        // Gives a chooser that is still working up to 100 rounds of 0.1 seconds, about ten, to
        // finish on the main thread's loop. It has to happen here, while the chooser and the
        // database still exist.
        for (int i = 0; i < 100 && _chooser.working(); ++i)
            _database.mainThread.runFor(0.1);
        UserDefaults::standardUserDefaults().removeObject(FKFidbClient::kDirectoryAddressKey);
    }

    FKDAccount::Pointer onlineAccount(const std::string& name, const std::string& number) {
        auto account = FKDAccount::createNewAccount();
        account->setName(name);
        account->setOnline(true);
        account->setBankId(std::string("021000021"));
        account->setNumber(number);
        account->setBank(std::string("First"));
        account->setFiUid(1);
        account->setTypeIndex(1);
        // Without a cipher context the password "pw" is not kept: reading this login back gives an
        // empty one.
        setLogin(*account, FKOnlineLogin("customer", "pw", "uid-1"), nullptr);
        account->save();
        return account;
    }

    OnlineDatabase _database;
    FakeSetupView _view;
    // Stays null here, so the controller works as for a database without a password.
    std::shared_ptr<FKBlowfishContext> _context;
    FKBankListSelectController _chooser;
    FKSelectOnlineAccountController _accountList;
    // Takes references to the members above, so it has to be declared after them.
    FKOnlineSetupController _controller{_view, _context, _chooser, _accountList};
};
} // namespace

TEST_F(FKOnlineSetupControllerTest, ApplyStoresTheSetupOrRemovesIt) {
    // A credit card has no bank id, so the old "021000021" must be cleared, and the type index
    // goes from 1 to 3.
    const FKAccountInfo info(FKAccountInfo::kCreditCard, "4111", "");
    // The form still says "First" while the second bank is passed to apply; the expected "Second"
    // shows that the chosen bank counts and not the text.
    const FKOnlineSetupForm online{true, "First", "customer", "secret", "uid-7", "4111"};
    const struct {
        const char* name;
        FKOnlineSetupForm form;
        bool password;
        Stored stored;
        std::string readPassword;
    } cases[] = {
        {"offline", {}, false, {false, "", "", "", 0, 1}, ""},
        {"with a database password", online, true, {true, "4111", "", "Second", 2, 3}, "secret"},
        {"without one", online, false, {true, "4111", "", "Second", 2, 3}, ""},
    };
    auto second = FKDFinancialInstitute::findFirstByIUid(2);
    for (const auto& c : cases) {
        // Each case starts from an account that is already online with number "9", so going
        // offline has something to remove and going online something to replace.
        auto account = onlineAccount(c.name, "9");
        auto context = c.password ? std::make_shared<FKBlowfishContext>("database") : nullptr;
        FKOnlineSetupController::apply(*account, c.form, second.get(), info, context.get());
        auto reread = FKDAccount::find(account->identifier());
        EXPECT_EQ(stored(*reread), c.stored) << c.name;
        // The qualifier is needed because the new variable already hides the function of the same
        // name in its own initializer.
        auto login = ::login(*reread, context.get());
        ASSERT_EQ(login.has_value(), c.form.online) << c.name;
        if (!login) {
            // Offline removes the stored login itself, not just the flag that says it is used.
            EXPECT_TRUE(reread->onlineLogin().empty());
            continue;
        }
        EXPECT_EQ(login->login(), "customer");
        // The password survives only when a context was there to encrypt it; in the last case it
        // is empty, though the form held "secret".
        EXPECT_EQ(login->password(), c.readPassword) << c.name;
        EXPECT_EQ(login->clientUID(), "uid-7");
    }
}

TEST_F(FKOnlineSetupControllerTest, TheFormShowsTheStoredLoginOnlyForAnOnlineAccount) {
    auto account = onlineAccount("Checking", "4111");
    EXPECT_EQ(FKOnlineSetupController::formFor(*account, nullptr),
              (FKOnlineSetupForm{true, "First", "customer", "", "uid-1", "4111"}));
    // Only the flag changes and the login is still stored, yet the form must come back empty.
    account->setOnline(false);
    EXPECT_EQ(FKOnlineSetupController::formFor(*account, nullptr), FKOnlineSetupForm{});
}

TEST_F(FKOnlineSetupControllerTest, ConfirmingWithoutChoosingAnAccountKeepsItsBankIdAndType) {
    auto account = onlineAccount("Checking", "4111");
    _controller.setAccount(account);
    // Typed over the form that setAccount filled from the account; the other fields stay as
    // loaded.
    _view.shown.customerId = "new customer";
    _controller.aboutToEnd(true); // the sheet's OK
    // No account was picked from the list, so bank id and type have no new source and must keep
    // their stored values instead of being blanked.
    EXPECT_EQ(stored(*account), (Stored{true, "4111", "021000021", "First", 1, 1}));
    EXPECT_EQ(login(*account, nullptr)->login(), "new customer");
}

TEST_F(FKOnlineSetupControllerTest, AnAccountInUseIsRefusedUnlessItIsTheOneBeingSetUp) {
    auto a = onlineAccount("A", "4111");
    auto b = onlineAccount("B", "5000");
    // Matches account A in type, number and bank id; B shares the bank id and type but has the
    // number "5000".
    const FKAccountInfo selected(FKAccountInfo::kChecking, "4111", "021000021");
    EXPECT_EQ(FKOnlineSetupController::chooseAccount(selected, *a), FKOnlineSetupController::Choice::Taken);
    EXPECT_EQ(FKOnlineSetupController::chooseAccount(selected, *b), FKOnlineSetupController::Choice::InUse);
    // A keeps its number and bank id, so the flag alone frees them for B.
    a->setOnline(false);
    a->save();
    EXPECT_EQ(FKOnlineSetupController::chooseAccount(selected, *b), FKOnlineSetupController::Choice::Taken);
}

TEST_F(FKOnlineSetupControllerTest, TheBankChooserHandsBackItsChoiceOnlyOnOK) {
    auto account = onlineAccount("Checking", "4111");
    _controller.setAccount(account);
    ASSERT_EQ(_controller.bank()->name(), "First");
    auto second = FKDFinancialInstitute::findFirstByIUid(2);

    _controller.selectBank();
    // The chooser closes without a choice, so the bank must stay as setAccount found it.
    _controller.aboutToSwitch(); // Cancel
    EXPECT_EQ(_controller.bank()->name(), "First");
    EXPECT_EQ(_view.shown.bankName, "First");

    _controller.selectBank();
    _chooser.choose(second); // OK on "Second"
    // The choice is picked up when the sheets switch back; choose alone only leaves it in the
    // chooser.
    _controller.aboutToSwitch();
    EXPECT_EQ(_controller.bank(), second);
    EXPECT_EQ(_view.shown.bankName, "Second");
    EXPECT_EQ(_view.events, (std::vector<std::string>{"bank chooser", "bank chooser"}));
}

TEST_F(FKOnlineSetupControllerTest, AnEmptyPasswordIsAskedForAndACancelledAskOpensNoList) {
    auto account = onlineAccount("Checking", "4111");
    _controller.setAccount(account);
    // An empty field is what makes selectAccount ask for the password before it opens the list.
    _view.shown.password.clear();
    _controller.selectAccount();
    // An empty answer counts as a cancel: no second question, no alert and no list, so the first
    // question stays the only event.
    _controller.passwordEntered("");
    EXPECT_EQ(_view.events, (std::vector<std::string>{"password for Checking"}));
    EXPECT_FALSE(_accountList.working());
}
