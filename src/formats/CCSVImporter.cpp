#include "CCSVImporter.h"

#include "DateText.h"
#include "FormatsLog.h"
#include "Localized.h"
#include "NumberFormatGuess.h"
#include "Windows1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <utility>

namespace {
const char* const kSplitMarker = "--SPLIT--";
// Every line of the format, main or split line, has this many fields.
constexpr int kFieldCount = 8;

const std::pair<const char*, CUID> kTypeNames[] = {
    {"W/D", kTransTypeWithdrawalUID}, {"Dep", kTransTypeDepositUID}, {"Chrg", kTransTypeChargeUID},
    {"Pymt", kTransTypePaymentUID},   {"ATM", kTransTypeATMUID},     {"EFT", kTransTypeEFTUID},
};

bool IsFieldSpace(char c) {
    return c != '\0' && std::strchr(" \t\r\n\v\f", c) != nullptr;
}

void SkipWhiteSp(const char*& cursor) {
    while (IsFieldSpace(*cursor))
        ++cursor;
}

void SkipPastComma(const char*& cursor) {
    while (*cursor != '\0' && *cursor != ',')
        ++cursor;
}

// A quoted field: up to the quote that is not doubled; a doubled quote stands for one.
std::string ReadQuoted(const char*& cursor) {
    std::string field;
    for (++cursor; *cursor != '\0'; ++cursor) {
        if (*cursor == '"' && *++cursor != '"') break;
        field += *cursor;
    }
    return field;
}

// An unquoted field ends at a comma; a quote inside it ends its text.
std::string ReadUnquoted(const char*& cursor) {
    const char* start = cursor;
    while (*cursor != '\0' && *cursor != ',' && *cursor != '"')
        ++cursor;
    return std::string(start, cursor);
}
} // namespace

int CCSVImporter::ProcessBytes(std::string_view bytes) {
    if (!m_ie.Accounts() || !m_ie.ActiveAccount()) {
        LogCheckFailed(m_ie.Accounts() ? "m_pActiveAccount != NULL" : "m_pAccounts != NULL", __FILE__,
                       __LINE__);
        return -1;
    }
    std::string text = Windows1252::toUtf8(bytes);
    if (!BeginText(text)) return -1;
    // Every line is read before anything is imported: a file with a line that cannot be read leaves
    // the account as it was.
    return ProcessLines(text, true) == 0 ? ProcessLines(text, false) : -1;
}

int CCSVImporter::ProcessLines(const std::string& text, bool checking) {
    m_checking = checking;
    std::string line;
    for (const char* cursor = NextLine(text.c_str(), line); !line.empty(); cursor = NextLine(cursor, line)) {
        if (ProcessTransaction(cursor, line) != 0) return -1;
    }
    return 0;
}

const char* CCSVImporter::NextLine(const char* cursor, std::string& line) {
    std::string_view view;
    cursor = CImporterExporter::GetNextLine(cursor, view);
    m_lineStart = view.data();
    line.assign(view);
    return cursor;
}

int CCSVImporter::Fail(const char* english, std::string_view value) {
    AddProblem(FKProblem::Kind::unreadableValue, m_lineStart,
               fmt::format(fmt::runtime(localized(english)), value));
    return -1;
}

int CCSVImporter::ProcessTransaction(const char*& cursor, const std::string& line) {
    TRImport record;
    bool split = false;
    if (ProcessMainLine(line, record, split) != 0) return -1;
    bool negated = ApplySignRules(record);
    if (split && ProcessSplits(cursor, record, negated) != 0) return -1;
    if (!m_checking) m_ie.Accounts()->ImportTransaction(*m_ie.ActiveAccount(), record);
    return 0;
}

// A line of another count of fields is no line of this format: a CSV file of another program.
int CCSVImporter::CheckShape(const std::string& line) {
    int count = CountFields(line);
    if (count == kFieldCount) return 0;
    const char* text = count == 1 ? "The line has one field, not the {1} of an import (date, number, payee, "
                                    "category, memo, status, an empty field and the amount): this is a CSV "
                                    "file of another shape."
                                  : "The line has {0} fields, not the {1} of an import (date, number, payee, "
                                    "category, memo, status, an empty field and the amount): this is a CSV "
                                    "file of another shape.";
    AddProblem(FKProblem::Kind::unreadableFile, m_lineStart,
               fmt::format(fmt::runtime(localized(text)), count, kFieldCount));
    return -1;
}

int CCSVImporter::CountFields(const std::string& line) {
    int count = 1;
    for (const char* cursor = line.c_str();; ++count) {
        const char* start = cursor;
        GetNextField(cursor);
        // A field that a comma ends has another after it, if only an empty one at the end.
        if (cursor == start || cursor[-1] != ',') return count;
    }
}

int CCSVImporter::ProcessMainLine(const std::string& line, TRImport& record, bool& split) {
    if (CheckShape(line) != 0) return -1;
    const char* cursor = line.c_str();
    std::string date = GetNextField(cursor);
    if (ProcessDate(date, record) != 0) return Fail(kUnreadableDate, date);
    std::string type = GetNextField(cursor);
    if (ProcessType(type, record) != 0) return Fail("The check number \"{}\" cannot be read.", type);
    ProcessPayee(GetNextField(cursor), record);
    std::string category = GetNextField(cursor);
    split = category == kSplitMarker;
    if (split)
        record.category = kSplitCategoryUID;
    else
        ProcessCategoryClass(category, record);
    ProcessMemo(GetNextField(cursor), record);
    std::string status = GetNextField(cursor);
    if (ProcessStatus(status, record) != 0)
        return Fail("The status \"{}\" is none of \"Cleared\", \"Reconciled\" and empty.", status);
    GetNextField(cursor);
    return ProcessAmountField(GetNextField(cursor),
                              [&](const std::string& amount) { return ProcessAmount(amount, record); });
}

// Field 8 of a main line, field 7 of a split line.
template <class Process> int CCSVImporter::ProcessAmountField(const std::string& amount, Process&& process) {
    if (amount.empty()) return Fail("The amount is missing.", "");
    if (process(amount) == 0) return 0;
    return Fail(StartsWithNumber(amount) ? "The amount \"{}\" cannot be read."
                                         : "The amount \"{}\" is not a number.",
                amount);
}

// Split lines follow until they cover the amount; a line with a date, the end of the data or more
// splits than a record holds come first only in a file whose splits do not add up.
int CCSVImporter::ProcessSplits(const char*& cursor, TRImport& record, bool negated) {
    int64_t uncovered = record.amount;
    const char* mainLine = m_lineStart;
    std::string line;
    while (uncovered != 0) {
        const char* next = NextLine(cursor, line);
        if (line.empty() || record.splitCount == kMaxSplits || HasDate(line)) {
            m_lineStart = mainLine;
            return Fail("The split lines do not add up to the amount of the transaction.", "");
        }
        cursor = next;
        if (ProcessSplitLine(line, record, negated) != 0) return -1;
        uncovered -= record.splits[record.splitCount - 1].amount;
    }
    return 0;
}

int CCSVImporter::ProcessSplitLine(const std::string& line, TRImport& record, bool negated) {
    if (CheckShape(line) != 0) return -1;
    const char* cursor = line.c_str();
    for (int i = 0; i < 3; ++i)
        GetNextField(cursor);
    std::string category = GetNextField(cursor);
    ProcessSplitsCategory(category, record);
    ProcessSplitsMemo(GetNextField(cursor), record);
    GetNextField(cursor);
    int result = ProcessAmountField(
        GetNextField(cursor), [&](const std::string& amount) { return ProcessSplitsAmount(amount, record); });
    if (result != 0) return result;
    // Split amounts take the transaction's sense.
    if (negated) record.splits[record.splitCount - 1].amount *= -1;
    return 0;
}

bool CCSVImporter::HasDate(const std::string& line) {
    const char* cursor = line.c_str();
    uint32_t date = 0;
    return ReadDateText(GetNextField(cursor), m_ie.DateFormat(), date);
}

int CCSVImporter::ProcessType(std::string_view text, TRImport& record) {
    if (CImporterExporter::IsNumeric(text)) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), record.checkNumber);
        record.type = kTransTypeCheckUID;
        return error == std::errc() ? 0 : -1;
    }
    for (const auto& [name, type] : kTypeNames) {
        if (text == name) record.type = type;
    }
    return 0;
}

int CCSVImporter::ProcessStatus(std::string_view text, TRImport& record) {
    if (text.empty())
        record.status = 0;
    else if (text == "Cleared")
        record.status = 1;
    else if (text == "Reconciled")
        record.status = 2;
    else
        return -1;
    return 0;
}

bool CCSVImporter::ApplySignRules(TRImport& record) {
    bool negated = record.amount < 0;
    if (negated) {
        record.amount = -record.amount;
        if (!CImporterExporter::IsDebitType(record.type)) record.type = kTransTypeWithdrawalUID;
    } else if (record.type == kTransTypeUnknownUID || CImporterExporter::IsDebitType(record.type)) {
        record.type = kTransTypeDepositUID;
    }
    return negated;
}

std::string CCSVImporter::GetNextField(const char*& cursor) {
    SkipWhiteSp(cursor);
    std::string field = *cursor == '"' ? ReadQuoted(cursor) : ReadUnquoted(cursor);
    SkipPastComma(cursor);
    if (*cursor == ',') ++cursor;
    // A vertical tab stands for a line break inside a field.
    std::replace(field.begin(), field.end(), '\v', '\r');
    return field;
}
