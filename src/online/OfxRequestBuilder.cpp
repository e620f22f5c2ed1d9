/*
 * Writes an OFX request piece by piece, straight to the stream. The order of calls is the order of
 * the text, so Begin comes first, the Write methods follow and End comes last; nothing here checks
 * it. All output passes through Raw, which remembers a failed write, so one look at Succeeded
 * after End covers the whole request. Variable values go through Element, which converts and
 * escapes them; Raw by itself is for fixed text.
 */
#include "OfxRequestBuilder.h"

#include "CSgmlElement.h"
#include "Date.h"
#include "OfxDateTime.h"
#include "Windows1252.h"

#include <uuid/uuid.h>

namespace {
constexpr const char* kHeader = "OFXHEADER:100\r\n"
                                "DATA:OFXSGML\r\n"
                                "VERSION:102\r\n"
                                "SECURITY:NONE\r\n"
                                "ENCODING:USASCII\r\n"
                                "CHARSET:1252\r\n"
                                "COMPRESSION:NONE\r\n"
                                "OLDFILEUID:NONE\r\n"
                                "NEWFILEUID:NONE\r\n"
                                "\r\n";

struct StatementTags {
    const char* messageSet;
    const char* transaction;
    const char* request;
    const char* account;
};
// Both kinds of statement have the same structure; only these names differ, and the bank ID and
// account type that a credit card request leaves out.
constexpr StatementTags kBankTags{"BANKMSGSRQV1", "STMTTRNRQ", "STMTRQ", "BANKACCTFROM"};
constexpr StatementTags kCreditCardTags{"CREDITCARDMSGSRQV1", "CCSTMTTRNRQ", "CCSTMTRQ", "CCACCTFROM"};

std::string_view orDefault(std::string_view value, std::string_view fallback) {
    return value.empty() ? fallback : value;
}
} // namespace

std::string OfxRequestBuilder::Escaped(std::string_view value) {
    // Only the outermost blank at each end is replaced. It is removed before the other end is
    // tested, so a value of one blank gives one entity, not two.
    bool leading = value.starts_with(' ');
    if (leading) value.remove_prefix(1);
    bool trailing = value.ends_with(' ');
    if (trailing) value.remove_suffix(1);
    std::string text = leading ? "&nbsp;" : "";
    CSgmlElement::AppendEscaped(text, value);
    if (trailing) text += "&nbsp;";
    return text;
}

void OfxRequestBuilder::Raw(const char* text) {
    // The flag is never set back, so later writes that succeed do not hide an earlier failure.
    if (!_stream.Write(text)) _succeeded = false;
}

void OfxRequestBuilder::Open(const char* tag) {
    Raw("<");
    Raw(tag);
    Raw(">");
}

void OfxRequestBuilder::Close(const char* tag) {
    Raw("</");
    Raw(tag);
    Raw(">");
}

// Writes no closing tag: in the SGML form of OFX a simple value ends where the next tag begins.
void OfxRequestBuilder::Element(const char* tag, std::string_view value) {
    Open(tag);
    Raw(Escaped(Windows1252::fromUtf8(value)).c_str());
}

void OfxRequestBuilder::TransactionUid() {
    uuid_t uid;
    uuid_generate(uid);
    // 36 characters of the UUID and the terminating zero.
    char text[37];
    uuid_unparse_upper(uid, text);
    Element("TRNUID", text);
}

void OfxRequestBuilder::Begin(const COfxClient::SignOn& signOn) {
    Raw(kHeader);
    Raw("<OFX><SIGNONMSGSRQV1><SONRQ>");
    Element("DTCLIENT", PalmDateTimeToOfxDateTime(Date::now()));
    Element("USERID", signOn.userId);
    Element("USERPASS", signOn.password);
    Raw("<LANGUAGE>ENG");
    // FID is written only inside FI, so a sign-on without an org sends no fid either.
    if (!signOn.org.empty()) {
        Raw("<FI>");
        Element("ORG", signOn.org);
        if (!signOn.fid.empty()) Element("FID", signOn.fid);
        Raw("</FI>");
    }
    Element("APPID", orDefault(signOn.appId, "QWIN"));
    Element("APPVER", orDefault(signOn.appVersion, "1100"));
    // A client UID that is required but still empty is left out rather than sent as an empty
    // element.
    if (signOn.clientUidRequired && !signOn.clientUid.empty()) Element("CLIENTUID", signOn.clientUid);
    Raw("</SONRQ></SIGNONMSGSRQV1>");
}

void OfxRequestBuilder::WriteStatementRequest(bool creditCard, const std::string& bankId,
                                              const std::string& accountId, const std::string& accountType,
                                              const std::string& startDate) {
    const StatementTags& tags = creditCard ? kCreditCardTags : kBankTags;
    Open(tags.messageSet);
    Open(tags.transaction);
    TransactionUid();
    Open(tags.request);
    Open(tags.account);
    // OFX fixes the order of elements within an aggregate, so BANKID, ACCTID and ACCTTYPE must
    // keep this sequence.
    if (!creditCard) Element("BANKID", bankId);
    Element("ACCTID", accountId);
    if (!creditCard) Element("ACCTTYPE", accountType);
    Close(tags.account);
    Raw("<INCTRAN>");
    // No DTEND follows, which leaves the period open at its end.
    Element("DTSTART", startDate);
    Raw("<INCLUDE>Y</INCTRAN>");
    Close(tags.request);
    Close(tags.transaction);
    Close(tags.messageSet);
}

void OfxRequestBuilder::WriteAccountInfoRequest() {
    Raw("<SIGNUPMSGSRQV1><ACCTINFOTRNRQ>");
    TransactionUid();
    // DTACCTUP tells the server how old the client's account information is; a date this far back
    // asks for it in full.
    Raw("<ACCTINFORQ><DTACCTUP>19900101</ACCTINFORQ></ACCTINFOTRNRQ></SIGNUPMSGSRQV1>");
}

void OfxRequestBuilder::WriteProfileRequest(const std::string& profileDate) {
    Raw("<PROFMSGSRQV1><PROFTRNRQ>");
    TransactionUid();
    Raw("<PROFRQ><CLIENTROUTING>NONE");
    // The server compares this date with that of its own profile and may answer that the client is
    // up to date instead of sending the profile.
    Element("DTPROFUP", profileDate);
    Raw("</PROFRQ></PROFTRNRQ></PROFMSGSRQV1>");
}

void OfxRequestBuilder::End() {
    // Closes the element that Begin opened.
    Raw("</OFX>");
}
