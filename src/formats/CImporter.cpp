/*
 * Reads a file into memory and supplies the steps that turn its text fields into an import record.
 * InitTransImport must come before the fields of each record. For a split, the category and memo
 * must come before the amount, because the amount closes the split and moves on to the next slot.
 * Problems get their line number from pointers into the text, so the buffer given to BeginText
 * must stay in place as long as problems are added by position.
 */
#include "CImporter.h"

#include "AmountText.h"
#include "DateText.h"
#include "FormatText.h"
#include "FormatsLog.h"
#include "Localized.h"
#include "NumberFormatGuess.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cerrno>

namespace {
// A category before a "/" is used only when it is 1 to this many characters long.
constexpr size_t kMaxCategoryPartChars = 64;
} // namespace

int CImporter::ProcessFile(const std::string& path) {
    std::string bytes;
    if (!ReadImportFile(path, bytes)) return -1;
    return bytes.empty() ? 0 : ProcessBytes(bytes);
}

void CImporter::SetFile(const std::string& path) {
    m_path = path;
    SetAccountName(path, true);
}

bool CImporter::ReadImportFile(const std::string& path, std::string& bytes) {
    // Done before the read, so that a problem in opening the file already carries its path.
    SetFile(path);
    int error = CImporterExporter::ReadFile(path, bytes);
    if (error == 0) return BeginText(bytes);
    FKLogError2("Error opening import file \"%s.\"", path);
    AddProblem(FKProblem::Kind::unreadableFile, nullptr,
               localized(error == EFBIG ? "The file is larger than 256 MiB, more than an import takes."
                                        : "The file could not be read."));
    return false;
}

// The walk through the lines takes the first NUL for the end of the data: a file holding one would
// import only the records before it.
bool CImporter::BeginText(std::string_view text) {
    m_text = m_counted = text.data();
    m_linesCounted = 0;
    size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return true;
    AddProblem(FKProblem::Kind::unreadableValue, text.data() + nul,
               localized("The file holds a NUL byte, which no text file does."));
    return false;
}

void CImporter::AddProblem(FKProblem::Kind kind, const char* at, std::string text) {
    AddProblem(kind, at ? LineAt(at) : 0, std::move(text));
}

// CR LF, CR alone and LF alone each end a line, as an editor shows the file.
int CImporter::LineAt(const char* at) {
    // The count only runs forwards: a position before the last one counted starts again at the top
    // of the text.
    if (at < m_counted) {
        m_counted = m_text;
        m_linesCounted = 0;
    }
    for (; m_counted < at; ++m_counted) {
        if (*m_counted == '\n' || (*m_counted == '\r' && m_counted[1] != '\n')) ++m_linesCounted;
    }
    return m_linesCounted + 1;
}

void CImporter::SetAccountName(std::string_view name, bool pretty) {
    m_accountName = ImportAccountName(Utf8Text::cleaned(name), pretty);
}

int CImporter::ProcessPayee(std::string_view text, TRImport& record) {
    CopyText(record.payee, Utf8Text::cleaned(text), kPayeeChars);
    return 0;
}

int CImporter::ProcessMemo(std::string_view text, TRImport& record) {
    CopyText(record.memo, Utf8Text::cleaned(text, Utf8Text::Kind::memo), kMemoChars);
    return 0;
}

void CImporter::InitTransImport(TRImport& record) {
    record.Clear();
    // The joining state belongs to a single record; left over, it would count splits joined in an
    // earlier one.
    m_joinedSplits = 0;
    m_lastSplitCategory.clear();
}

int CImporter::ProcessAmount(std::string_view text, TRImport& record) {
    return ReadFieldAmount(text, record.amount) ? 0 : -1;
}

bool CImporter::ReadFieldAmount(std::string_view text, int64_t& amount) const {
    // For a text of blanks only the search gives npos, which min turns into the text's length: the
    // text becomes empty instead of the removal running past its end.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!text.empty() && !StartsWithNumber(text)) return false;
    return ReadAmountText(text, m_ie.DecimalChar(), m_ie.ThousandsChar(), amount);
}

int CImporter::ProcessDate(std::string_view text, TRImport& record) {
    return ReadDateText(text, m_ie.DateFormat(), record.date) ? 0 : -1;
}

int CImporter::ProcessCategoryClass(std::string_view text, TRImport& record) {
    ReadCategoryClass(text, record.category, record.categoryName, record.transactionClass);
    return 0;
}

int CImporter::ProcessSplitsCategory(std::string_view text, TRImport& record) {
    // With the record full, the category text waits until the split's amount arrives and JoinSplit
    // compares it.
    if (record.splitCount == kMaxSplits) {
        m_joinedSplitCategory = text;
        return 0;
    }
    // Kept as the file wrote it, class included, because joined splits are compared by text and
    // not by UID.
    if (record.splitCount == kMaxSplits - 1) m_lastSplitCategory = text;
    SplitItem& split = record.splits[record.splitCount];
    ReadCategoryClass(text, split.category, record.splitCategoryNames[record.splitCount], split.splitClass);
    return 0;
}

int CImporter::ProcessSplitsMemo(std::string_view text, TRImport& record) {
    // The memo of a split that will be joined is dropped; the last slot keeps its own.
    if (record.splitCount < kMaxSplits)
        CopyText(record.splits[record.splitCount].memo, Utf8Text::cleaned(text, Utf8Text::Kind::memo),
                 kMemoChars);
    return 0;
}

int CImporter::ProcessSplitsAmount(std::string_view text, TRImport& record) {
    if (record.splitCount == kMaxSplits) {
        int64_t amount = 0;
        if (!ReadFieldAmount(text, amount)) return -1;
        JoinSplit(amount, record);
        return 0;
    }
    // A failed amount leaves the count as it was, so the slot does not become one of the record's
    // splits.
    if (!ReadFieldAmount(text, record.splits[record.splitCount].amount)) return -1;
    ++record.splitCount;
    return 0;
}

// The record keeps its total and its splits still add up to it.
void CImporter::JoinSplit(int64_t amount, TRImport& record) {
    SplitItem& last = record.splits[kMaxSplits - 1];
    last.amount += amount;
    // With 500 for "Food" in the last slot, a joined 200 for "Food" gives 700 and keeps the
    // category; a further 100 for "Rent" gives 800 and clears it, since one category no longer
    // fits the sum.
    if (m_joinedSplitCategory != m_lastSplitCategory) {
        last.category = CUID{};
        record.splitCategoryNames[kMaxSplits - 1][0] = '\0';
        m_lastSplitCategory.clear();
    }
    m_joinedSplitCategory.clear();
    ++m_joinedSplits;
}

void CImporter::ReadCategoryClass(std::string_view fileText, CUID& category, CategoryNameText& categoryName,
                                  CUID& transactionClass) {
    // Must outlive the views below, which point into it.
    std::string cleaned = Utf8Text::cleaned(fileText);
    std::string_view text = cleaned;
    CAccounts& accounts = *m_ie.Accounts();
    size_t slash = text.find('/');
    std::string_view categoryPart = text.substr(0, slash);
    // "Food/Home" gives a category and a class, "/Home" the class alone. The length limit applies
    // only to a category before a slash: one that is too long is dropped, while its class is still
    // used.
    if (slash != std::string_view::npos) {
        if (HasMoreChars(categoryPart, kMaxCategoryPartChars)) categoryPart = {};
        std::string_view classPart = text.substr(slash + 1);
        transactionClass = classPart.empty() ? CUID{} : accounts.GetOrCreateClassID(classPart);
    }
    if (categoryPart.empty() || m_checking) return;
    if (categoryPart.front() == '[')
        ReadTransfer(categoryPart, categoryName);
    else
        category = accounts.GetOrCreateCategoryID(categoryPart);
}

// "[Savings ]" names the account Savings.
void CImporter::ReadTransfer(std::string_view text, CategoryNameText& categoryName) {
    std::string name = TransferAccountName(text);
    // The length is measured with the brackets, since the name is stored with them.
    if (name.empty() || HasMoreChars(text, kCategoryNameChars)) return;
    if (!m_ie.Accounts()->FindOrCreateTransferAccount(name)) return;
    CopyText(categoryName, "[" + name + "]", kCategoryNameChars);
}

std::string TransferAccountName(std::string_view category) {
    if (category.size() < 3 || category.front() != '[' || category.back() != ']') return "";
    std::string_view name = category.substr(1, category.size() - 2);
    size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    // For "[ Savings ]" the inner text has its first letter at 1 and its last at 7, so 7
    // characters are kept.
    return std::string(name.substr(first, name.find_last_not_of(" \t") - first + 1));
}

std::string GetPrettyName(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the name starts at the beginning; without a dot,
    // npos keeps it to its end. "May.2.csv" gives "May.2".
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    return std::string(name.substr(0, name.find_last_of('.')));
}

std::string ImportAccountName(std::string_view name, bool pretty) {
    // The temporary name lives until the end of the full expression, so the prefix is copied out
    // before its characters are gone.
    return std::string(Utf8Prefix(pretty ? GetPrettyName(name) : std::string(name), kAccountNameChars));
}
