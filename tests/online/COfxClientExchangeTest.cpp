/*
 * Sends real requests from COfxClient to loopback servers and checks both ends: the request text
 * that the server received, and the calls and error code that come out on the client's side. The
 * fixture holds the trusted certificate, a fixed clock, the client and a recording handler. Its
 * handler gathers calls over a whole test, so tests that compare several answers create handlers
 * of their own. Most servers here speak TLS, because the client sends a password only over https.
 */
#include "COfxClient.h"
#include "Clock.h"
#include "LoopbackServer.h"
#include "OfxFixtures.h"
#include "RecordingOfxHandler.h"
#include "TrustedTestCertificate.h"

#include <gtest/gtest.h>

using namespace OfxFixtures;

namespace {
// 2009-03-07 12:00:00 GMT; 120 days earlier is 2008-11-07 12:00:00.
const Date kNow = Date::fromUnixTime(1236427200);

// Takes the body by value and moves it into the options, so a caller can pass a temporary or keep
// its own copy, as with the shared kStatement.
LoopbackServer::Options secure(std::string body) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    options.tls = true;
    return options;
}

COfxClient::SignOn signOnTo(const LoopbackServer& server) {
    COfxClient::SignOn s;
    s.userId = "user";
    s.password = "secret";
    s.url = server.url("/ofx");
    s.org = "Bank";
    s.fid = "1";
    return s;
}

// The newest request is what counts, since a test may send several to one server. The "(none)"
// avoids calling back() on an empty vector and then shows up in the failed comparison when nothing
// arrived.
std::string lastRequest(const LoopbackServer& server) {
    std::vector<std::string> requests = server.requests();
    return requests.empty() ? "(none)" : requests.back();
}

// Carries one transaction, an end date and a balance, so a complete download gives four handler
// calls: account, transaction, end, balance.
const std::string kStatement =
    bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307<STMTTRN><TRNTYPE>ATM<DTPOSTED>20090301"
                  "<TRNAMT>-25.00<FITID>X1<NAME>Cash</STMTTRN></BANKTRANLIST>"
                  "<LEDGERBAL><BALAMT>975.00<DTASOF>20090307</LEDGERBAL>");

class COfxClientExchange : public ::testing::Test {
protected:
    // Members are constructed in the order declared, so the certificate is trusted and the clock
    // is fixed before the client exists, and both outlast it.
    TrustedTestCertificate _trusted;
    FixedClock _clock{kNow};
    COfxClient _client;
    RecordingOfxHandler _handler;

    // The account id is always 12345, which the tests look for in the requests. An empty start
    // leaves the choice of the first day to the client.
    bool statement(const COfxClient::SignOn& s, const std::string& bankId = "121000248",
                   const std::string& type = "CHECKING", const std::string& start = "") {
        return _client.GetStatement(s, bankId, "12345", type, start, _handler);
    }
};
} // namespace

TEST_F(COfxClientExchange, DownloadsAStatement) {
    LoopbackServer server(secure(kStatement));
    ASSERT_TRUE(statement(signOnTo(server))) << _client.ErrorCode() << " " << _client.ErrorText();
    EXPECT_EQ(_handler.calls,
              (std::vector<std::string>{"account 12345", "transaction 20090301|-25.00|ATM|-|Cash|-|X1",
                                        "end 20090307", "balance 975.00"}));
    // The request is looked at only after the download, when the server has stored it. The blank
    // line pins the OFX header to the very start of the HTTP body, and DTCLIENT is noon because it
    // comes from the fixed clock.
    std::string request = lastRequest(server);
    EXPECT_TRUE(request.starts_with("POST /ofx HTTP/1.0\r\n")) << request;
    EXPECT_NE(request.find("\r\n\r\n" + kHeader +
                           "<OFX><SIGNONMSGSRQV1><SONRQ><DTCLIENT>20090307120000<USERID>user"
                           "<USERPASS>secret<LANGUAGE>ENG<FI><ORG>Bank<FID>1</FI>"),
              std::string::npos)
        << request;
}

TEST_F(COfxClientExchange, AsksForACreditCardOnlyWithoutBankIdAndAccountType) {
    // The server gives the same bank statement to both requests. The client accepts it for the
    // card request too, so only the request text tells the two cases apart.
    LoopbackServer server(secure(kStatement));
    ASSERT_TRUE(statement(signOnTo(server), "", ""));
    EXPECT_NE(lastRequest(server).find("<CCSTMTRQ><CCACCTFROM><ACCTID>12345</CCACCTFROM>"),
              std::string::npos);
    // A bank id alone is enough to make it a bank request; the missing type is then sent as an
    // empty ACCTTYPE.
    ASSERT_TRUE(statement(signOnTo(server), "121000248", ""));
    EXPECT_NE(lastRequest(server).find(
                  "<STMTRQ><BANKACCTFROM><BANKID>121000248<ACCTID>12345<ACCTTYPE></BANKACCTFROM>"),
              std::string::npos);
}

TEST_F(COfxClientExchange, SendsOnlyAnOfxDateAsTheStartDate) {
    LoopbackServer server(secure(kStatement));
    // What is not an OFX date gives way to the default of 120 days before the fixed clock.
    // "2009<INCLUDE>N" starts like a date, but sent as it stands it would put an element of its
    // own into the request. Valid dates go out unchanged, time zone included.
    struct Case {
        std::string given;
        std::string sent;
    } cases[] = {
        {"", "20081107120000"},
        {"20090101", "20090101"},
        {"20090101120000.000[-5:EST]", "20090101120000.000[-5:EST]"},
        {"2009<INCLUDE>N", "20081107120000"},
        {"yesterday", "20081107120000"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(statement(signOnTo(server), "121000248", "CHECKING", c.given)) << c.given;
        // The search runs on to the closing INCTRAN, so extra text after the date would make it
        // fail.
        EXPECT_NE(lastRequest(server).find("<DTSTART>" + c.sent + "<INCLUDE>Y</INCTRAN>"), std::string::npos)
            << c.given;
    }
}

TEST_F(COfxClientExchange, FollowsTheStoredProfileToItsServersAndDate) {
    // Two servers show where each request goes: the stored profile names this one for banking,
    // while the sign-on url points to the other.
    LoopbackServer named(secure(kStatement));
    LoopbackServer given(secure(profile("<CODE>1<SEVERITY>INFO", "")));
    COfxClient::SignOn s = signOnTo(given);
    // The /bank path differs from the sign-on's /ofx, so the request line proves that the url was
    // taken from the profile as a whole, path included.
    s.profile = "<PROFRS><MSGSETLIST><BANKMSGSET><BANKMSGSETV1><MSGSETCORE><URL>" + named.url("/bank") +
                "</MSGSETCORE></BANKMSGSETV1></BANKMSGSET></MSGSETLIST><DTPROFUP>20080101</PROFRS>";
    ASSERT_TRUE(statement(s));
    EXPECT_TRUE(lastRequest(named).starts_with("POST /bank "));

    // The profile request still goes to the sign-on url. With false it sends the stored DTPROFUP,
    // which lets the bank answer that nothing has changed; with true it sends 19900101 instead,
    // older than the stored date.
    ASSERT_TRUE(_client.GetProfile(s, _handler, false));
    EXPECT_NE(lastRequest(given).find("<DTPROFUP>20080101</PROFRQ>"), std::string::npos);
    ASSERT_TRUE(_client.GetProfile(s, _handler, true));
    EXPECT_NE(lastRequest(given).find("<DTPROFUP>19900101</PROFRQ>"), std::string::npos);
}

TEST_F(COfxClientExchange, SendsAPasswordOnlyOverHttps) {
    LoopbackServer::Options options;
    // TLS is not switched on here, unlike in secure(), so the sign-on gets an address that is not
    // https.
    options.body = kStatement;
    LoopbackServer plain(options);
    COfxClient::SignOn s = signOnTo(plain);
    EXPECT_FALSE(statement(s));
    EXPECT_EQ(_client.ErrorCode(), 1);
    EXPECT_EQ(_client.ErrorText(), "A password is sent only to an https address.");
    // The error alone would not show that the password stayed here; the empty request list does,
    // because the client gives up before sending anything.
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(COfxClientExchange, ListsTheActiveAccountsThatSupportDownloads) {
    // Three of the six entries are dropped without an error: account 2 is pending, account 9 is
    // listed for bill payment only, and card 4222 does not support downloads. Accounts 1 and 3 and
    // card 4111 remain, in the order of the response.
    LoopbackServer server(secure(accountInfo(
        bankAccount("1", "ACTIVE") + bankAccount("2", "PEND") + bankAccount("3", "ACTIVE", "SAVINGS") +
        "<ACCTINFO><BPACCTINFO><BANKACCTFROM><BANKID>1<ACCTID>9<ACCTTYPE>CHECKING</BANKACCTFROM>"
        "<SVCSTATUS>ACTIVE</BPACCTINFO></ACCTINFO>"
        "<ACCTINFO><CCACCTINFO><CCACCTFROM><ACCTID>4111</CCACCTFROM><SUPTXDL>Y<XFERSRC>N<XFERDEST>N"
        "<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>"
        "<ACCTINFO><CCACCTINFO><CCACCTFROM><ACCTID>4222</CCACCTFROM><SUPTXDL>N<XFERSRC>N<XFERDEST>N"
        "<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>")));
    ASSERT_TRUE(_client.GetAccountInfo(signOnTo(server), _handler)) << _client.ErrorCode();
    EXPECT_EQ(_handler.calls, (std::vector<std::string>{"bank 121000248|1|CHECKING",
                                                        "bank 121000248|3|SAVINGS", "card 4111"}));
    EXPECT_NE(lastRequest(server).find("<SIGNUPMSGSRQV1><ACCTINFOTRNRQ>"), std::string::npos);
}

TEST_F(COfxClientExchange, FailsOnAnAccountOfNoKnownKindOrTheHandlersRefusal) {
    // The second entry has a description but no account element. Account 1 was handed on before it
    // was read, so one call remains although the request fails.
    LoopbackServer unknown(secure(accountInfo(bankAccount("1", "ACTIVE") + "<ACCTINFO><DESC>x</ACCTINFO>")));
    EXPECT_FALSE(_client.GetAccountInfo(signOnTo(unknown), _handler));
    EXPECT_EQ(_client.ErrorCode(), 4);
    EXPECT_EQ(_handler.calls.size(), 1u);

    LoopbackServer refused(secure(accountInfo(bankAccount("1", "ACTIVE", "BROKERAGE"))));
    RecordingOfxHandler handler;
    // Calls are counted from 0, so the very first account is refused, and the handler's result
    // becomes the client's error code.
    handler.failCall = 0;
    handler.failResult = 4; // as the account list refuses an account type it does not know
    EXPECT_FALSE(_client.GetAccountInfo(signOnTo(refused), handler));
    EXPECT_EQ(_client.ErrorCode(), 4);
}

TEST_F(COfxClientExchange, HandsOnTheProfileAndTheClientUidRequirement) {
    const std::string signOnInfo = "<SIGNONINFO><SIGNONREALM>R<MIN>6<MAX>32<CHARTYPE>ALPHAORNUMERIC<CASESEN>N"
                                   "<SPECIAL>N<SPACES>N<PINCH>N<CHGPINFIRST>N";
    // The handler hears of the requirement when CLIENTUIDREQ is Y, and also when the profile has
    // no sign-on list at all. A list that says N or leaves the element out gives no such call.
    struct Case {
        std::string signOnInfoList;
        std::vector<std::string> clientUid;
    } cases[] = {
        {"<SIGNONINFOLIST>" + signOnInfo + "<CLIENTUIDREQ>Y</SIGNONINFO></SIGNONINFOLIST>", {"clientuid Y"}},
        {"<SIGNONINFOLIST>" + signOnInfo + "<CLIENTUIDREQ>N</SIGNONINFO></SIGNONINFOLIST>", {}},
        {"<SIGNONINFOLIST>" + signOnInfo + "</SIGNONINFO></SIGNONINFOLIST>", {}},
        {"", {"clientuid Y"}},
    };
    for (const Case& c : cases) {
        // The profile is handed on as text, not as decoded fields: the byte E9 becomes the UTF-8
        // pair C3 A9, but &amp; stays escaped, so the stored text can be parsed again later.
        std::string profileText = "<PROFRS><MSGSETLIST></MSGSETLIST>" + c.signOnInfoList +
                                  "<DTPROFUP>20090101<FINAME>Caf\xE9 &amp; Co</PROFRS>";
        LoopbackServer server(secure(profile("<CODE>0<SEVERITY>INFO", profileText)));
        // A new handler for each case, since the comparison covers its whole list of calls.
        RecordingOfxHandler handler;
        ASSERT_TRUE(_client.GetProfile(signOnTo(server), handler, true)) << _client.ErrorCode();
        std::vector<std::string> expected{"profile <PROFRS><MSGSETLIST></MSGSETLIST>" + c.signOnInfoList +
                                          "<DTPROFUP>20090101<FINAME>Caf\xC3\xA9 &amp; Co</PROFRS>"};
        expected.insert(expected.end(), c.clientUid.begin(), c.clientUid.end());
        EXPECT_EQ(handler.calls, expected) << c.signOnInfoList;
    }
}

TEST_F(COfxClientExchange, LeavesAnUnchangedProfileAlone) {
    // Status code 1 with severity INFO counts as success, but there is no profile to hand on, so
    // the handler must not be called and a stored profile stays as it is.
    LoopbackServer server(secure(profile("<CODE>1<SEVERITY>INFO", "")));
    ASSERT_TRUE(_client.GetProfile(signOnTo(server), _handler, false));
    EXPECT_TRUE(_handler.calls.empty());

    // An ERROR status, in contrast, fails the request and passes on the bank's own code and
    // message.
    LoopbackServer failing(secure(profile("<CODE>2000<SEVERITY>ERROR<MESSAGE>Down", "")));
    EXPECT_FALSE(_client.GetProfile(signOnTo(failing), _handler, false));
    EXPECT_EQ(_client.ErrorCode(), 2000);
    EXPECT_EQ(_client.ErrorText(), "Down");
}

TEST_F(COfxClientExchange, TreatsAnErrorPageOrNoAnswerAsMalformed) {
    // The page is no OFX at all, so the result is code 4 for malformed data and not the HTTP
    // status.
    LoopbackServer::Options options = secure("<html><body>Internal error</body></html>\n");
    options.status = "500 Internal Server Error";
    LoopbackServer errorPage(options);
    EXPECT_FALSE(statement(signOnTo(errorPage)));
    EXPECT_EQ(_client.ErrorCode(), 4);

    // Declared outside the block so that the address outlives its server: when the request is
    // made, the server is already destroyed and nobody answers. That ends in the same code 4 as an
    // unreadable answer.
    COfxClient::SignOn closed;
    {
        LoopbackServer gone(secure(""));
        closed = signOnTo(gone);
    }
    EXPECT_FALSE(statement(closed));
    EXPECT_EQ(_client.ErrorCode(), 4);
}

// A plain TEST on purpose: the fixture would install the trusted certificate. Apart from that the
// request matches the one that succeeds in DownloadsAStatement, so trust is what makes the
// difference.
TEST(COfxClientUntrusted, RefusesAServerWhoseCertificateIsNotTrusted) {
    LoopbackServer server(secure(kStatement));
    COfxClient client;
    RecordingOfxHandler handler;
    EXPECT_FALSE(client.GetStatement(signOnTo(server), "121000248", "12345", "CHECKING", "", handler));
    EXPECT_EQ(client.ErrorCode(), 4);
    EXPECT_TRUE(handler.calls.empty());
}
