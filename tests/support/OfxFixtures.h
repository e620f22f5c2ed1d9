/*
 * Builds OFX SGML responses as plain strings by nesting: the outer helpers put the header and a
 * sign-on part before one message set, the inner ones make the pieces that go into it. A bank
 * statement runs from statementResponse through bankResponse, while account lists and profiles
 * take their inner text from the caller. Arguments are pasted in as they are, so they must already
 * be well-formed markup, and a failure is set up by passing another status text.
 */
#pragma once

#include <string>

// Small OFX responses for the client's tests.
namespace OfxFixtures {
// The empty line at the end closes the header block; the OFX element that the helpers append has
// to come right after it.
inline const std::string kHeader =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
    "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\n"
    "NEWFILEUID:NONE\r\n\r\n";

// `status` is the whole inside of STATUS, code and severity together. Single values have no
// closing tag in this SGML form: each runs up to the next tag.
inline std::string signOn(const std::string& status = "<CODE>0<SEVERITY>INFO") {
    return "<SIGNONMSGSRSV1><SONRS><STATUS>" + status +
           "</STATUS><DTSERVER>20090307120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>";
}

// One bank statement's transaction response: `statement` is the contents of STMTRS after the account.
inline std::string statementResponse(const std::string& accountId, const std::string& statement,
                                     const std::string& status = "<CODE>0<SEVERITY>INFO") {
    // TRNUID is fixed at 1, so several of these joined in one bankResponse are told apart by
    // ACCTID and not by transaction.
    return "<STMTTRNRS><TRNUID>1<STATUS>" + status +
           "</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>" + accountId +
           "<ACCTTYPE>CHECKING</BANKACCTFROM>" + statement + "</STMTRS></STMTTRNRS>";
}

// A response of bank statement transaction responses.
inline std::string bankResponse(const std::string& statements, const std::string& signOnPart = signOn()) {
    return kHeader + "<OFX>" + signOnPart + "<BANKMSGSRSV1>" + statements + "</BANKMSGSRSV1></OFX>";
}

// A bank statement response of account 12345 around `statement`, the contents of STMTRS after the
// account.
inline std::string bankStatement(const std::string& statement, const std::string& signOnPart = signOn(),
                                 const std::string& status = "<CODE>0<SEVERITY>INFO") {
    return bankResponse(statementResponse("12345", statement, status), signOnPart);
}

// `accounts` is any number of bankAccount results joined together. It directly follows the
// DTACCTUP value, so it must begin with a tag or its text would run into the date.
inline std::string accountInfo(const std::string& accounts) {
    return kHeader + "<OFX>" + signOn() +
           "<SIGNUPMSGSRSV1><ACCTINFOTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><ACCTINFORS>"
           "<DTACCTUP>20090307" +
           accounts + "</ACCTINFORS></ACCTINFOTRNRS></SIGNUPMSGSRSV1></OFX>";
}

// `status` is the single value of SVCSTATUS here, not a code and severity as in the other helpers.
inline std::string bankAccount(const std::string& id, const std::string& status,
                               const std::string& type = "CHECKING") {
    return "<ACCTINFO><DESC>Account<BANKACCTINFO><BANKACCTFROM><BANKID>121000248<ACCTID>" + id +
           "<ACCTTYPE>" + type + "</BANKACCTFROM><SUPTXDL>Y<XFERSRC>Y<XFERDEST>Y<SVCSTATUS>" + status +
           "</BANKACCTINFO></ACCTINFO>";
}

// `status` concerns the profile transaction alone, since the sign-on stays successful;
// `profileBody` may be empty for a response that carries just a status.
inline std::string profile(const std::string& status, const std::string& profileBody) {
    return kHeader + "<OFX>" + signOn() + "<PROFMSGSRSV1><PROFTRNRS><TRNUID>1<STATUS>" + status +
           "</STATUS>" + profileBody + "</PROFTRNRS></PROFMSGSRSV1></OFX>";
}
} // namespace OfxFixtures
