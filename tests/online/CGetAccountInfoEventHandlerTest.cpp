/*
 * Runs account list requests against a TLS server on the loopback address and checks what
 * CGetAccountInfoEventHandler has collected once COfxClient::GetAccountInfo returns. The helper
 * accountList builds the server, sign-on, client and handler for one request and returns copies of
 * the outcome, so the tests compare plain values after the network objects are gone. The last test
 * needs no server and compares FKAccountInfo objects directly.
 */
#include "CGetAccountInfoEventHandler.h"
#include "COfxClient.h"
#include "LoopbackServer.h"
#include "OfxFixtures.h"
#include "TrustedTestCertificate.h"

#include <gtest/gtest.h>

using namespace OfxFixtures;

namespace {
struct AccountList {
    bool succeeded;
    int code;
    std::vector<FKAccountInfo> accounts;
};

// The account list that a loopback bank answers with `accounts`.
AccountList accountList(const std::string& accounts) {
    // Has to be alive during the request: without it the client rejects the server's certificate
    // and the list comes back empty with an error code.
    TrustedTestCertificate trusted;
    LoopbackServer::Options options;
    options.body = accountInfo(accounts);
    options.tls = true;
    LoopbackServer server(options);
    COfxClient::SignOn signOn;
    signOn.userId = "user";
    signOn.password = "secret";
    signOn.url = server.url("/ofx");
    signOn.org = "Bank";
    signOn.fid = "1";
    COfxClient client;
    CGetAccountInfoEventHandler handler;
    bool succeeded = client.GetAccountInfo(signOn, handler);
    return {succeeded, client.ErrorCode(), handler.GetAccounts()};
}

// SUPTXDL Y and SVCSTATUS ACTIVE both matter here, because the client does not pass on a card that
// lacks download support.
std::string creditCard(const std::string& id) {
    return "<ACCTINFO><DESC>Card<CCACCTINFO><CCACCTFROM><ACCTID>" + id +
           "</CCACCTFROM><SUPTXDL>Y<XFERSRC>N<XFERDEST>N<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>";
}
} // namespace

TEST(CGetAccountInfoEventHandler, ListsTheAccountsInResponseOrder) {
    // The ids arrive as 300, 4111, 100, 200, 400, sorted neither by id nor by type, so a handler
    // that sorted its list would fail here.
    AccountList list =
        accountList(bankAccount("300", "ACTIVE", "SAVINGS") + creditCard("4111") +
                    bankAccount("100", "ACTIVE", "CHECKING") + bankAccount("200", "ACTIVE", "MONEYMRKT") +
                    bankAccount("400", "ACTIVE", "CREDITLINE"));
    ASSERT_TRUE(list.succeeded) << list.code;
    struct Expected {
        int type;
        std::string accountId, bankId;
    };
    const Expected expected[] = {
        {1, "300", "121000248"}, {3, "4111", ""},         {0, "100", "121000248"},
        {6, "200", "121000248"}, {7, "400", "121000248"},
    };
    // Stops the test on a wrong count, as the loop below indexes expected by the size of the
    // received list.
    ASSERT_EQ(list.accounts.size(), std::size(expected));
    for (size_t i = 0; i < list.accounts.size(); ++i) {
        EXPECT_EQ(list.accounts[i].accountType(), expected[i].type) << i;
        EXPECT_EQ(list.accounts[i].accountId(), expected[i].accountId) << i;
        EXPECT_EQ(list.accounts[i].bankId(), expected[i].bankId) << i;
        EXPECT_EQ(list.accounts[i].clientUID(), "") << i;
    }
}

TEST(CGetAccountInfoEventHandler, AnUnknownBankAccountTypeFailsTheRequestButKeepsEarlierAccounts) {
    AccountList list =
        accountList(bankAccount("100", "ACTIVE", "CHECKING") + bankAccount("200", "ACTIVE", "BROKERAGE") +
                    bankAccount("300", "ACTIVE", "SAVINGS"));
    // BROKERAGE has no account type, so the handler refuses it and reading ends there: 100 is
    // already stored, and 300 is not reached although it is valid.
    EXPECT_FALSE(list.succeeded);
    EXPECT_EQ(list.code, COfxClient::kMalformed);
    ASSERT_EQ(list.accounts.size(), 1u);
    EXPECT_EQ(list.accounts[0].accountId(), "100");
}

TEST(FKAccountInfo, OrdersByAccountIdBlindToCase) {
    // By bytes "abc-1" would sort after "ABC-2", since 'a' is 97 and 'A' is 65. Blind to case, the
    // digits decide and 1 comes before 2.
    FKAccountInfo a(0, "abc-1", ""), b(0, "ABC-2", ""), c(0, "Abc-1", "");
    EXPECT_LT(a.compareByAccountId(b), 0);
    EXPECT_GT(b.compareByAccountId(a), 0);
    EXPECT_EQ(a.compareByAccountId(c), 0);
}
