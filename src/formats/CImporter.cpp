#include "CImporter.h"

#include "AmountText.h"
#include "DateText.h"
#include "FormatText.h"

namespace {
// A category before a "/" is used only when it is 1 to this many characters long.
constexpr size_t kMaxCategoryPartChars = 64;
} // namespace

int CImporter::ProcessFile(const std::string& path) {
    std::string bytes;
    if (!CImporterExporter::ReadFile(path, bytes)) return -1;
    if (bytes.empty()) return 0;
    m_path = path;
    SetAccountName(path, true);
    return ProcessBytes(bytes);
}

void CImporter::SetAccountName(std::string_view name, bool pretty) {
    std::string text = pretty ? GetPrettyName(name) : std::string(name);
    m_accountName = Utf8Prefix(text, kAccountNameChars);
}

int CImporter::ProcessPayee(std::string_view text, TRImport& record) {
    CopyText(record.payee, text, kPayeeChars);
    return 0;
}

int CImporter::ProcessMemo(std::string_view text, TRImport& record) {
    CopyText(record.memo, text, kMemoChars);
    return 0;
}

int CImporter::ProcessAmount(std::string_view text, TRImport& record) {
    return ReadAmountText(text, m_ie.DecimalChar(), m_ie.ThousandsChar(), record.amount) ? 0 : -1;
}

int CImporter::ProcessDate(std::string_view text, TRImport& record) {
    return ReadDateText(text, m_ie.DateFormat(), record.date) ? 0 : -1;
}

int CImporter::ProcessCategoryClass(std::string_view text, TRImport& record) {
    ReadCategoryClass(text, record.category, record.categoryName, record.transactionClass);
    return 0;
}

int CImporter::ProcessSplitsCategory(std::string_view text, TRImport& record) {
    if (record.splitCount < kMaxSplits) {
        SplitItem& split = record.splits[record.splitCount];
        ReadCategoryClass(text, split.category, record.splitCategoryNames[record.splitCount],
                          split.splitClass);
    }
    return 0;
}

int CImporter::ProcessSplitsMemo(std::string_view text, TRImport& record) {
    if (record.splitCount < kMaxSplits) CopyText(record.splits[record.splitCount].memo, text, kMemoChars);
    return 0;
}

int CImporter::ProcessSplitsAmount(std::string_view text, TRImport& record) {
    if (record.splitCount >= kMaxSplits) return 0;
    if (!ReadAmountText(text, m_ie.DecimalChar(), m_ie.ThousandsChar(),
                        record.splits[record.splitCount].amount)) {
        return -1;
    }
    ++record.splitCount;
    return 0;
}

void CImporter::ReadCategoryClass(std::string_view text, CUID& category, CategoryNameText& categoryName,
                                  CUID& transactionClass) {
    CAccounts& accounts = *m_ie.Accounts();
    size_t slash = text.find('/');
    std::string_view categoryPart = text.substr(0, slash);
    if (slash != std::string_view::npos) {
        if (HasMoreChars(categoryPart, kMaxCategoryPartChars)) categoryPart = {};
        std::string_view classPart = text.substr(slash + 1);
        transactionClass = classPart.empty() ? CUID{} : accounts.GetOrCreateClassID(classPart);
    }
    if (categoryPart.empty()) return;
    if (categoryPart.front() == '[')
        ReadTransfer(categoryPart, categoryName);
    else
        category = accounts.GetOrCreateCategoryID(categoryPart);
}

void CImporter::ReadTransfer(std::string_view text, CategoryNameText& categoryName) {
    if (text.size() < 3 || text.back() != ']') return;
    if (HasMoreChars(text, kCategoryNameChars)) return;
    if (!m_ie.Accounts()->FindOrCreateTransferAccount(std::string(text.substr(1, text.size() - 2)))) return;
    CopyText(categoryName, text, kCategoryNameChars);
}

std::string GetPrettyName(std::string_view path) {
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    return std::string(name.substr(0, name.find_last_of('.')));
}
