/*
 * Compares the text of built OFX requests, byte for byte, with what a bank should receive. Each
 * request goes through Begin with the sign-on, at most one message and End, in that order, into a
 * memory stream whose contents become the compared string. A fixed clock and a replaced
 * transaction UID make the text repeatable. Sign-on tests look at the part between the OFX tags,
 * while message tests compare the end of the text, from the sign-on onwards. The last test uses a
 * stream that takes no bytes.
 */
#include "OfxRequestBuilder.h"
#include "Clock.h"
#include "MacSmallStream.h"
#include "OfxFixtures.h"
#include "ReadOnlyMemoryStream.h"
#include "StreamFunctions.h"

#include <gtest/gtest.h>
#include <regex>

namespace {
// 2009-03-07 12:00:00 GMT.
const Date kNow = Date::fromUnixTime(1236427200);

// Sets only the user and password. The other fields keep their defaults, which the builder turns
// into application QWIN, version 1100 and no FI block, as kMinimalSignOn shows.
COfxClient::SignOn minimalSignOn() {
    COfxClient::SignOn s;
    s.userId = "user";
    s.password = "secret";
    return s;
}

// The request with its transaction UID, which is new each time, replaced by "UID".
std::string request(const COfxClient::SignOn& signOn, void (*message)(OfxRequestBuilder&)) {
    // Not handed to the builder: it works by being alive while the request is built, and so must
    // be declared before Begin. It makes DTCLIENT 20090307120000.
    FixedClock clock(kNow);
    MacSmallStream stream;
    OfxRequestBuilder builder(stream);
    builder.Begin(signOn);
    // A plain function pointer, so the lambdas passed in cannot capture; their values have to be
    // written inside them.
    message(builder);
    builder.End();
    EXPECT_TRUE(builder.Succeeded());
    std::vector<uint8_t> bytes = StreamContentsAsData(stream);
    std::string text(bytes.begin(), bytes.end());
    // Matches only upper-case hexadecimal digits grouped 8-4-4-4-12. A UID of another shape stays
    // in the text and makes the comparison fail, so the format is tested as well.
    std::regex uid("<TRNUID>[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_replace(text, uid, "<TRNUID>UID");
}

std::string signOnOnly(const COfxClient::SignOn& signOn) {
    std::string text = request(signOn, [](OfxRequestBuilder&) {});
    EXPECT_TRUE(text.starts_with(OfxFixtures::kHeader + "<OFX>"));
    EXPECT_TRUE(text.ends_with("</OFX>"));
    // Cuts off the header and both OFX tags: 5 characters of "<OFX>" in front, and 11 in all with
    // the 6 of "</OFX>". For a body of n characters the length passed comes to n.
    return text.substr(OfxFixtures::kHeader.size() + 5, text.size() - OfxFixtures::kHeader.size() - 11);
}

// Elements with a value have no closing tag here, while the blocks that hold other elements do.
const std::string kMinimalSignOn =
    "<SIGNONMSGSRQV1><SONRQ><DTCLIENT>20090307120000<USERID>user<USERPASS>secret"
    "<LANGUAGE>ENG<APPID>QWIN<APPVER>1100</SONRQ></SIGNONMSGSRQV1>";
} // namespace

TEST(OfxRequestBuilder, WritesTheHeaderAndAMinimalSignOn) {
    EXPECT_EQ(signOnOnly(minimalSignOn()), kMinimalSignOn);
}

TEST(OfxRequestBuilder, WritesInstitutionApplicationAndClientUid) {
    COfxClient::SignOn s = minimalSignOn();
    // The ampersand and the space at the end must be escaped, but the space between the words
    // stays as it is.
    s.org = "A&B Bank ";
    s.fid = "1234";
    s.appId = "APP";
    s.appVersion = "0200";
    s.clientUidRequired = true;
    s.clientUid = "C-1";
    EXPECT_EQ(signOnOnly(s), "<SIGNONMSGSRQV1><SONRQ><DTCLIENT>20090307120000<USERID>user<USERPASS>secret"
                             "<LANGUAGE>ENG<FI><ORG>A&amp;B Bank&nbsp;<FID>1234</FI><APPID>APP<APPVER>0200"
                             "<CLIENTUID>C-1</SONRQ></SIGNONMSGSRQV1>");
    // The UID itself is still "C-1", so this shows that the flag alone decides whether it is
    // written.
    s.clientUidRequired = false;
    EXPECT_EQ(signOnOnly(s).find("CLIENTUID"), std::string::npos);
}

TEST(OfxRequestBuilder, EscapesEveryValueAndWritesItInWindows1252) {
    COfxClient::SignOn s = minimalSignOn();
    // The two UTF-8 bytes C3 AB are one letter, which Windows-1252 writes as the single byte EB.
    // The space in front becomes &nbsp;.
    s.userId = " Zo\xC3\xAB<x>";
    // A value that looks like markup must not close its element or open another one.
    s.password = "p&w</USERPASS><X>";
    EXPECT_EQ(signOnOnly(s), "<SIGNONMSGSRQV1><SONRQ><DTCLIENT>20090307120000<USERID>&nbsp;Zo\xEB&lt;x&gt;"
                             "<USERPASS>p&amp;w&lt;/USERPASS&gt;&lt;X&gt;<LANGUAGE>ENG<APPID>QWIN<APPVER>1100"
                             "</SONRQ></SIGNONMSGSRQV1>");
}

TEST(OfxRequestBuilder, WritesBankAndCreditCardStatementRequests) {
    std::string bank = request(minimalSignOn(), [](OfxRequestBuilder& b) {
        b.WriteStatementRequest(false, "121000248", "12345", "CHECKING", "20090101");
    });
    EXPECT_TRUE(bank.ends_with(kMinimalSignOn +
                               "<BANKMSGSRQV1><STMTTRNRQ><TRNUID>UID<STMTRQ><BANKACCTFROM>"
                               "<BANKID>121000248<ACCTID>12345<ACCTTYPE>CHECKING</BANKACCTFROM>"
                               "<INCTRAN><DTSTART>20090101<INCLUDE>Y</INCTRAN></STMTRQ>"
                               "</STMTTRNRQ></BANKMSGSRQV1></OFX>"))
        << bank;
    std::string card = request(minimalSignOn(), [](OfxRequestBuilder& b) {
        // With the credit card flag set, the bank ID and account type have no element in the
        // request, so both are passed empty.
        b.WriteStatementRequest(true, "", "4111", "", "20090101");
    });
    EXPECT_TRUE(card.ends_with(kMinimalSignOn +
                               "<CREDITCARDMSGSRQV1><CCSTMTTRNRQ><TRNUID>UID<CCSTMTRQ>"
                               "<CCACCTFROM><ACCTID>4111</CCACCTFROM><INCTRAN><DTSTART>20090101"
                               "<INCLUDE>Y</INCTRAN></CCSTMTRQ></CCSTMTTRNRQ>"
                               "</CREDITCARDMSGSRQV1></OFX>"))
        << card;
}

TEST(OfxRequestBuilder, WritesAccountInformationAndProfileRequests) {
    std::string accounts =
        request(minimalSignOn(), [](OfxRequestBuilder& b) { b.WriteAccountInfoRequest(); });
    EXPECT_TRUE(accounts.ends_with(kMinimalSignOn + "<SIGNUPMSGSRQV1><ACCTINFOTRNRQ><TRNUID>UID<ACCTINFORQ>"
                                                    "<DTACCTUP>19900101</ACCTINFORQ></ACCTINFOTRNRQ>"
                                                    "</SIGNUPMSGSRQV1></OFX>"))
        << accounts;
    std::string profile =
        request(minimalSignOn(), [](OfxRequestBuilder& b) { b.WriteProfileRequest("20080101120000"); });
    EXPECT_TRUE(profile.ends_with(kMinimalSignOn + "<PROFMSGSRQV1><PROFTRNRQ><TRNUID>UID<PROFRQ>"
                                                   "<CLIENTROUTING>NONE<DTPROFUP>20080101120000</PROFRQ>"
                                                   "</PROFTRNRQ></PROFMSGSRQV1></OFX>"))
        << profile;
}

TEST(OfxRequestBuilder, FailsWhenTheStreamRefusesWrites) {
    COfxClient::SignOn s = minimalSignOn();
    char none = 0;
    ReadOnlyMemoryStream stream(&none, 0);
    OfxRequestBuilder builder(stream);
    // Begin reports nothing itself; the refused write is remembered and shows up in Succeeded.
    builder.Begin(s);
    EXPECT_FALSE(builder.Succeeded());
}
