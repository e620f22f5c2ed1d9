#include "CQIFExporter.h"

#include <algorithm>

namespace {
const char* const kStatusLines[] = {"", "C*\r", "CX\r", ""};

// A line of `code` and `text`; a line break inside the text would start a new line, so it becomes a
// blank.
std::string Line(char code, std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return code + text + '\r';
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

int CQIFExporter::ProcessTransaction(const TRecord& record) {
    bool isVoid = record.Status() == TRecord::kVoid;
    std::string text = DateLine(record.date);
    text += AmountLine('T', record.type, isVoid ? 0 : record.amount);
    text += kStatusLines[record.Status()];
    text += TypeLine(record);
    text += Line('P', (isVoid ? "**Void**" : "") + std::string(record.payee));
    if (record.memo[0] != '\0') text += Line('M', record.memo);
    text += Line('L', m_ie.GetCategoryClassName(record.category, record.transactionClass));
    if (WritesSplits(record)) text += SplitLines(record);
    text += "^\r";
    return m_ie.WriteString(text);
}

std::string CQIFExporter::DateLine(uint32_t date) const {
    return Line('D', m_ie.GetDateString(date));
}

std::string CQIFExporter::AmountLine(char code, const CUID& type, int64_t amount) const {
    return Line(code, m_ie.GetNumberString(CImporterExporter::GetRealValue(type, amount)));
}

std::string CQIFExporter::TypeLine(const TRecord& record) {
    if (CImporterExporter::IsCheckType(record.type)) return Line('N', std::to_string(record.checkNumber));
    if (!CImporterExporter::IsDebitType(record.type)) return "NDEP\r";
    if (record.type == kTransTypeATMUID) return "NATM\r";
    if (record.type == kTransTypeEFTUID) return "NEFT\r";
    return "";
}

std::string CQIFExporter::SplitLines(const TRecord& record) const {
    std::string text;
    for (const SplitItem& split : record.splits) {
        if (split.amount == 0) continue;
        text += Line('S', m_ie.GetCategoryClassName(split.category, split.splitClass));
        text += Line('E', split.memo);
        text += AmountLine('$', record.type, split.amount);
    }
    int64_t rest = UnsplitAmount(record);
    if (rest != 0) text += "S\r" + AmountLine('$', record.type, rest);
    return text;
}
