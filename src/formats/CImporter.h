#pragma once

#include "CImporterExporter.h"
#include "FKProblem.h"
#include "TRImport.h"

#include <string>
#include <string_view>
#include <vector>

// The base of the file importers: reads a file, turns its text fields into import records and hands
// each record to the account list. Results: 0 success, -1 error, and a format's own codes; what failed
// is also kept as problems.
class CImporter {
public:
    // A date that does not read in the user's order: where that order is set is part of the problem.
    static constexpr const char* kUnreadableDate =
        "The date \"{}\" cannot be read. Dates are read in the order set in Preferences \u25B8 Date format.";

    virtual ~CImporter() = default;

    // Imports the file: 0 for an empty one, -1 (logged) for one that cannot be read.
    virtual int ProcessFile(const std::string& path);
    // Imports a file's bytes (Windows-1252).
    virtual int ProcessBytes(std::string_view bytes) = 0;
    // Names the run after the file whose bytes are imported next.
    void SetFile(const std::string& path);
    // Reads the file whose bytes are imported next, and names the run after it: false, with the
    // problem, when it cannot be read, is larger than kMaxImportFileBytes or holds a NUL byte.
    bool ReadImportFile(const std::string& path, std::string& bytes);
    // What failed, in file order: one problem for each record or step whose failure shaped the result,
    // or that was skipped.
    const std::vector<FKProblem>& Problems() const { return m_problems; }
    // The records that could not be read and were left out of a successful import.
    int Skipped() const { return m_skipped; }
    // The entries left out because the account held them before the import.
    virtual int AlreadyThere() const { return 0; }

    CImporterExporter& State() { return m_ie; }
    // The account name of the log messages and the name proposed for a new account (see
    // ImportAccountName).
    void SetAccountName(std::string_view name, bool pretty);
    const std::string& AccountName() const { return m_accountName; }

protected:
    void InitTransImport(TRImport& record);

    // The field processors take a field's text without its code letter; 0 unless stated.
    int ProcessPayee(std::string_view text, TRImport& record);
    int ProcessMemo(std::string_view text, TRImport& record);
    // Blanks before the amount are skipped; -1 for a text that is no number or an amount too large to
    // hold, and the empty text reads as 0.
    int ProcessAmount(std::string_view text, TRImport& record);
    // -1 when the text is no date; the record's date is then unchanged.
    int ProcessDate(std::string_view text, TRImport& record);
    int ProcessCategoryClass(std::string_view text, TRImport& record);
    // The split processors fill the split after the split amounts read so far. Splits beyond the last
    // one a record holds are joined into it: their amounts are added to it, and it loses its category
    // when theirs differ (see JoinedSplits).
    int ProcessSplitsCategory(std::string_view text, TRImport& record);
    int ProcessSplitsMemo(std::string_view text, TRImport& record);
    int ProcessSplitsAmount(std::string_view text, TRImport& record);

    // The splits of the current record that were joined into its last one.
    int JoinedSplits() const { return m_joinedSplits; }

    // The path of the file being imported; empty for bytes imported directly.
    const std::string& Path() const { return m_path; }
    // Problems are located in `text`, the data that the import walks: false, with the problem at its
    // line, when the text holds a NUL byte.
    bool BeginText(std::string_view text);
    // Records a problem at the line of the text that `at` points into; nullptr for the whole file.
    void AddProblem(FKProblem::Kind kind, const char* at, std::string text);
    void AddProblem(FKProblem::Kind kind, int line, std::string text) {
        m_problems.push_back({kind, m_path, line, std::move(text)});
    }
    void ClearProblems() { m_problems.clear(); }

    CImporterExporter m_ie;
    // A checking run reads the file without creating anything: no transaction, account, category or
    // class.
    bool m_checking = false;
    int m_skipped = 0;

private:
    // Category and class from "category/class", "category" or "/class"; "[account]" names a
    // transfer account.
    void ReadCategoryClass(std::string_view text, CUID& category, CategoryNameText& categoryName,
                           CUID& transactionClass);
    void ReadTransfer(std::string_view text, CategoryNameText& categoryName);
    bool ReadFieldAmount(std::string_view text, int64_t& amount) const;
    void JoinSplit(int64_t amount, TRImport& record);
    int LineAt(const char* at);

    std::string m_path;
    std::string m_accountName;
    std::vector<FKProblem> m_problems;
    int m_joinedSplits = 0;
    std::string m_lastSplitCategory;   // the category text of the record's last split slot
    std::string m_joinedSplitCategory; // that of the split being joined into it
    // Lines are counted up to the last problem only, and from there on for the next.
    const char* m_text = nullptr;
    const char* m_counted = nullptr;
    int m_linesCounted = 0;
};

// The file name of `path` without its extension.
std::string GetPrettyName(std::string_view path);
// An account name of an import: at most kAccountNameChars characters of `name`, or with `pretty` of
// the file name without its extension.
std::string ImportAccountName(std::string_view name, bool pretty);
// The account name inside a bracketed transfer category, without blanks at its ends; empty for a text
// that is no such category.
std::string TransferAccountName(std::string_view category);
