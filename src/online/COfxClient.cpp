/*
 * Builds OFX requests, posts them and turns the answers, or a statement stream from the caller,
 * into calls on an event handler. Exchange passes an answer to ReadResponse, which learns the
 * character set from the header and parses the body in place; the Process... methods then walk the
 * parsed tree. Statement entries take another path: KeepEntry copies them out during the parse,
 * and ProcessStatement hands them on afterwards. The tree's texts lie in the answer's bytes and
 * the entries point at their lists in the tree, so both must live until processing ends. A failure
 * returns false and leaves its code and text in the client.
 */
#include "COfxClient.h"

#include "COfxGenerateEventHandler.h"
#include "COfxParseEventHandler.h"
#include "COfxSgmlTagTable.h"
#include "CSgmlDocument.h"
#include "Localized.h"
#include "NQServerCommunicator.h"
#include "OfxDateTime.h"
#include "OfxRequestBuilder.h"
#include "ReadOnlyMemoryStream.h"
#include "StreamFunctions.h"
#include "Windows1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <strings.h>

namespace {
// The parser and entryFieldsByRow must use this same table, because an element's TagRow is used as
// an index into rows built from it.
const COfxSgmlTagTable kTagTable;

// Longer header lines are cut, not refused. The limit has to leave room for "ENCODING:UTF-8",
// which takes 14 characters.
constexpr size_t kHeaderLineLength = 16;
// This limit and the next two count characters, not bytes, since firstCharacters applies them.
constexpr size_t kTypeLength = 11;
constexpr size_t kNameLength = 32;
constexpr size_t kStartDateLength = 63;
constexpr double kDefaultStatementDays = 120;
constexpr const char* kEarliestDate = "19900101";

// Where a stored profile says each kind of request goes.
constexpr std::string_view kBankUrlPath = "MSGSETLIST/BANKMSGSET/BANKMSGSETV1/MSGSETCORE/URL";
constexpr std::string_view kCreditCardUrlPath =
    "MSGSETLIST/CREDITCARDMSGSET/CREDITCARDMSGSETV1/MSGSETCORE/URL";
constexpr std::string_view kSignUpUrlPath = "MSGSETLIST/SIGNUPMSGSET/SIGNUPMSGSETV1/MSGSETCORE/URL";
constexpr std::string_view kProfileUrlPath = "MSGSETLIST/PROFMSGSET/PROFMSGSETV1/MSGSETCORE/URL";

// The message sets that hold statements, and the tag of a statement's transaction response in each.
constexpr std::pair<std::string_view, std::string_view> kStatementSets[] = {
    {"BANKMSGSRSV1", "STMTTRNRS"},
    {"BANKMSGSRSV2", "STMTTRNRS"},
    {"CREDITCARDMSGSRSV1", "CCSTMTTRNRS"},
    {"CREDITCARDMSGSRSV2", "CCSTMTTRNRS"},
};

// The children of a statement entry that ProcessTransaction reads.
enum EntryField { kDtUser, kDtPosted, kTrnAmt, kTrnType, kFitId, kCheckNum, kMemo, kName, kPayee };
// Doubles as the answer for "no such field". It must match the number of EntryField values, and
// the tags below must stand in the order of that enum.
constexpr size_t kEntryFieldCount = 9;
constexpr std::string_view kEntryFieldTags[kEntryFieldCount] = {
    "DTUSER", "DTPOSTED", "TRNAMT", "TRNTYPE", "FITID", "CHECKNUM", "MEMO", "NAME", "PAYEE"};

// The field whose tag `tag` is; kEntryFieldCount for any other tag. No two fields' tags share both
// size and first letter, so only one of them is compared whole.
size_t entryField(std::string_view tag) {
    // An empty tag never reaches tag[0], since no field's name has size 0. "MEMO" and "NAME" are
    // both four long but differ in their first letter, so a match in size and letter settles the
    // search. A new field must keep that rule.
    for (size_t field = 0; field < kEntryFieldCount; ++field) {
        std::string_view name = kEntryFieldTags[field];
        if (tag.size() == name.size() && tag[0] == name[0]) return tag == name ? field : kEntryFieldCount;
    }
    return kEntryFieldCount;
}

// The field of each row of the tag table, so that a parsed element's field is found by its row.
const std::vector<uint8_t>& entryFieldsByRow() {
    // Built once, on the first call. A byte is enough for each row, as the largest value stored is
    // kEntryFieldCount, 9.
    static const std::vector<uint8_t> fields = [] {
        std::vector<uint8_t> byRow(kTagTable.TableSize(), kEntryFieldCount);
        for (size_t row = 0; row < byRow.size(); ++row)
            byRow[row] = static_cast<uint8_t>(entryField(kTagTable.Table()[row].name));
        return byRow;
    }();
    return fields;
}

size_t entryField(const CSgmlElement& element) {
    size_t row = element.TagRow();
    const std::vector<uint8_t>& byRow = entryFieldsByRow();
    // A row outside the table has no prepared field, so the tag itself is compared.
    return row < byRow.size() ? byRow[row] : entryField(element.Tag());
}

// The first `count` characters of a UTF-8 text, never splitting one.
std::string_view firstCharacters(std::string_view text, size_t count) {
    // No more bytes than that are no more characters.
    if (text.size() <= count) return text;
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted. With a
    // count of 1, the three bytes C3 A9 61 ("éa") count one character at index 0, skip index 1 and
    // stop at index 2, giving the two bytes of "é".
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return text.substr(0, i);
    return text;
}

// Texts are tested eight bytes at a time: they are short, and a statement has hundreds of thousands.
constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Loads up to eight bytes from any alignment, which memcpy allows, and leaves the rest of the word
// zero. The shifts in anyWord count on the loaded bytes being the low ones, as on a little-endian
// machine.
uint64_t load(const char* bytes, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

// Whether `test` holds for a word of the text's bytes: words of eight, the last overlapping the one
// before, and a shorter text made into a word of its own bytes repeated, so that a test whether any byte
// is such sees every byte and no other.
template <class WordTest> bool anyWord(std::string_view text, WordTest test) {
    const char* bytes = text.data();
    size_t size = text.size();
    if (size >= 8) {
        // The last word is left to the line after the loop. For 20 bytes the loop tests bytes 0 to
        // 7 and 8 to 15, then the final load covers 12 to 19; for exactly 8 the loop does not run.
        for (size_t at = 0; at + 8 < size; at += 8)
            if (test(load(bytes + at, 8))) return true;
        return test(load(bytes + size - 8, 8));
    }
    // Two loads of four cover 4 to 7 bytes, overlapping in the middle: for 5 bytes they are 0 to 3
    // and 1 to 4.
    if (size >= 4) return test(load(bytes, 4) | load(bytes + size - 4, 4) << 32);
    // No byte can fail a test in an empty text, so it counts as printable and as needing no
    // decoding.
    if (size == 0) return false;
    // First, middle and last byte cover sizes 1 to 3: two bytes are taken as 0, 1, 1 and three as
    // 0, 1, 2.
    uint64_t some = load(bytes, 1) | load(bytes + size / 2, 1) << 8 | load(bytes + size - 1, 1) << 16;
    // The product repeats the three bytes to fill six, and the shift fills the last two. A byte
    // left zero would be taken for one below a blank.
    return test(some * (1 | 1u << 24) | some << 48);
}

// Whether any byte is beyond ASCII.
constexpr auto hasHighByte = [](uint64_t word) { return (word & kHighBits) != 0; };

// Whether any byte is below a blank or beyond "~": a byte below subtracts into its high bit, one beyond
// adds into it (or has it already).
constexpr auto hasUnprintableByte = [](uint64_t word) {
    // 0x1F less 0x20 becomes 0xFF and 0x7F plus 1 becomes 0x80, both with the high bit set, while
    // "~" (0x7E) only reaches 0x7F. A borrow or carry into the next byte starts only at a byte
    // that is itself unprintable, so it cannot make a printable text fail.
    return ((((word - 0x20 * kEveryByte) & ~word) | (word + kEveryByte) | word) & kHighBits) != 0;
};

// Whether every byte is printable ASCII, which cleaning for showing keeps as it is in any character set.
bool isPrintableAscii(std::string_view text) {
    return !anyWord(text, hasUnprintableByte);
}

// An entry's texts are views, the view without data standing for a text that is absent: views travel in
// registers, where an optional view would go through memory and stall as it is read back.
bool isText(std::string_view text) {
    return text.data() != nullptr;
}

std::string_view leafText(const CSgmlElement& element) {
    std::optional<std::string_view> text = element.Data();
    return text ? *text : std::string_view();
}

std::string_view upToNul(std::string_view text) {
    // Without a NUL, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\0'));
}

std::string cutCharacters(std::string_view text, size_t count) {
    return std::string(firstCharacters(text, count));
}

const CSgmlElement* firstElement(const CSgmlElement& from, std::initializer_list<std::string_view> paths) {
    // The order of the paths is their priority: the first one present wins.
    for (std::string_view path : paths)
        if (const CSgmlElement* element = from.GetElement(path)) return element;
    return nullptr;
}

std::unique_ptr<CSgmlDocument> parseStoredProfile(const std::string& profile,
                                                  COfxClient::MEventHandler& handler) {
    // No profile and one that does not parse both give null, which sends storedText to its
    // fallback. Neither sets the client's error, so a bad stored profile does not stop a request.
    if (profile.empty()) return nullptr;
    auto document = std::make_unique<CSgmlDocument>();
    ReadOnlyMemoryStream stream(profile.data(), profile.size());
    COfxParseEventHandler adaptor(handler);
    if (!document->Parse(stream, kTagTable, adaptor)) return nullptr;
    return document;
}

std::string storedText(const CSgmlDocument* profile, std::string_view path, const std::string& fallback) {
    // A missing document, a missing element and an empty text all lead to the fallback, so a
    // profile that names no server leaves the sign-on's own address in use.
    std::optional<std::string_view> text = profile ? profile->GetElementText(path) : std::nullopt;
    return text && !text->empty() ? std::string(*text) : fallback;
}

// A header value names UTF-8, whatever its case and the blanks after it.
bool isUtf8Name(std::string_view value) {
    // For a value that is empty or all blanks find_last_not_of gives npos, and adding 1 wraps it
    // to 0, leaving an empty name. The copy gives strcasecmp the closing NUL that a view lacks.
    std::string name(value.substr(0, value.find_last_not_of(" \t") + 1));
    return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

std::string statementStart(const std::string& startDate) {
    // The conversion is only a test: a valid date is sent in the caller's own writing, cut to 63
    // characters.
    if (ConvertOfxDate(startDate)) return cutCharacters(startDate, kStartDateLength);
    // 120 days of 86400 seconds make 10,368,000 seconds before now.
    return PalmDateTimeToOfxDateTime(Date::now().addingSeconds(-kDefaultStatementDays * 86400));
}
} // namespace

bool COfxClient::GetStatement(const SignOn& signOn, const std::string& bankId, const std::string& accountId,
                              const std::string& accountType, const std::string& startDate,
                              MGetStatementEventHandler& handler) {
    // Both must be empty; if just one of them is given, the request is still made for a bank
    // account.
    bool creditCard = bankId.empty() && accountType.empty();
    std::string start = statementStart(startDate);
    std::unique_ptr<CSgmlDocument> stored = parseStoredProfile(signOn.profile, handler);
    std::string url = storedText(stored.get(), creditCard ? kCreditCardUrlPath : kBankUrlPath, signOn.url);
    // Declared before the response, and so destroyed after it, because the response's texts lie in
    // these bytes.
    std::vector<uint8_t> answer;
    CSgmlDocument response;
    bool read = Exchange(
                    signOn, url,
                    [&](OfxRequestBuilder& b) {
                        b.WriteStatementRequest(creditCard, bankId, accountId, accountType, start);
                    },
                    handler, answer, response, true) &&
                ProcessGetStatementResponse(response, handler);
    // Runs after success and failure alike. The entries hold pointers to lists inside the
    // response, which ends with this call.
    ForgetEntries();
    return read;
}

bool COfxClient::GetStatement(Stream& stream, MGetStatementEventHandler& handler) {
    CSgmlDocument response;
    bool read =
        ReadResponse(stream, handler, response, true) && ProcessGetStatementResponse(response, handler);
    // As in the other overload, the entries must not outlast the local response they point into.
    ForgetEntries();
    return read;
}

bool COfxClient::GetAccountInfo(const SignOn& signOn, MGetAccountInfoEventHandler& handler) {
    std::unique_ptr<CSgmlDocument> stored = parseStoredProfile(signOn.profile, handler);
    std::string url = storedText(stored.get(), kSignUpUrlPath, signOn.url);
    std::vector<uint8_t> answer;
    CSgmlDocument response;
    return Exchange(
               signOn, url, [](OfxRequestBuilder& b) { b.WriteAccountInfoRequest(); }, handler, answer,
               response) &&
           ProcessGetAccountInfoResponse(response, handler);
}

bool COfxClient::GetProfile(const SignOn& signOn, MGetProfileEventHandler& handler, bool fullProfile) {
    std::unique_ptr<CSgmlDocument> stored = parseStoredProfile(signOn.profile, handler);
    std::string url = storedText(stored.get(), kProfileUrlPath, signOn.url);
    // The server is asked for changes since the stored profile's DTPROFUP. Without that date, or
    // when the full profile is wanted, 19900101 is sent instead.
    std::string date = fullProfile ? kEarliestDate : storedText(stored.get(), "DTPROFUP", kEarliestDate);
    std::vector<uint8_t> answer;
    CSgmlDocument response;
    return Exchange(
               signOn, url, [&](OfxRequestBuilder& b) { b.WriteProfileRequest(date); }, handler, answer,
               response) &&
           ProcessGetProfileResponse(response, handler);
}

bool COfxClient::Exchange(const SignOn& signOn, const std::string& url,
                          const std::function<void(OfxRequestBuilder&)>& writeMessage, MEventHandler& handler,
                          std::vector<uint8_t>& answer, CSgmlDocument& response, bool statement) {
    // Tested on the address finally chosen, which may come from the stored profile, and before
    // anything is written or sent. A request without a password may go to any address.
    if (!signOn.password.empty() && !NQServerCommunicator::isHttps(url))
        return Fail(kRequestFailed, localized("A password is sent only to an https address.").c_str());
    std::unique_ptr<MacSmallStream> request = CreateTempSmallStream();
    if (!request) return Fail(kRequestFailed, nullptr);
    // The message goes between Begin and End, and Succeeded is asked once, after the last write,
    // so one test covers the whole request before it is posted.
    OfxRequestBuilder builder(*request);
    builder.Begin(signOn);
    writeMessage(builder);
    builder.End();
    if (!builder.Succeeded()) return Fail(kRequestFailed, nullptr);
    // The bytes go into the caller's vector because the response is read after this call has
    // returned. A post without an answer becomes an empty vector and is left for ReadResponse to
    // judge.
    answer = NQServerCommunicator::sharedCommunicator()
                 .postMessageToUrl(url, StreamContentsAsData(*request))
                 .value_or(std::vector<uint8_t>());
    ReadOnlyMemoryStream stream(answer.data(), answer.size());
    return ReadResponse(stream, handler, response, statement);
}

bool COfxClient::ReadResponse(Stream& stream, MEventHandler& handler, CSgmlDocument& response,
                              bool statement) {
    // Must come first: it leaves the stream at the body and sets _utf8Response, by which KeepEntry
    // already decodes texts during the parse.
    if (!ProcessOfxHeader(stream)) return false;
    // Entries of an earlier response would otherwise be mixed with the ones this parse adds.
    ForgetEntries();
    // Only a statement gets a reader that takes entries out during the parse; the other responses
    // pass an empty one.
    COfxParseEventHandler adaptor(handler, statement
                                               ? COfxParseEventHandler::AggregateReader(
                                                     [this](const CSgmlElement& e) { return KeepEntry(e); })
                                               : COfxParseEventHandler::AggregateReader());
    if (!response.ParseInPlace(stream, kTagTable, adaptor))
        return Fail(response.ErrorCode(), Decode(response.ErrorText()).c_str());
    return true;
}

bool COfxClient::ProcessOfxHeader(Stream& stream) {
    bool encodingUtf8 = false;
    bool charsetUtf8 = false;
    for (bool begun = false;;) {
        // Remembered so that the stream can go back when this line turns out to be the start of
        // the body.
        size_t lineStart = stream.ReadCharPosition();
        std::string line;
        char c = 0;
        for (;;) {
            // The stream must not end within the header: a line counts only once its newline has
            // been read.
            if (!stream.ReadChar(c)) return Fail(kMalformed, nullptr);
            if (c == '\n') break;
            // Some files indent their header lines.
            bool leadingBlank = line.empty() && (c == ' ' || c == '\t');
            // Characters beyond the limit are read and dropped, so a long line still ends at its
            // own newline. Dropping the carriage return makes a line of "\r\n" count as blank.
            if (c != '\r' && !leadingBlank && line.size() < kHeaderLineLength) line += c;
        }
        // Blank lines before the header are not its end.
        if (line.empty() && !begun) continue;
        begun = true;
        // A file without a header begins with its body.
        if (line.empty() || line.starts_with("<OFX>")) {
            // The header's ENCODING wins: real files pair UTF-8 with "CHARSET:NONE".
            _utf8Response = encodingUtf8 || charsetUtf8;
            // After a blank line the stream already stands at the body. At "<OFX>" it is set back
            // to the line's start, so that the parser sees that tag too.
            return line.empty() || stream.Seek(lineStart);
        }
        // 9 is the length of "ENCODING:" and 8 below that of "CHARSET:". The cut at 16 characters
        // leaves 7 and 8 for the values, enough for "UTF-8".
        if (line.starts_with("ENCODING:")) encodingUtf8 = isUtf8Name(std::string_view(line).substr(9));
        if (line.starts_with("CHARSET:")) charsetUtf8 = isUtf8Name(std::string_view(line).substr(8));
    }
}

bool COfxClient::ProcessGetStatementResponse(const CSgmlDocument& response,
                                             MGetStatementEventHandler& handler) {
    // Tested apart from its status so that a missing SONRS is reported by its tag; a missing
    // STATUS fails in StatusCode.
    if (!firstElement(response, {"SIGNONMSGSRSV1/SONRS", "SIGNONMSGSRSV2/SONRS"}))
        return Fail(kMissing, "SONRS");
    if (!CheckStatus(firstElement(response, {"SIGNONMSGSRSV1/SONRS/STATUS", "SIGNONMSGSRSV2/SONRS/STATUS"})))
        return false;
    // A file may hold several statements, of one account or of several; each is handed on in turn.
    bool found = false;
    // Statements come in the order of kStatementSets, so those of bank accounts precede those of
    // credit cards wherever they stand in the file.
    for (const auto& [messageSet, transactionTag] : kStatementSets)
        for (const CSgmlElement* set = response.FirstChildElement(messageSet); set;
             set = set->NextSiblingElement(messageSet))
            for (const CSgmlElement* transaction = set->FirstChildElement(transactionTag); transaction;
                 transaction = transaction->NextSiblingElement(transactionTag)) {
                found = true;
                // The first failure ends the whole response, but what the handler was given before
                // it is not taken back.
                if (!ProcessStatement(*transaction, handler)) return false;
            }
    return found || Fail(kMissing, "STMTTRNRS");
}

bool COfxClient::ProcessStatement(const CSgmlElement& transaction, MGetStatementEventHandler& handler) {
    if (!CheckStatus(transaction.GetElement("STATUS"))) return false;
    const CSgmlElement* statement = firstElement(transaction, {"STMTRS", "CCSTMTRS"});
    if (!statement) return Fail(kMissing, "STMTRS");
    // The bank account's path is tried first, then the credit card's; the handler is not told
    // which one matched.
    std::optional<std::string> accountId = Text(*statement, "BANKACCTFROM/ACCTID");
    if (!accountId) accountId = Text(*statement, "CCACCTFROM/ACCTID");
    if (!accountId) return Fail(kMissing, "ACCTID");
    if (!HandlerResult(handler.ProcessAcctId(accountId->c_str()))) return false;
    // A statement without a list goes straight on to its balance, with no count, entries or end
    // date handed on.
    if (const CSgmlElement* list = statement->FirstChildElement("BANKTRANLIST")) {
        // The list's entries were read in their order while the response was parsed.
        auto inList = [&](const ReadEntry& entry) { return entry.list == list; };
        // _entries holds the entries of every statement in the response, so those of this list are
        // picked by comparing the list's address.
        handler.ProcessTransactionCount(
            static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), inList)));
        for (const ReadEntry& entry : _entries)
            if (inList(entry) && !ProcessTransaction(entry, handler)) return false;
        // DTEND is required once there is a list, but is looked up only after the entries have
        // been handed on.
        std::optional<std::string> endDate = Text(*list, "DTEND");
        if (!endDate) return Fail(kMissing, "DTEND");
        if (!HandlerResult(handler.ProcessDtEnd(endDate->c_str()))) return false;
    }
    // The balance is optional: without one the statement still succeeds.
    std::optional<std::string> balance = Text(*statement, "LEDGERBAL/BALAMT");
    return !balance || HandlerResult(handler.ProcessBalAmt(balance->c_str()));
}

bool COfxClient::KeepEntry(const CSgmlElement& aggregate) {
    // Only the entries of a transaction list are handed on.
    if (aggregate.Tag() != "STMTTRN" || !aggregate.Parent() || aggregate.Parent()->Tag() != "BANKTRANLIST")
        return false;
    // An entry lacking a field is kept as well, with `missing` set. It fails later in
    // ProcessTransaction, after the entries before it have been handed on.
    _entries.push_back(ReadTransaction(aggregate));
    return true;
}

void COfxClient::ForgetEntries() {
    // Both go together, since the entries' texts point into the chunks of _entryTexts.
    _entries = {};
    _entryTexts = {};
}

COfxClient::ReadEntry COfxClient::ReadTransaction(const CSgmlElement& entry) {
    // One pass over the entry's children finds the first of each tag, as a lookup by each path would.
    const CSgmlElement* found[kEntryFieldCount] = {};
    for (const CSgmlNode* node = entry.FirstChild(); node; node = node->NextSibling()) {
        const auto* child = static_cast<const CSgmlElement*>(node);
        size_t field = entryField(*child);
        // When a tag is repeated, the first one stays.
        if (field < kEntryFieldCount && !found[field]) found[field] = child;
    }
    auto raw = [&](EntryField field) { return found[field] ? leafText(*found[field]) : std::string_view(); };
    std::string_view payeeName;
    if (found[kPayee])
        if (const CSgmlElement* name = found[kPayee]->FirstChildElement("NAME")) payeeName = leafText(*name);

    // Texts that decoding or cleaning made, and a check's name, go into _madeTexts by their place in
    // ReadEntry::texts; the others stay views of the message's bytes until they are kept.
    std::array<std::string, kEntryTextCount>& made = _madeTexts;
    // The parent is the BANKTRANLIST that KeepEntry tested for, and its address is what
    // ProcessStatement matches later. Only the entry is dropped by the parse, not the list.
    ReadEntry read{entry.Parent(), nullptr, {}};
    // DTUSER is preferred over DTPOSTED. Only when both are absent is the date missing, and it is
    // then reported as DTPOSTED.
    std::string_view date = Decoded(isText(raw(kDtUser)) ? raw(kDtUser) : raw(kDtPosted), made[0]);
    std::string_view amount = Decoded(raw(kTrnAmt), made[1]);
    std::string_view type = Decoded(raw(kTrnType), made[2]);
    std::string_view fitId = Decoded(raw(kFitId), made[6]);
    read.missing = !isText(date)     ? "DTPOSTED"
                   : !isText(amount) ? "TRNAMT"
                   : !isText(type)   ? "TRNTYPE"
                   : !isText(fitId)  ? "FITID"
                                     : nullptr;
    // The texts stay null here, which does no harm as ProcessTransaction looks at `missing` before
    // it uses them.
    if (read.missing) return read;
    std::string_view checkNumber = Decoded(raw(kCheckNum), made[3]);
    std::string_view memo = Shown(raw(kMemo), Utf8Text::Kind::memo, made[5]);
    // NAME comes first, then the NAME inside PAYEE.
    std::string_view name = Shown(isText(raw(kName)) ? raw(kName) : payeeName, Utf8Text::Kind::name, made[4]);

    // The handler reads each text up to its first NUL, and so does the name made of a check number.
    std::string_view kind = firstCharacters(type, kTypeLength);
    // A check without a number is handed on as a plain debit. With no name either, "DEBIT" also
    // becomes its name, while a check numbered 1001 without a name is called "CHECK 1001".
    if (kind == "CHECK" && !isText(checkNumber)) kind = "DEBIT";
    std::string_view fullName = isText(name) ? name : kind;
    // made[4] is free to use here: it holds text only when there is a name.
    if (!isText(name) && kind == "CHECK")
        fullName = made[4] = std::string(kind) + " " + std::string(upToNul(checkNumber));
    std::string_view shortName = firstCharacters(fullName, kNameLength);
    // The order is that of ReadEntry::texts. This must happen before the next entry is read, as
    // some of the views may lie in _madeTexts, which is reused, and others in elements about to be
    // dropped.
    KeepTexts(read, {date, amount, kind, checkNumber, shortName, memo, fitId});
    return read;
}

std::string_view COfxClient::Decoded(std::string_view raw, std::string& made) const {
    if (!isText(raw) || !NeedsDecoding(raw)) return raw;
    // The view returned lies in `made` and holds only until that string is written again.
    return made = Windows1252::toUtf8(raw);
}

std::string_view COfxClient::Shown(std::string_view raw, Utf8Text::Kind kind, std::string& made) const {
    // Most names and memos are plain ASCII, which cleaning would only copy.
    if (!isText(raw) || isPrintableAscii(raw)) return raw;
    // Decoding comes before cleaning, so that cleaning works on UTF-8.
    return made = Utf8Text::cleaned(Decode(raw), kind);
}

void COfxClient::KeepTexts(ReadEntry& read, const std::array<std::string_view, kEntryTextCount>& texts) {
    // One room for all of an entry's texts, each ended by a NUL.
    size_t bytes = 0;
    // Texts of 2 and 0 characters need 3 + 1 bytes, while an absent one needs none. The loop below
    // must skip the same texts, or it would write past the room.
    for (std::string_view text : texts)
        if (isText(text)) bytes += text.size() + 1;
    char* kept = _entryTexts.Room(bytes);
    for (size_t i = 0; i < kEntryTextCount; ++i) {
        if (!isText(texts[i])) continue;
        // An absent text is skipped above and keeps the null set in ReadTransaction; an empty one
        // gets a pointer to its own NUL.
        read.texts[i] = kept;
        kept = std::copy(texts[i].begin(), texts[i].end(), kept);
        *kept++ = '\0';
    }
}

bool COfxClient::ProcessTransaction(const ReadEntry& entry, MGetStatementEventHandler& handler) {
    if (entry.missing) return Fail(kMissing, entry.missing);
    const auto& t = entry.texts;
    return HandlerResult(handler.ProcessTransaction(t[0], t[1], t[2], t[3], t[4], t[5], t[6]));
}

char* COfxClient::KeptTexts::Room(size_t bytes) {
    // With no chunk yet, both members are 0, so at least one byte must be asked for. KeepTexts
    // does so: five of its texts are always present and each adds a NUL.
    if (bytes > _capacity - _used) {
        // The rest of the old chunk is left unused. With 65,500 of 65,536 bytes taken, a call for
        // 100 starts a new chunk; a call above 64 KiB gets a chunk of just its size.
        _capacity = std::max(kChunk, bytes);
        // When the vector grows it moves the owning pointers, not the characters, so texts handed
        // out earlier keep their addresses.
        _chunks.push_back(std::make_unique_for_overwrite<char[]>(_capacity));
        _used = 0;
    }
    char* room = _chunks.back().get() + _used;
    _used += bytes;
    return room;
}

bool COfxClient::ProcessGetAccountInfoResponse(const CSgmlDocument& response,
                                               MGetAccountInfoEventHandler& handler) {
    if (!CheckStatus(response.GetElement("SIGNONMSGSRSV1/SONRS/STATUS"))) return false;
    const CSgmlElement* transaction = response.GetElement("SIGNUPMSGSRSV1/ACCTINFOTRNRS");
    if (!transaction) return Fail(kMissing, "");
    if (!CheckStatus(transaction->GetElement("STATUS"))) return false;
    const CSgmlElement* list = transaction->FirstChildElement("ACCTINFORS");
    // An answer without a list succeeds with no account handed on.
    if (!list) return true;
    for (const CSgmlElement* info = list->FirstChildElement("ACCTINFO"); info;
         info = info->NextSiblingElement("ACCTINFO"))
        if (!ProcessAccountInfo(*info, handler)) return false;
    return true;
}

bool COfxClient::ProcessAccountInfo(const CSgmlElement& info, MGetAccountInfoEventHandler& handler) {
    if (const CSgmlElement* bank = info.FirstChildElement("BANKACCTINFO")) {
        std::optional<bool> ready = SupportsDownloads(*bank);
        // No value means that an element was missing and the error is already set, so this returns
        // false and stops. A plain false only skips the account and returns true, so the next one
        // is read.
        if (!ready || !*ready) return ready.has_value();
        std::optional<std::string> bankId = Text(*bank, "BANKACCTFROM/BANKID");
        std::optional<std::string> accountId = Text(*bank, "BANKACCTFROM/ACCTID");
        std::optional<std::string> accountType = Text(*bank, "BANKACCTFROM/ACCTTYPE");
        if (!bankId || !accountId || !accountType) return Fail(kMissing, "");
        return HandlerResult(
            handler.ProcessBankAcctInfo(bankId->c_str(), accountId->c_str(), accountType->c_str()));
    }
    // Such an account, like a PRESACCTINFO below, is passed over without an error. An ACCTINFO
    // with none of the four kinds is malformed.
    if (info.FirstChildElement("BPACCTINFO")) return true;
    if (const CSgmlElement* card = info.FirstChildElement("CCACCTINFO")) {
        std::optional<bool> ready = SupportsDownloads(*card);
        if (!ready || !*ready) return ready.has_value();
        std::optional<std::string> accountId = Text(*card, "CCACCTFROM/ACCTID");
        if (!accountId) return Fail(kMissing, "");
        return HandlerResult(handler.ProcessCreditCardAcctInfo(accountId->c_str()));
    }
    if (info.FirstChildElement("PRESACCTINFO")) return true;
    return Fail(kMalformed, "");
}

std::optional<bool> COfxClient::SupportsDownloads(const CSgmlElement& account) {
    std::optional<std::string> service = Text(account, "SVCSTATUS");
    if (!service) {
        Fail(kMissing, "");
        return std::nullopt;
    }
    // For an inactive service SUPTXDL is not looked up, so its absence there is no error.
    if (*service != "ACTIVE") return false;
    std::optional<std::string> downloads = Text(account, "SUPTXDL");
    if (!downloads) {
        Fail(kMissing, "");
        return std::nullopt;
    }
    return *downloads == "Y";
}

bool COfxClient::ProcessGetProfileResponse(const CSgmlDocument& response, MGetProfileEventHandler& handler) {
    const CSgmlElement* transaction = response.GetElement("PROFMSGSRSV1/PROFTRNRS");
    if (!transaction) return Fail(kMissing, "");
    const CSgmlElement* status = transaction->GetElement("STATUS");
    // StatusCode is used instead of CheckStatus because code 1 is a success here.
    std::optional<int> code = StatusCode(status);
    if (!code) return false;
    if (*code == kProfileUnchanged) return true;
    // The status cannot be null at this point, as StatusCode gives no value for a null one.
    if (*code) return FailWithStatus(*status, *code);
    const CSgmlElement* profile = transaction->FirstChildElement("PROFRS");
    if (!profile) return Fail(kMissing, "");
    std::string text;
    COfxGenerateEventHandler adaptor(handler);
    // The PROFRS subtree is written back to text as a whole and decoded only afterwards, so the
    // handler receives one UTF-8 text.
    if (!profile->Generate(text, adaptor))
        return Fail(response.ErrorCode(), Decode(response.ErrorText()).c_str());
    if (!HandlerResult(handler.ProcessProfile(Decode(text).c_str()))) return false;
    const CSgmlElement* signOnInfo = profile->GetElement("SIGNONINFOLIST/SIGNONINFO");
    // Without sign-on information the client UID is taken to be required. The handler is told only
    // when it is, never that it is not.
    if (!signOnInfo || Text(*signOnInfo, "CLIENTUIDREQ") == "Y") handler.setRequiresClientUID(true);
    return true;
}

std::string COfxClient::Decode(std::string_view raw) const {
    return NeedsDecoding(raw) ? Windows1252::toUtf8(raw) : std::string(raw);
}

bool COfxClient::NeedsDecoding(std::string_view raw) const {
    // ASCII bytes are the same in Windows-1252 and UTF-8, so only a byte of 0x80 or above makes
    // decoding necessary.
    return !_utf8Response && anyWord(raw, hasHighByte);
}

std::optional<std::string> COfxClient::Text(const CSgmlElement& element, std::string_view path) const {
    std::optional<std::string_view> raw = element.GetElementText(path);
    if (!raw) return std::nullopt;
    return Decode(*raw);
}

std::optional<int> COfxClient::StatusCode(const CSgmlElement* status) {
    std::optional<std::string_view> code = status ? status->GetElementText("CODE") : std::nullopt;
    if (!code) {
        Fail(kMissing, "");
        return std::nullopt;
    }
    int value = 0;
    const char* end = code->data() + code->size();
    auto [last, error] = std::from_chars(code->data(), end, value);
    // The whole text must be a number: "0" passes, while an empty text, "15x", a leading blank or
    // a value too large for an int is malformed.
    if (error != std::errc() || last != end) {
        Fail(kMalformed, "");
        return std::nullopt;
    }
    return value;
}

bool COfxClient::CheckStatus(const CSgmlElement* status) {
    std::optional<int> code = StatusCode(status);
    if (!code) return false;
    // A code was read, so the status is not null when it is passed on.
    return *code == 0 || FailWithStatus(*status, *code);
}

bool COfxClient::FailWithStatus(const CSgmlElement& status, int code) {
    std::optional<std::string> message = Text(status, "MESSAGE");
    // The server's code becomes the client's error code. A missing or empty MESSAGE gives null,
    // for which SetError puts in the default text.
    return Fail(code, message && !message->empty() ? message->c_str() : nullptr);
}

bool COfxClient::HandlerResult(int result) {
    return result == 0 || Fail(result, nullptr);
}

bool COfxClient::Fail(int code, const char* text) {
    // Fail's constant false lets callers record an error and return in one statement, or put it
    // after || as HandlerResult does.
    SetError(code, text);
    return false;
}

void COfxClient::SetError(int code, const char* text) {
    // Nothing resets these when a later call succeeds, so they tell something only after an
    // operation has returned false. The text is copied, so callers may pass the c_str() of a
    // temporary.
    _errorCode = code;
    _errorText = text ? text : localized(kDefaultErrorText);
}
