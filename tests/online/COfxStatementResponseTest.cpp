/*
 * Feeds OFX responses from memory to the stream version of COfxClient::GetStatement, without any
 * network, and compares the handler calls, error code and error text. Each test builds a response
 * from nested fixtures, an entry inside a transaction list inside a statement, and readStatement
 * turns it into an Outcome. A transaction is recorded as date|amount|type|check
 * number|payee|memo|id, with "-" for a field that was not given. Several tests edit the header in
 * the finished response, since it decides how the text bytes are decoded.
 */
#include "COfxClient.h"
#include "OfxFixtures.h"
#include "ReadOnlyMemoryStream.h"
#include "RecordingOfxHandler.h"

#include <gtest/gtest.h>

using namespace OfxFixtures;

namespace {
// On failure, calls still holds what the handler received before reading stopped, so tests can
// check how far it came.
struct Outcome {
    bool succeeded;
    int code;
    std::string text;
    std::vector<std::string> calls;
};

// The handler is taken by value: a test can preset where it fails, and the recorded calls come
// back in the Outcome, not in the caller's object. The stream is given the response's own buffer,
// which stays valid for the whole call.
Outcome readStatement(const std::string& response, RecordingOfxHandler handler = {}) {
    ReadOnlyMemoryStream stream(response.data(), response.size());
    COfxClient client;
    bool succeeded = client.GetStatement(stream, handler);
    return {succeeded, client.ErrorCode(), client.ErrorText(), handler.calls};
}

std::string entry(const std::string& fields) {
    return "<STMTTRN>" + fields + "</STMTTRN>";
}

// The fixed DTEND is the source of the "end 20090307" call that follows the entries in the
// expected lists.
std::string transactionList(const std::string& entries) {
    return "<BANKTRANLIST><DTSTART>20090101<DTEND>20090307" + entries + "</BANKTRANLIST>";
}
} // namespace

TEST(COfxStatementResponse, HandsOnEveryEntryTheEndDateAndTheBalance) {
    // Each entry takes another route to its type, date and name. A1 is a CHECK without a number
    // and becomes a DEBIT. A2 has a number, so it stays a CHECK and is named "CHECK 1234". A3 has
    // both dates, and DTUSER 20090304 wins over DTPOSTED 20090303; its name comes from inside
    // PAYEE, and &amp; in the memo turns into a plain &. A4 simply has a NAME.
    std::string entries =
        entry("<TRNTYPE>CHECK<DTPOSTED>20090301<TRNAMT>-10.00<FITID>A1") +
        entry("<TRNTYPE>CHECK<DTPOSTED>20090302<TRNAMT>-20.00<FITID>A2<CHECKNUM>1234") +
        entry("<TRNTYPE>DEBIT<DTPOSTED>20090303<DTUSER>20090304<TRNAMT>-5.25<FITID>A3"
              "<PAYEE><NAME>Utility Co<ADDR1>1 Main St<CITY>X<STATE>NY<POSTALCODE>1<PHONE>1</PAYEE>"
              "<MEMO>Bill &amp; fee") +
        entry("<TRNTYPE>CREDIT<DTPOSTED>20090305<TRNAMT>100.00<FITID>A4<NAME>Paycheck");
    Outcome o = readStatement(
        bankStatement(transactionList(entries) + "<LEDGERBAL><BALAMT>1234.56<DTASOF>20090307</LEDGERBAL>"));
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls, (std::vector<std::string>{
                           "account 12345",
                           "transaction 20090301|-10.00|DEBIT|-|DEBIT|-|A1",
                           "transaction 20090302|-20.00|CHECK|1234|CHECK 1234|-|A2",
                           "transaction 20090304|-5.25|DEBIT|-|Utility Co|Bill & fee|A3",
                           "transaction 20090305|100.00|CREDIT|-|Paycheck|-|A4",
                           "end 20090307",
                           "balance 1234.56",
                       }));
}

TEST(COfxStatementResponse, ReadsTheFirstOfARepeatedFieldAndThePayeesNameOnlyWithoutAName) {
    // In B1 each repeated field keeps its first value. In B4 the entry's own NAME wins although
    // PAYEE stands before it, so the choice does not depend on the order of the elements.
    std::string entries =
        entry("<TRNTYPE>DEBIT<DTPOSTED>20090301<DTPOSTED>20090302<TRNAMT>-1.00<TRNAMT>-2.00<FITID>B1"
              "<FITID>B2<NAME>First<NAME>Second<MEMO>One<MEMO>Two") +
        entry("<TRNTYPE>DEBIT<DTPOSTED>20090303<TRNAMT>-3.00<FITID>B3<PAYEE><ADDR1>1 Main St</PAYEE>"
              "<PAYEE><NAME>Later Payee</PAYEE>") +
        entry("<TRNTYPE>DEBIT<DTPOSTED>20090304<TRNAMT>-4.00<FITID>B4<PAYEE><NAME>Payee</PAYEE>"
              "<NAME>Name") +
        entry("<TRNTYPE>INTERESTCHARGE<DTPOSTED>20090305<TRNAMT>-5.00<FITID>B5");
    Outcome o = readStatement(bankStatement(transactionList(entries)));
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls, (std::vector<std::string>{
                           "account 12345",
                           "transaction 20090301|-1.00|DEBIT|-|First|One|B1",
                           // Only the first PAYEE counts, as with the path PAYEE/NAME.
                           "transaction 20090303|-3.00|DEBIT|-|DEBIT|-|B3",
                           "transaction 20090304|-4.00|DEBIT|-|Name|-|B4",
                           // The type is cut to 11 characters, and so is the name made of it.
                           "transaction 20090305|-5.00|INTERESTCHA|-|INTERESTCHA|-|B5",
                           "end 20090307",
                       }));
}

// A bank's payee and memo texts reach the handler as the user can read them.
TEST(COfxStatementResponse, HandsOnPayeeAndMemoWithoutControlOrBidiCharacters) {
    // The direction marks and the escape character vanish, while the tab becomes a space so that
    // the words around it stay apart. The line separator U+2028 is neither and is kept.
    std::string entries = entry("<TRNTYPE>DEBIT<DTPOSTED>20090301<TRNAMT>-1.00<FITID>C1<NAME>\u202Erefsnart "
                                "knaB<MEMO>a\tb\u2028c") +
                          entry("<TRNTYPE>DEBIT<DTPOSTED>20090302<TRNAMT>-2.00<FITID>C2<PAYEE><NAME>"
                                "\u2067Shop\u2069\x1b</PAYEE>");
    std::string response = bankStatement(transactionList(entries));
    // The literals above are UTF-8 in the response, so the header has to say so; with USASCII and
    // charset 1252 each byte would be decoded as a character of its own. 16 is the length of the
    // text replaced.
    response.replace(response.find("ENCODING:USASCII"), 16, "ENCODING:UTF-8");
    Outcome o = readStatement(response);
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls, (std::vector<std::string>{
                           "account 12345",
                           "transaction 20090301|-1.00|DEBIT|-|refsnart knaB|a b\u2028c|C1",
                           "transaction 20090302|-2.00|DEBIT|-|Shop|-|C2",
                           "end 20090307",
                       }));
}

TEST(COfxStatementResponse, SucceedsWithoutTransactionListOrBalance) {
    // The list and the balance are optional, and without a list there is no end date to report.
    // The account is the one call left.
    Outcome o = readStatement(bankStatement(""));
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls, std::vector<std::string>{"account 12345"});
}

TEST(COfxStatementResponse, ReadsCreditCardStatementsAndTheSecondSignOnVersion) {
    // Here STATUS holds nothing but CODE, so severity and message may be missing. The account id
    // is read from CCACCTFROM, which has no bank id or account type.
    std::string response =
        kHeader + "<OFX><SIGNONMSGSRSV2><SONRS><STATUS><CODE>0</STATUS></SONRS></SIGNONMSGSRSV2>"
                  "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><STATUS><CODE>0</STATUS><CCSTMTRS>"
                  "<CCACCTFROM><ACCTID>4111</CCACCTFROM></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>";
    Outcome o = readStatement(response);
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls, std::vector<std::string>{"account 4111"});
}

TEST(COfxStatementResponse, DecodesTextsOnceByTheHeadersCharacterSet) {
    // 31 letters and an e with acute accent make the 32 characters a name keeps.
    std::string name = std::string(31, 'n') + "\xE9" + "xyz";
    Outcome windows = readStatement(bankStatement(transactionList(
        entry("<TRNTYPE>CREDIT<DTPOSTED>20090305<TRNAMT>1<FITID>F<NAME>" + name + "<MEMO>Caf\xE9"))));
    ASSERT_TRUE(windows.succeeded) << windows.code;
    // A second decoding would turn C3 A9 into C3 83 C2 A9, so this also proves that it happens
    // once.
    EXPECT_EQ(windows.calls[1],
              "transaction 20090305|1|CREDIT|-|" + std::string(31, 'n') + "\xC3\xA9|Caf\xC3\xA9|F");

    std::string utf8 =
        bankStatement(transactionList(entry("<TRNTYPE>CREDIT<DTPOSTED>20090305<TRNAMT>1<FITID>F"
                                            "<NAME>Caf\xC3\xA9")));
    // CHARSET:UTF-8 is enough by itself, even though the ENCODING field still says USASCII: the
    // pair C3 A9 comes through unchanged.
    utf8.replace(utf8.find("CHARSET:1252"), 12, "CHARSET:UTF-8");
    Outcome decoded = readStatement(utf8);
    ASSERT_TRUE(decoded.succeeded) << decoded.code;
    EXPECT_EQ(decoded.calls[1], "transaction 20090305|1|CREDIT|-|Caf\xC3\xA9|-|F");
}

// Texts are checked for bytes to decode or clean several at a time; a byte that needs it is found
// wherever it stands in a text of any length.
TEST(COfxStatementResponse, DecodesAndCleansAByteWhereverItStandsInATextOfAnyLength) {
    // The bytes behave differently by field. 1F and 7F stay in the id but are removed from payee
    // and memo. 80 and E9 are Windows-1252 for the euro sign and an accented e, and are decoded in
    // all three.
    struct Case {
        char byte;
        std::string read;  // in an entry's id, which is decoded only
        std::string shown; // in a payee or a memo, which are cleaned too
    } cases[] = {
        {'\x00', "", ""}, // the handler's text ends at it
        {'\x1F', "\x1F", ""},
        {'\x7F', "\x7F", ""},
        {'\x80', "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {'\xE9', "\xC3\xA9", "\xC3\xA9"},
    };
    // Lengths 1 to 17 with the byte at each position give 153 responses per case, so short texts,
    // the first and last byte, and texts longer than 16 are all covered.
    for (const Case& c : cases)
        for (size_t size = 1; size <= 17; ++size)
            for (size_t at = 0; at < size; ++at) {
                std::string text(size, 'x');
                text[at] = c.byte;
                // A NUL cuts the id but is merely taken out of the cleaned texts: for size 3 with
                // the byte at 1, the id is "x" and the payee "xx".
                std::string id =
                    c.byte ? text.substr(0, at) + c.read + text.substr(at + 1) : text.substr(0, at);
                std::string shown = text.substr(0, at) + c.shown + text.substr(at + 1);
                Outcome o = readStatement(
                    bankStatement(transactionList(entry("<TRNTYPE>DEBIT<DTPOSTED>1<TRNAMT>1<FITID>" + text +
                                                        "<NAME>" + text + "<MEMO>" + text))));
                ASSERT_TRUE(o.succeeded) << int(c.byte) << " " << size << " " << at;
                // With size 1 the cleaned payee can be empty. It is still expected as an empty
                // text and not replaced by the type, since a NAME was given.
                EXPECT_EQ(o.calls[1], "transaction 1|1|DEBIT|-|" + shown + "|" + shown + "|" + id)
                    << int(c.byte) << " " << size << " " << at;
            }
}

TEST(COfxStatementResponse, NamesACheckByItsNumberUpToANul) {
    // The NUL is added as a separate string because a literal converted to std::string would end
    // at it, and "\034" would be read as one octal character. Both the check number and the name
    // made from it stop there, at 12.
    std::string entries =
        entry("<TRNTYPE>CHECK<DTPOSTED>1<TRNAMT>-1<FITID>F<CHECKNUM>12" + std::string(1, '\0') + "34");
    Outcome o = readStatement(bankStatement(transactionList(entries)));
    ASSERT_TRUE(o.succeeded) << o.code;
    EXPECT_EQ(o.calls[1], "transaction 1|-1|CHECK|12|CHECK 12|-|F");
}

TEST(COfxStatementResponse, HandsOnEveryStatementOfTheFileInTurn) {
    // Gives each statement its own entry id, so the expected calls show which account an entry was
    // reported under.
    auto list = [](const std::string& fitId) {
        return transactionList(entry("<TRNTYPE>DEBIT<DTPOSTED>1<TRNAMT>1<FITID>" + fitId));
    };
    std::string response =
        bankResponse(statementResponse("1", list("A")) + statementResponse("2", list("B")));
    // A replace of length 0 inserts: the card statement goes in just before the closing tag, after
    // both bank statements. One file may thus mix the two kinds, and each account call opens a new
    // group of calls.
    response.replace(response.find("</OFX>"), 0,
                     "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><STATUS><CODE>0</STATUS><CCSTMTRS><CCACCTFROM>"
                     "<ACCTID>3</CCACCTFROM>" +
                         list("C") + "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1>");
    Outcome o = readStatement(response);
    ASSERT_TRUE(o.succeeded) << o.code << " " << o.text;
    EXPECT_EQ(o.calls, (std::vector<std::string>{
                           "account 1",
                           "transaction 1|1|DEBIT|-|DEBIT|-|A",
                           "end 20090307",
                           "account 2",
                           "transaction 1|1|DEBIT|-|DEBIT|-|B",
                           "end 20090307",
                           "account 3",
                           "transaction 1|1|DEBIT|-|DEBIT|-|C",
                           "end 20090307",
                       }));
}

TEST(COfxStatementResponse, DecodesUtf8WhenTheHeadersEncodingSaysSoWhateverTheCharset) {
    std::string statement =
        bankStatement(transactionList(entry("<TRNTYPE>CREDIT<DTPOSTED>20090305<TRNAMT>1<FITID>F"
                                            "<NAME>Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro")));
    // The encoding is recognised in lower case and with spaces around it, and it overrides a
    // charset of 1252. In the last case each byte is converted alone: C3 becomes C3 83 and A9
    // becomes C2 A9, while the euro's E2 82 AC becomes C3 A2, E2 80 9A and C2 AC.
    struct Case {
        const char* encoding;
        const char* charset;
        const char* name;
    } cases[] = {
        {"ENCODING:UTF-8", "CHARSET:NONE", "Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro"},
        {"ENCODING:UTF-8", "CHARSET:1252", "Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro"},
        {"  ENCODING:utf-8 ", "  CHARSET:CSUNICODE", "Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro"},
        // Without it the bytes are Windows-1252, each decoded once.
        {"ENCODING:USASCII", "CHARSET:NONE",
         "Caf\xC3\x83\xC2\xA9 M\xC3\x83\xC2\xA9tro \xC3\xA2\xE2"
         "\x80\x9A\xC2\xACuro"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because the searches below need the header fields in their
        // original spelling.
        std::string response = statement;
        response.replace(response.find("ENCODING:USASCII"), 16, c.encoding);
        response.replace(response.find("CHARSET:1252"), 12, c.charset);
        Outcome o = readStatement(response);
        ASSERT_TRUE(o.succeeded) << c.encoding << " " << c.charset;
        EXPECT_EQ(o.calls[1], std::string("transaction 20090305|1|CREDIT|-|") + c.name + "|-|F")
            << c.encoding << " " << c.charset;
    }
}

TEST(COfxStatementResponse, FindsTheBodyAfterLongHeaderLinesOrAnOfxLine) {
    // Cuts the fixture's header off, so that each variant can put another one, or none, in front
    // of the same body.
    std::string body = bankStatement("").substr(kHeader.size());
    std::string longLines = "OFXHEADER:100 AND MUCH MORE THAN SIXTEEN CHARACTERS\nDATA:OFXSGML\n\n" + body;
    // This header has no blank line after it; the body is found by the line that holds just <OFX>.
    // The replace changes body itself, so the two texts built after this also have a line end
    // behind <OFX>, while longLines was copied before and does not.
    std::string ofxLine =
        "OFXHEADER:100\r\nDATA:OFXSGML\r\n" + body.replace(body.find("<OFX>"), 5, "<OFX>\r\n");
    std::string blankLinesFirst = "\r\n\n \t\r\n" + kHeader + body;
    std::string noHeader = body;
    for (const std::string& response : {longLines, ofxLine, blankLinesFirst, noHeader}) {
        Outcome o = readStatement(response);
        EXPECT_TRUE(o.succeeded) << o.code;
        EXPECT_EQ(o.calls, std::vector<std::string>{"account 12345"});
    }
}

TEST(COfxStatementResponse, FailsWithTheRightCodeAndText) {
    // Expected where the failure comes with no text of its own: a bank status without a MESSAGE,
    // or input that ends before the header does.
    const std::string kDefault = COfxClient::kDefaultErrorText;
    // The codes fall into three groups. A status other than success gives the bank's own code and
    // message. Code 3 means a required element is missing, and the text names it. Code 4 means the
    // data cannot be read; the text is then the offending tag, with its slash for an end tag, or
    // empty if there is no tag to name.
    struct Case {
        const char* what;
        std::string response;
        int code;
        std::string text;
    } cases[] = {
        {"signon error with message",
         bankStatement("", signOn("<CODE>15500<SEVERITY>ERROR<MESSAGE>Wrong password")), 15500,
         "Wrong password"},
        {"signon error without message", bankStatement("", signOn("<CODE>15500<SEVERITY>ERROR")), 15500,
         kDefault},
        {"signon code that is no number", bankStatement("", signOn("<CODE>OK")), 4, ""},
        {"no signon", bankStatement("", ""), 3, "SONRS"},
        {"statement error", bankStatement("", signOn(), "<CODE>2000<SEVERITY>ERROR<MESSAGE>Try later"), 2000,
         "Try later"},
        {"entry without FITID", bankStatement(transactionList(entry("<TRNTYPE>DEBIT<DTPOSTED>1<TRNAMT>1"))),
         3, "FITID"},
        {"entry without date", bankStatement(transactionList(entry("<TRNTYPE>DEBIT<TRNAMT>1<FITID>1"))), 3,
         "DTPOSTED"},
        {"entry without amount", bankStatement(transactionList(entry("<TRNTYPE>DEBIT<DTPOSTED>1<FITID>1"))),
         3, "TRNAMT"},
        {"list without end date", bankStatement("<BANKTRANLIST></BANKTRANLIST>"), 3, "DTEND"},
        {"no statement", kHeader + "<OFX>" + signOn() + "</OFX>", 3, "STMTTRNRS"},
        {"second statement without account",
         bankResponse(statementResponse("1", "") +
                      "<STMTTRNRS><STATUS><CODE>0</STATUS><STMTRS></STMTRS></STMTTRNRS>"),
         3, "ACCTID"},
        {"end tag of an element not open", kHeader + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</SEVERITY>",
         4, "/SEVERITY"},
        {"unknown tag", kHeader + "<OFX><WHATEVER>", 4, "WHATEVER"},
        {"header only", kHeader, 4, ""},
        {"no header end", "OFXHEADER:100\r\nDATA:OFXSGML", 4, kDefault},
        {"nothing", "", 4, kDefault},
    };
    for (const Case& c : cases) {
        Outcome o = readStatement(c.response);
        EXPECT_FALSE(o.succeeded) << c.what;
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
}

TEST(COfxStatementResponse, StopsAtTheHandlersNonZeroResult) {
    RecordingOfxHandler handler;
    // Counted from 0, call 1 is the first transaction, after the account. The refused call is
    // recorded too, which makes two calls, and the second transaction is not handed on. The
    // handler's 77 becomes the error code as it is, with the default text since the bank sent no
    // message.
    handler.failCall = 1;
    handler.failResult = 77;
    std::string entries = entry("<TRNTYPE>DEBIT<DTPOSTED>1<TRNAMT>1<FITID>1") +
                          entry("<TRNTYPE>DEBIT<DTPOSTED>2<TRNAMT>2<FITID>2");
    Outcome o = readStatement(bankStatement(transactionList(entries)), handler);
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, 77);
    EXPECT_EQ(o.text, COfxClient::kDefaultErrorText);
    EXPECT_EQ(o.calls.size(), 2u);
}

TEST(COfxStatementResponse, StopsWhenProgressSaysSo) {
    RecordingOfxHandler handler;
    // Progress runs out before the account is handed on, so the handler has recorded nothing, and
    // the stop is reported as code 2, distinct from the codes for missing or malformed data.
    handler.progressLeft = 2;
    Outcome o = readStatement(bankStatement(""), handler);
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.calls.empty());
}
