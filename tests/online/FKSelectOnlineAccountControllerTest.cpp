#include "FKSelectOnlineAccountController.h"
#include "BankServers.h"
#include "FKDFinancialInstitute.h"
#include "FKDownloadCancel.h"
#include "OnlineDatabase.h"
#include "WaitUntil.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace OfxFixtures;

namespace {
const std::string kCard = "<ACCTINFO><DESC>Card<CCACCTINFO><CCACCTFROM><ACCTID>4111</CCACCTFROM><SUPTXDL>Y"
                          "<XFERSRC>N<XFERDEST>N<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>";
// A profile whose sign-on information does not ask for a client UID, unlike the default profile of
// BankServers.
const std::string kNoClientUID = "<PROFRS><MSGSETLIST></MSGSETLIST><SIGNONINFOLIST><SIGNONINFO><SIGNONREALM>R"
                                 "<MIN>1<MAX>32<CHARTYPE>ALPHAORNUMERIC<CASESEN>N<SPECIAL>N<SPACES>N<PINCH>N"
                                 "</SIGNONINFO></SIGNONINFOLIST><DTPROFUP>20090301<FINAME>Bank</PROFRS>";

struct Listed {
    int type;
    std::string id;
    bool operator==(const Listed&) const = default;
};

// googletest prints the values of a failed comparison through this operator; without it they would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Listed& listed) {
    return out << listed.type << " " << listed.id;
}

std::vector<Listed> listed(const FKSelectOnlineAccountController& controller) {
    std::vector<Listed> found;
    for (const auto& account : controller.accounts())
        found.push_back({account.accountType(), account.accountId()});
    return found;
}

class FKSelectOnlineAccountControllerTest : public ::testing::Test {
protected:
    // The cancel flag is shared by the whole process, so a test that cancels must not leave it
    // raised for the next one.
    ~FKSelectOnlineAccountControllerTest() override { FKDownloadCancel::resetCancelDownload(); }

    // The bank the directory lists, as the setup hands it over; the job's answer after at most ten seconds.
    void run(const std::string& clientUID = "") {
        // The row holds only the UID and the name. The UID goes in as text and is looked up as the
        // number 101.
        FKFidbClient::processChanges(
            {{"BANKS",
              Value::Dictionary{{"BANK", Value::Dictionary{{"UID", "101"}, {"BANKNAME", "Bank"}}}}}});
        auto bank = FKDFinancialInstitute::findFirstByIUid(101);
        _controller.startTransfer({FKInstituteFields::of(*bank), "abc", "secret", clientUID});
        for (int i = 0; i < 100 && _controller.working(); ++i)
            _database.mainThread.runFor(0.1);
        // A failed ASSERT leaves only run(); the calling test goes on with its own checks.
        ASSERT_FALSE(_controller.working());
    }

    // Declared before the controller and so destroyed after it: the database and the main loop are
    // still there when the controller goes.
    OnlineDatabase _database;
    FKSelectOnlineAccountController _controller;
};
} // namespace

TEST_F(FKSelectOnlineAccountControllerTest, ListsTheBanksAccountsByIdAndKeepsThoseBeforeAFailure) {
    // The pending account 5 is left out. 4111 comes before 9 because ids sort as text; as numbers
    // they would stand the other way round. The unsupported type CMA makes the job fail, yet
    // account 2, read before it, stays listed.
    const struct {
        std::string accounts;
        std::vector<Listed> listed;
        bool success;
    } cases[] = {
        {bankAccount("7", "ACTIVE") + bankAccount("5", "PEND"), {{0, "7"}}, true},
        {bankAccount("9", "ACTIVE", "SAVINGS") + kCard, {{3, "4111"}, {1, "9"}}, true},
        {bankAccount("2", "ACTIVE") + bankAccount("3", "ACTIVE", "CMA"), {{0, "2"}}, false},
    };
    for (const auto& c : cases) {
        BankServers servers({.accountInfo = accountInfo(c.accounts)});
        run();
        EXPECT_EQ(listed(_controller), c.listed) << c.accounts;
        EXPECT_EQ(_controller.success(), c.success);
        EXPECT_EQ(_controller.statusText(), c.success ? "Select account" : _controller.errorText());
        // The refresh is forced, whatever the dates: details, then the profile, then the accounts.
        EXPECT_EQ(BankServers::count(servers.directory(), "Action=bankdetail&Bankid=101"), 1u);
        EXPECT_EQ(BankServers::count(servers.bank(), "<PROFRQ>"), 1u);
        EXPECT_EQ(BankServers::count(servers.bank(), "<ACCTINFORQ>"), 1u);
    }
}

TEST_F(FKSelectOnlineAccountControllerTest, TheBanksRefusalIsTheStatusAndListsNothing) {
    BankServers servers(
        {.accountInfo = kHeader + "<OFX>" +
                        signOn("<CODE>15500<SEVERITY>ERROR<MESSAGE>Wrong customer id or password") +
                        "</OFX>"});
    run();
    EXPECT_FALSE(_controller.success());
    EXPECT_EQ(_controller.statusText(), "Wrong customer id or password");
    EXPECT_TRUE(_controller.accounts().empty());
}

TEST_F(FKSelectOnlineAccountControllerTest, APasswordGoesOnlyToAnHttpsBank) {
    BankServers servers({.bankOverHttp = true});
    run();
    // The profile request, the first to carry a password (the anonymous one), is refused already.
    EXPECT_THAT(_controller.statusText(),
                ::testing::HasSubstr("A password is sent only to an https address."));
    EXPECT_TRUE(servers.bank().requests().empty());
    EXPECT_EQ(BankServers::count(servers.bank(), "USERPASS"), 0u);
    EXPECT_EQ(BankServers::count(servers.bank(), "secret"), 0u);
}

TEST_F(FKSelectOnlineAccountControllerTest, TheClientUIDIsMadeFromTheLoginOnlyWhenRequiredAndNoneTyped) {
    const struct {
        std::string profile;
        std::string typed;
        std::string sent; // empty: no CLIENTUID element
    } cases[] = {
        {BankServers::Options().profile, "", "78999999999"},
        {BankServers::Options().profile, "my-device-1", "my-device-1"},
        {kNoClientUID, "", ""},
    };
    for (const auto& c : cases) {
        BankServers servers({.profile = c.profile});
        run(c.typed);
        ASSERT_TRUE(_controller.success()) << _controller.errorText();
        // The bank gets a profile request and an account request, but the UID is expected once. An
        // empty value makes this a search for the bare tag, which must then not occur at all.
        EXPECT_EQ(BankServers::count(servers.bank(), "<CLIENTUID>" + c.sent), c.sent.empty() ? 0u : 1u);
        if (c.sent.empty()) {
            EXPECT_EQ(BankServers::count(servers.bank(), "<CLIENTUID>"), 0u);
        }
        _controller.choose(0);
        ASSERT_TRUE(_controller.selectedAccount());
        EXPECT_EQ(_controller.selectedAccount()->clientUID(), c.sent);
        EXPECT_EQ(_controller.selectedAccount()->bankId(), "121000248");
    }
}

TEST_F(FKSelectOnlineAccountControllerTest, CancelDuringTheBankRefreshSendsNoAccountRequest) {
    BankServers servers({.directoryDelay = 20});
    FKFidbClient::processChanges(
        {{"BANKS", Value::Dictionary{{"BANK", Value::Dictionary{{"UID", "101"}, {"BANKNAME", "Bank"}}}}}});
    _controller.startTransfer(
        {FKInstituteFields::of(*FKDFinancialInstitute::findFirstByIUid(101)), "abc", "pw", ""});
    EXPECT_EQ(_controller.statusText(), "Retrieving account list...");
    // Cancelling only after the directory has the request makes sure that the job is in the middle
    // of its refresh. Ending within three seconds then shows that it does not sit out the delayed
    // answer.
    ASSERT_TRUE(waitUntil(10, [&] { return servers.directory().requests().size() == 1; }));
    auto start = std::chrono::steady_clock::now();
    _controller.cancelWorking();
    for (int i = 0; i < 100 && _controller.working(); ++i)
        _database.mainThread.runFor(0.1);
    EXPECT_FALSE(_controller.working());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(servers.bank().requests().empty());
}
