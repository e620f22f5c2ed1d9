#include "CQIFImporter.h"

#include "AmountText.h"
#include "FormatText.h"
#include "FormatsLog.h"
#include "Localized.h"
#include "NumberFormatGuess.h"
#include "Windows1252.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace {
const char* const kTransactionHeaders[] = {"!Type:Bank", "!Type:CCard", "!Type:Cash", "!Type:Oth A",
                                           "!Type:Oth L"};
constexpr std::string_view kAccountHeader = "!Account";
// An N value longer than this is no check number.
constexpr size_t kMaxCheckNumberChars = 9;

bool IsTransactionHeader(std::string_view line) {
    return std::any_of(std::begin(kTransactionHeaders), std::end(kTransactionHeaders),
                       [&](const char* header) { return EqualsNoCase(line, header); });
}

// A header line, or the end of the data.
bool EndsSection(std::string_view line) {
    return line.empty() || line[0] == '!';
}

// The next line that holds more than blanks: lines of blanks are skipped like empty ones. A line
// is trimmed unless it holds nothing else, so one that begins with a blank holds only blanks.
const char* NextLine(const char* cursor, std::string_view& line) {
    do {
        cursor = CImporterExporter::GetNextLine(cursor, line);
    } while (!line.empty() && (line[0] == ' ' || line[0] == '\t'));
    return cursor;
}

std::string_view PeekLine(const char* cursor) {
    std::string_view line;
    NextLine(cursor, line);
    return line;
}

void SkipSection(const char*& cursor) {
    std::string_view line;
    for (const char* next = NextLine(cursor, line); !EndsSection(line); next = NextLine(cursor, line)) {
        cursor = next;
    }
}

// Hands each line of a record to `field` up to the record's "^" line, and moves the cursor past it.
// False when the data ends first.
template <class Field> bool ReadRecordLines(const char*& cursor, Field&& field) {
    std::string_view line;
    for (;;) {
        cursor = NextLine(cursor, line);
        if (line.empty()) return false;
        if (line[0] == '^') return true;
        field(line);
    }
}

std::string_view ValueOf(std::string_view line) {
    return line.substr(1);
}

std::string Quoting(const char* english, std::string_view value) {
    return fmt::format(fmt::runtime(localized(english)), value);
}

// The leading decimal number, as C's atoi reads it, for a text too short to overflow.
int LeadingInteger(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos) return 0;
    if (text[i] == '+') ++i;
    int value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}
} // namespace

const CQIFImporter::ListKind CQIFImporter::kCategoryList{
    kCategoryNameChars, &CAccounts::GetOrCreateCategoryID,
    "Error - Incomplete category in QIF file- \"%s.qif\". Missing '^' character",
    "The category has no closing line \"^\".", -3};
const CQIFImporter::ListKind CQIFImporter::kClassList{
    kClassNameChars, &CAccounts::GetOrCreateClassID,
    "Error - Incomplete class in QIF file- \"%s.qif\". Missing '^' character",
    "The class has no closing line \"^\".", -4};

int CQIFImporter::ProcessBytes(std::string_view bytes) {
    return ProcessText(Windows1252::toUtf8(bytes));
}

// The file is read once without creating anything: a file that is refused leaves nothing behind.
int CQIFImporter::ProcessText(const std::string& text) {
    if (!m_ie.Accounts()) {
        LogCheckFailed("m_pAccounts != NULL", __FILE__, __LINE__);
        return -1;
    }
    if (!BeginText(text)) return -1;
    m_ie.SetNumberFormat(GuessNumberFormat(text, m_ie.NumberFormat()));
    m_hasAccountBlocks = HasEmbeddedAccounts(text);
    Start start{m_ie.ActiveAccount(), AccountName()};
    int checked = ProcessPass(text, Pass::deciding);
    // A refused file is read again in full, for the problems of every record, without logging twice.
    if (checked != 0 && m_fieldsSkipped) {
        Rewind(start);
        checked = ProcessPass(text, Pass::checkingQuietly);
    }
    if (checked != 0) return checked;
    Rewind(start);
    int result = ProcessPass(text, Pass::importing);
    SaveActiveAccount();
    ApplyBlockBalances();
    return result;
}

void CQIFImporter::Rewind(const Start& start) {
    ClearProblems();
    m_ie.SetActiveAccount(start.account);
    SetAccountName(start.accountName, false);
}

int CQIFImporter::ProcessPass(const std::string& text, Pass pass) {
    m_pass = pass;
    m_checking = pass != Pass::importing;
    m_fieldsSkipped = false;
    m_skipped = m_recordsRead = 0;
    m_blockBalances.clear();
    int result = ProcessSections(text.c_str());
    if (result == 0 && m_skipped > 0 && m_recordsRead == 0) {
        FKProblem first = Problems().front();
        ClearProblems();
        AddProblem(
            FKProblem::Kind::unreadableFile, first.line,
            fmt::format(fmt::runtime(localized("No transaction of the file can be read; the first: {}")),
                        first.text));
        result = -1;
    }
    return result;
}

// The values of the T and $ lines decide the file's number format; B lines are balances, and so
// amounts too. A value without a number reads in either format, and so changes no guess.
int CQIFImporter::GuessNumberFormat(const std::string& text, int userFormat) {
    NumberFormatGuess guess;
    std::string_view line;
    for (const char* cursor = NextLine(text.c_str(), line); !line.empty(); cursor = NextLine(cursor, line)) {
        if (line[0] == 'T' || line[0] == '$' || line[0] == 'B') guess.Add(ValueOf(line));
    }
    return guess.Format(userFormat);
}

bool CQIFImporter::HasEmbeddedAccounts(const std::string& text) {
    // Most files lack the keyword altogether and need not be read line by line.
    if (!ContainsNoCase(text, kAccountHeader)) return false;
    std::string_view line;
    const char* cursor = NextLine(text.c_str(), line);
    while (!line.empty()) {
        bool accountHeader = EqualsNoCase(line, kAccountHeader);
        cursor = NextLine(cursor, line);
        if (accountHeader && !line.empty()) return true;
    }
    return false;
}

// Every "!Account" line is looked at, as the import looks at those between its sections; one that
// ends the file opens no block.
std::vector<std::string> CQIFImporter::AccountsToAsk(const std::string& text) {
    std::vector<std::string> names;
    if (!ContainsNoCase(text, kAccountHeader)) return names;
    std::string_view line;
    for (const char* cursor = NextLine(text.c_str(), line); !line.empty(); cursor = NextLine(cursor, line)) {
        if (!EqualsNoCase(line, kAccountHeader) || PeekLine(cursor).empty()) continue;
        std::string name = ReadAccountBlock(cursor).name;
        bool asked = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& other) { return EqualsNoCase(other, name); });
        if (!asked && !m_ie.Accounts()->GetAccountByName(name)) names.push_back(name);
    }
    return names;
}

int CQIFImporter::HandleNewAccountBlock(const std::string& name, std::optional<int64_t> balance) {
    // The answer comes first: the account created for it has the name by now.
    bool created = false;
    CAccount* account = m_pAccountChooser ? m_pAccountChooser->GetAccount(name, created) : nullptr;
    if (account && balance && created) KeepBlockBalance(*account, *balance);
    if (!account) account = m_ie.Accounts()->GetAccountByName(name);
    if (!account) return -1;
    m_ie.SetActiveAccount(account);
    return 0;
}

// A block's balance is the account's balance as the other program had it, which the file's own
// transactions of the account already make up: only a new account that the file gives none takes it.
void CQIFImporter::KeepBlockBalance(CAccount& account, int64_t balance) {
    std::string name = account.Name();
    bool kept = std::any_of(m_blockBalances.begin(), m_blockBalances.end(), [&](const BlockBalance& other) {
        return EqualsNoCase(other.account->Name(), name);
    });
    if (!kept) m_blockBalances.push_back({&account, balance, false});
}

void CQIFImporter::NoteActiveAccountUsed() {
    if (m_blockBalances.empty()) return;
    std::string name = m_ie.ActiveAccount()->Name();
    for (BlockBalance& kept : m_blockBalances) {
        if (EqualsNoCase(kept.account->Name(), name)) kept.used = true;
    }
}

void CQIFImporter::ApplyBlockBalances() {
    for (const BlockBalance& kept : m_blockBalances) {
        if (kept.used) continue;
        kept.account->SetBeginningBalance(kept.balance);
        kept.account->Save();
    }
}

int CQIFImporter::ProcessSections(const char* data) {
    int result = 0;
    std::string_view line;
    const char* cursor = NextLine(data, line);
    for (bool firstLine = true; !line.empty(); firstLine = false) {
        bool accountHeader = EqualsNoCase(line, kAccountHeader);
        int sectionResult = accountHeader ? ProcessAccountHeader(line, cursor)
                                          : ProcessSection(line, cursor, firstLine ? data : nullptr);
        if (result == 0) result = sectionResult;
        // Without an account for its block, the rest of the file has nowhere to go.
        if (accountHeader && sectionResult != 0) break;
        cursor = NextLine(cursor, line);
    }
    return result;
}

int CQIFImporter::ProcessSection(std::string_view header, const char*& cursor, const char* data) {
    if (IsTransactionHeader(header)) return ProcessBank(cursor);
    if (EqualsNoCase(header, "!Type:Cat")) return ProcessList(cursor, kCategoryList);
    if (EqualsNoCase(header, "!Type:Class")) return ProcessList(cursor, kClassList);
    if (data && header[0] != '!') return ProcessBank(cursor = data);
    return 0;
}

// An "!Account" line that ends the file opens no block.
int CQIFImporter::ProcessAccountHeader(std::string_view header, const char* cursor) {
    if (PeekLine(cursor).empty()) return 0;
    SaveActiveAccount();
    AccountBlock block = ReadAccountBlock(cursor);
    SetAccountName(block.name, false);
    if (!block.ended) {
        Log("Error - Incomplete account info block in QIF file -\"%s.qif\". Missing '^' character");
    }
    int result = HandleNewAccountBlock(AccountName(), block.balance);
    if (result == -1) {
        AddProblem(FKProblem::Kind::noAccount, header.data(),
                   Quoting("No account was chosen for the account \"{}\".", AccountName()));
    }
    return result;
}

// A record that cannot be read is skipped and counted; the section goes on after it.
int CQIFImporter::ProcessBank(const char*& cursor) {
    std::string_view line;
    const char* next = NextLine(cursor, line);
    if (EqualsNoCase(line, "!Option:AllXfr")) next = NextLine(cursor = next, line);
    TRImport record;
    while (!EndsSection(line)) {
        if (!m_ie.ActiveAccount()) {
            if (m_pass != Pass::checkingQuietly)
                LogCheckFailed("m_pActiveAccount != NULL", __FILE__, __LINE__);
            AddProblem(FKProblem::Kind::noAccount, line.data(),
                       localized("These transactions have no account: no account block comes before them."));
            SkipSection(cursor);
            return -1;
        }
        cursor = next;
        if (line[0] != '^') { // else an empty record
            int result =
                SkipsFields() ? SkipTransaction(line, cursor) : ProcessTransaction(line, cursor, record);
            if (result == -2) return result;
            if (result == 0) ImportRecord(record);
            if (result == 0) ++m_recordsRead;
            if (result != 0) ++m_skipped;
        }
        next = NextLine(cursor, line);
    }
    return 0;
}

void CQIFImporter::ImportRecord(const TRImport& record) {
    NoteActiveAccountUsed();
    if (m_checking) return;
    if (m_openingBalance) {
        m_ie.ActiveAccount()->SetBeginningBalance(
            CImporterExporter::GetRealValue(record.type, record.amount));
        return;
    }
    m_ie.Accounts()->ImportTransaction(*m_ie.ActiveAccount(), record);
}

// The record's lines are found once: whether it is the opening balance depends on lines after
// those that it changes.
int CQIFImporter::ProcessTransaction(std::string_view first, const char*& cursor, TRImport& record) {
    InitTransImport(record);
    record.type = kTransTypeUnknownUID;
    const char* start = first.data();
    m_recordLines.assign(1, first);
    bool ended = ReadRecordLines(cursor, [&](std::string_view line) { m_recordLines.push_back(line); });
    m_openingBalance = IsOpeningBalance(m_recordLines);
    std::string_view failedLine;
    bool dated = false;
    for (std::string_view line : m_recordLines) {
        // The opening balance names the account itself, which is no transfer.
        if (m_openingBalance && line[0] == 'L') continue;
        if (ProcessField(line, record, dated) != 0 && failedLine.empty()) failedLine = line;
    }
    if (!ended) return IncompleteTransaction(start);
    FinishTransaction(record);
    if (!failedLine.empty()) {
        AddFieldProblem(failedLine);
        return -1;
    }
    if (!dated) {
        AddProblem(FKProblem::Kind::unreadableValue, start, localized("The transaction has no date."));
        return -1;
    }
    if (JoinedSplits() > 0) {
        AddProblem(FKProblem::Kind::joinedSplits, start,
                   fmt::format(fmt::runtime(localized("The transaction has {} splits, more than {}: the "
                                                      "splits from the {}th on are joined into one.")),
                               kMaxSplits + JoinedSplits(), kMaxSplits, kMaxSplits));
    }
    return 0;
}

// The deciding pass tells whether the file is refused: by a record that the data ends in, or by
// having no record that can be read. Once one record was read, the fields of the others change
// neither, and their closing lines are all it needs of them.
bool CQIFImporter::SkipsFields() const {
    return m_pass == Pass::deciding && m_recordsRead > 0;
}

int CQIFImporter::SkipTransaction(std::string_view first, const char*& cursor) {
    m_fieldsSkipped = true;
    return ReadRecordLines(cursor, [](std::string_view) {}) ? 0 : IncompleteTransaction(first.data());
}

void CQIFImporter::Log(const char* message) const {
    if (m_pass != Pass::checkingQuietly) FKLogError2(message, AccountName());
}

int CQIFImporter::IncompleteTransaction(const char* start) {
    Log("Error - Incomplete transaction in QIF file -\"%s.qif\". Missing '^' character");
    AddProblem(FKProblem::Kind::incompleteRecord, start,
               localized("The transaction has no closing line \"^\"."));
    return -2;
}

// The common finance programs start each account with a record of the payee "Opening Balance"
// whose category is the account itself; a file without account blocks names it as the other program
// called it.
bool CQIFImporter::IsOpeningBalance(const std::vector<std::string_view>& lines) const {
    std::string_view payee, category;
    for (std::string_view line : lines) {
        if (line[0] == 'P') payee = ValueOf(line);
        if (line[0] == 'L') category = ValueOf(line);
    }
    if (!EqualsNoCase(payee, "Opening Balance")) return false;
    std::string account = TransferAccountName(category);
    if (account.empty()) return false;
    return !m_hasAccountBlocks || EqualsNoCase(account, m_ie.ActiveAccount()->Name());
}

void CQIFImporter::AddFieldProblem(std::string_view line) {
    std::string_view value = ValueOf(line);
    const char* text = line[0] == 'D'            ? kUnreadableDate
                       : StartsWithNumber(value) ? "The amount \"{}\" cannot be read."
                                                 : "The amount \"{}\" is not a number.";
    AddProblem(FKProblem::Kind::unreadableValue, line.data(), Quoting(text, value));
}
int CQIFImporter::ProcessField(std::string_view line, TRImport& record, bool& dated) {
    std::string_view value = ValueOf(line);
    switch (line[0]) {
    case 'D': {
        int result = ProcessDate(value, record);
        dated = dated || result == 0;
        return result;
    }
    case 'T':
        return ProcessAmount(value, record);
    case 'C':
        ProcessStatus(value, record);
        return 0;
    case 'N':
        ProcessType(value, record);
        return 0;
    case 'P':
        return ProcessPayee(value, record);
    case 'M':
        return ProcessMemo(value, record);
    case 'L':
        return ProcessCategoryClass(value, record);
    case 'S':
        return ProcessSplitsCategory(value, record);
    case 'E':
        return ProcessSplitsMemo(value, record);
    case '$':
        return ProcessSplitsAmount(value, record);
    default:
        return 0;
    }
}

void CQIFImporter::ProcessType(std::string_view text, TRImport& record) {
    if (text.starts_with("DEP"))
        record.type = kTransTypeDepositUID;
    else if (text.starts_with("ATM"))
        record.type = kTransTypeATMUID;
    else if (text.starts_with("EFT"))
        record.type = kTransTypeEFTUID;
    else if (!HasMoreChars(text, kMaxCheckNumberChars)) {
        record.checkNumber = LeadingInteger(text);
        record.type = record.checkNumber != 0 ? kTransTypeCheckUID : kTransTypeUnknownUID;
    }
}

void CQIFImporter::ProcessStatus(std::string_view text, TRImport& record) {
    char mark = text.empty() ? '\0' : text[0];
    record.status = mark == '*' ? 1 : mark == 'X' || mark == 'x' ? 2 : 0;
}

void CQIFImporter::FinishTransaction(TRImport& record) {
    if (record.type == kTransTypeUnknownUID) {
        record.type = record.amount > 0 ? kTransTypeDepositUID : kTransTypeWithdrawalUID;
    }
    if (CImporterExporter::IsDebitType(record.type)) {
        record.amount = -record.amount;
        for (SplitItem& split : record.splits)
            split.amount = -split.amount;
    }
    if (record.splitCount > 0) {
        record.category = kSplitCategoryUID;
        record.categoryName[0] = '\0';
    }
}

int CQIFImporter::ProcessList(const char*& cursor, const ListKind& kind) {
    for (std::string_view start = PeekLine(cursor); !EndsSection(start); start = PeekLine(cursor)) {
        std::string name;
        bool ended = ReadRecordLines(cursor, [&](std::string_view field) {
            if (field[0] == 'N') name = Utf8Prefix(ValueOf(field), kind.nameChars);
        });
        if (!ended) {
            Log(kind.incompleteMessage);
            AddProblem(FKProblem::Kind::incompleteRecord, start.data(), localized(kind.incompleteText));
            return kind.incompleteResult;
        }
        if (!name.empty() && !m_checking) (m_ie.Accounts()->*kind.create)(name);
    }
    return 0;
}

CQIFImporter::AccountBlock CQIFImporter::ReadAccountBlock(const char* cursor) const {
    AccountBlock block;
    block.name = ImportAccountName(Path(), true);
    block.ended = ReadRecordLines(cursor, [&](std::string_view line) {
        int64_t amount = 0;
        if (line[0] == 'N')
            block.name = ImportAccountName(ValueOf(line), false);
        else if (line[0] == 'B' &&
                 ReadAmountText(ValueOf(line), m_ie.DecimalChar(), m_ie.ThousandsChar(), amount)) {
            block.balance = amount;
        }
    });
    return block;
}

void CQIFImporter::SaveActiveAccount() {
    if (m_ie.ActiveAccount() && !m_checking) m_ie.ActiveAccount()->Save();
}
