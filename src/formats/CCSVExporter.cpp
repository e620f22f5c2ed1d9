/*
 * Turns a transaction into CSV lines and hands them to the writer in a single call. The main line
 * carries its amount in the eighth field, the split lines after it in the seventh. CR ends a line,
 * so breaks inside a field are replaced before it is quoted.
 */
#include "CCSVExporter.h"

namespace {
// Indexed by the record's status, which must be 0 to 3; the importer knows the two words by this
// spelling.
const char* const kStatusFields[] = {"", "Cleared", "Reconciled", ""};

// A field in quotes, its quotes doubled; a line break inside it is written as a vertical tab, which
// the importer reads back as a line break.
std::string Quoted(const std::string& text) {
    std::string field = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the CR of a CR LF pair, so that the pair gives one vertical tab, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n')
            field += '\v';
        else
            field += text[i] == '"' ? "\"\"" : std::string(1, text[i]);
    }
    return field + "\"";
}
} // namespace

int CCSVExporter::ProcessTransaction(const TRecord& record) {
    std::string text = Line(MainFields(record));
    if (WritesSplits(record)) text += SplitLines(record);
    return m_ie.WriteString(text);
}

CCSVExporter::Fields CCSVExporter::MainFields(const TRecord& record) const {
    bool isVoid = record.Status() == TRecord::kVoid;
    Fields fields;
    fields[0] = m_ie.GetDateString(record.date);
    if (CImporterExporter::IsCheckType(record.type)) fields[1] = std::to_string(record.checkNumber);
    fields[2] = (isVoid ? "**Void**" : "") + std::string(record.payee);
    fields[3] = record.category == kSplitCategoryUID
                    ? "--SPLIT--"
                    : m_ie.GetCategoryClassName(record.category, record.transactionClass);
    fields[4] = record.memo;
    fields[5] = kStatusFields[record.Status()];
    // A void transaction is written with amount 0; the mark before its payee tells it apart.
    fields[7] = AmountField(record.type, isVoid ? 0 : record.amount);
    return fields;
}

std::string CCSVExporter::SplitLines(const TRecord& record) const {
    std::string text;
    // Shared by all splits: each pass overwrites the same three fields, and the others stay empty.
    Fields fields;
    for (const SplitItem& split : record.splits) {
        if (split.amount == 0) continue;
        fields[3] = m_ie.GetCategoryClassName(split.category, split.splitClass);
        fields[4] = split.memo;
        fields[6] = AmountField(record.type, split.amount);
        text += Line(fields);
    }
    // The importer reads split lines until they cover the amount, so 100 with splits of 60 and 30
    // needs a last line of 10.
    int64_t rest = UnsplitAmount(record);
    if (rest != 0) text += Line(Fields{"", "", "", "", "", "", AmountField(record.type, rest), ""});
    return text;
}

std::string CCSVExporter::AmountField(const CUID& type, int64_t amount) const {
    return m_ie.GetNumberString(CImporterExporter::GetRealValue(type, amount));
}

std::string CCSVExporter::Line(const Fields& fields) {
    std::string line;
    for (const std::string& field : fields)
        line += Quoted(field) + ",";
    // Replaces the comma after the last field, which would otherwise announce a ninth.
    line.back() = '\r';
    return line;
}
