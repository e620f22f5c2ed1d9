/*
 * Builds each transaction as one block of CR-ended QIF lines and passes it to the shared m_ie,
 * which supplies the date, number and category texts and collects the output. The type header must
 * come before the first transaction, as it tells a reader what the records after it are.
 * WriteString's result goes straight back to the caller.
 */
#include "CQIFExporter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {
// Indexed by Status(): an entry is a whole C line with its CR, or adds nothing.
const char* const kStatusLines[] = {"", "C*\r", "CX\r", ""};

// Appends a line of `code` and `value`; a line break inside the value would start a new line, so it
// becomes a blank.
void AppendLine(std::string& text, char code, std::string_view value) {
    text += code;
    size_t start = text.size();
    text += value;
    // Starts at the new value, so the CRs that end earlier lines stay.
    std::replace_if(
        text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
        [](char c) { return c == '\r' || c == '\n'; }, ' ');
    text += '\r';
}
} // namespace

int CQIFExporter::WriteQIFHeader(int accountTypeIndex) {
    switch (accountTypeIndex) {
    case 2:
        return m_ie.WriteString("!Type:Cash\r");
    case 3:
        return m_ie.WriteString("!Type:CCard\r");
    case 4:
        return m_ie.WriteString("!Type:Oth A\r");
    case 5:
        return m_ie.WriteString("!Type:Oth L\r");
    default:
        return m_ie.WriteString("!Type:Bank\r");
    }
}

// Every transaction's lines go into one buffer, which keeps its room from one transaction to the next.
int CQIFExporter::ProcessTransaction(const TRecord& record) {
    bool isVoid = record.Status() == TRecord::kVoid;
    std::string& text = m_text;
    text.clear();
    AppendLine(text, 'D', m_ie.GetDateString(record.date));
    AppendAmountLine(text, 'T', record.type, isVoid ? 0 : record.amount);
    text += kStatusLines[record.Status()];
    AppendTypeLine(text, record);
    // The view may point into the temporary string, which lives until the call returns.
    AppendLine(text, 'P', isVoid ? "**Void**" + std::string(record.payee) : std::string_view(record.payee));
    if (record.memo[0] != '\0') AppendLine(text, 'M', record.memo);
    AppendLine(text, 'L', m_ie.GetCategoryClassName(record.category, record.transactionClass));
    if (WritesSplits(record)) AppendSplitLines(text, record);
    text += "^\r";
    return m_ie.WriteString(text);
}

// Debit types are written negated: a stored 1250 goes out as -1250 hundredths.
void CQIFExporter::AppendAmountLine(std::string& text, char code, const CUID& type, int64_t amount) const {
    AppendLine(text, code, m_ie.GetNumberString(CImporterExporter::GetRealValue(type, amount)));
}

// The check bit is tested first, so a check gets its number even though it may be a debit too.
// Other debit types get no N line.
void CQIFExporter::AppendTypeLine(std::string& text, const TRecord& record) {
    if (CImporterExporter::IsCheckType(record.type))
        AppendLine(text, 'N', std::to_string(record.checkNumber));
    else if (!CImporterExporter::IsDebitType(record.type))
        text += "NDEP\r";
    else if (record.type == kTransTypeATMUID)
        text += "NATM\r";
    else if (record.type == kTransTypeEFTUID)
        text += "NEFT\r";
}

void CQIFExporter::AppendSplitLines(std::string& text, const TRecord& record) const {
    for (const SplitItem& split : record.splits) {
        if (split.amount == 0) continue;
        AppendLine(text, 'S', m_ie.GetCategoryClassName(split.category, split.splitClass));
        AppendLine(text, 'E', split.memo);
        AppendAmountLine(text, '$', record.type, split.amount);
    }
    int64_t rest = UnsplitAmount(record);
    if (rest == 0) return;
    // The remainder goes last, as a split with an empty category and no memo.
    text += "S\r";
    AppendAmountLine(text, '$', record.type, rest);
}
