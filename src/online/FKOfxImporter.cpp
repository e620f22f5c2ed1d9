/*
 * Reads an OFX file in two phases, so that a bad entry late in the file leaves the account
 * untouched. While the client parses, it reports to the handler, which is given this importer;
 * BeginStatement and AddEntry only collect what they get. After a complete read the account
 * numbers are checked, and only then do the entries become transactions. Problems found on the way
 * are turned into texts for the user.
 */
#include "FKOfxImporter.h"

#include "CGetStatementEventHandler.h"
#include "FKDAccount.h"
#include "Localized.h"
#include "OfxAmount.h"
#include "OfxDateTime.h"
#include "ReadOnlyMemoryStream.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
std::optional<std::string> optionalText(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The pointer belongs to the optional passed in and is valid only as long as that stays unchanged.
const char* cText(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

std::string formatted(const char* english, std::string_view value) {
    return fmt::format(fmt::runtime(localized(english)), value);
}

// An OFX 2 file is XML: its header is an XML declaration or processing instruction.
bool isXmlFile(std::string_view bytes) {
    // A UTF-8 byte order mark may precede the declaration and would hide the "<?" from the test.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes.substr(first).starts_with("<?");
}

// Missing and malformed content blame the file; other codes, such as a status sent by the bank,
// count as a failed import.
FKProblem::Kind ProblemKind(int errorCode) {
    bool unreadable = errorCode == COfxClient::kMissing || errorCode == COfxClient::kMalformed;
    return unreadable ? FKProblem::Kind::unreadableFile : FKProblem::Kind::failed;
}

// What the user reads about a file the client could not read: what the file is and where reading
// stopped. A bank's own status message is passed on as it is.
std::string ProblemText(const COfxClient& client) {
    // For these two codes the error text is mostly the name of an element, not a sentence, so it
    // is tested and wrapped. The order matters: the special names must be caught before the
    // general message.
    const std::string& text = client.ErrorText();
    switch (client.ErrorCode()) {
    case COfxClient::kMissing:
        if (text.empty()) return localized("The statement lacks a required element.");
        if (text == "STMTTRNRS") return localized("The file holds no bank or credit-card statement.");
        return formatted("The statement lacks the element <{}>.", text);
    case COfxClient::kMalformed:
        if (text.starts_with("INVSTMTMSGSRS"))
            return localized("This file is an investment statement, which cannot be imported.");
        if (text.starts_with('/'))
            return formatted("Reading stopped at the end tag <{}>, which closes no open element.", text);
        // An empty or default text names no element, so it falls through to the general message.
        if (!text.empty() && text != localized(COfxClient::kDefaultErrorText))
            return formatted("Reading stopped at the element <{}>, which is not part of an OFX statement.",
                             text);
        return localized("The file is not an OFX statement.");
    default:
        return text;
    }
}
} // namespace

int FKOfxImporter::ProcessFile(const std::string& path) {
    std::string bytes;
    // Returns without adding a problem here, unlike the empty file below.
    if (!ReadImportFile(path, bytes)) return -1;
    if (bytes.empty()) {
        AddProblem(FKProblem::Kind::unreadableFile, nullptr, localized("The file is empty."));
        return -1;
    }
    return ProcessBytes(bytes);
}

int FKOfxImporter::ProcessBytes(std::string_view bytes) {
    // Entries and refusal of an earlier read must not leak into this one: a stale refusal would
    // make AddEntry reject the first entry.
    m_statements.clear();
    m_refusal.reset();
    // Tested before the client sees the bytes, so the user learns the format instead of getting a
    // parse error.
    if (isXmlFile(bytes)) {
        AddProblem(FKProblem::Kind::unreadableFile, nullptr,
                   localized("This file is an OFX 2 (XML) statement, which cannot be imported."));
        return COfxClient::kMalformed;
    }
    ReadOnlyMemoryStream stream(bytes.data(), bytes.size());
    CGetStatementEventHandler handler(*this);
    COfxClient client;
    if (!client.GetStatement(stream, handler)) {
        // A refusal from AddEntry names the entry and its bad value, so it goes before the
        // client's own error text.
        AddProblem(ProblemKind(client.ErrorCode()), nullptr, m_refusal.value_or(ProblemText(client)));
        return client.ErrorCode();
    }
    // Reads the first statement when the account has no number, so it must follow a read that
    // began at least one.
    if (!CheckAccounts()) return -1;
    FileEntries();
    return 0;
}

void FKOfxImporter::BeginStatement(const char* accountId) {
    // Only the first statement of the file supplies the account name.
    if (m_statements.empty()) SetAccountName(accountId, false);
    m_statements.push_back({accountId, {}});
}

int FKOfxImporter::AddEntry(const char* date, const char* amount, const char* type, const char* checkNumber,
                            const char* name, const char* memo, const char* fitId) {
    // The values are parsed here just to be tested; the original texts are kept and parsed again
    // when filed. This is what lets processOfxTransaction count on a readable amount and date.
    if (!ReadOfxAmount(amount))
        m_refusal = fmt::format(fmt::runtime(localized("The entry {}: the amount \"{}\" is not a number.")),
                                fitId, amount);
    else if (!ConvertOfxDate(date))
        m_refusal = fmt::format(fmt::runtime(localized("The entry {}: the date \"{}\" is not an OFX date.")),
                                fitId, date);
    // The error code makes the refusal end the read, and nothing has been written by then.
    if (m_refusal) return COfxClient::kMalformed;
    // Needs a preceding BeginStatement, as the entry goes to the last statement. The texts are
    // copied, so the caller's pointers need not outlive the call.
    m_statements.back().entries.push_back(
        {date, amount, type, optionalText(checkNumber), optionalText(name), optionalText(memo), fitId});
    return 0;
}

bool FKOfxImporter::CheckAccounts() {
    // An account without a number takes that of the first statement. With statements for 111, 222
    // and 222 it then stands for 111, and the message lists 222 once.
    std::string own = m_account->number().empty() ? m_statements.front().accountId : m_account->number();
    std::vector<std::string> others;
    for (const Statement& statement : m_statements)
        if (statement.accountId != own &&
            std::find(others.begin(), others.end(), statement.accountId) == others.end())
            others.push_back(statement.accountId);
    if (others.empty()) return true;
    AddProblem(FKProblem::Kind::failed, nullptr,
               formatted("The file also holds statements of other accounts ({}), so nothing was imported. "
                         "Import them one by one, each into its own account.",
                         fmt::format("{}", fmt::join(others, ", "))));
    return false;
}

// Needs no account test of its own: after CheckAccounts each statement carries the same account
// id. An entry that yields no transaction is counted as already there.
void FKOfxImporter::FileEntries() {
    // Only FITIDs from before this import count: banks reuse a FITID within one file.
    const FKImportExport::FitIds fitIds = FKImportExport::fitIdsOf(*m_account);
    FKImportExport::Lookups lookups;
    for (const Statement& statement : m_statements)
        for (const Entry& e : statement.entries)
            if (!FKImportExport::processOfxTransaction(m_account, fitIds, lookups, e.date.c_str(),
                                                       e.amount.c_str(), e.type.c_str(), cText(e.checkNumber),
                                                       cText(e.name), cText(e.memo), e.fitId.c_str()))
                ++m_alreadyThere;
}
