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
    // What failed, in file order: one problem for each record or step whose failure shaped the result.
    const std::vector<FKProblem>& Problems() const { return m_problems; }

    CImporterExporter& State() { return m_ie; }
    // The account name of the log messages and the name proposed for a new account (see
    // ImportAccountName).
    void SetAccountName(std::string_view name, bool pretty);
    const std::string& AccountName() const { return m_accountName; }

protected:
    static void InitTransImport(TRImport& record) { record.Clear(); }

    // The field processors take a field's text without its code letter; 0 unless stated.
    int ProcessPayee(std::string_view text, TRImport& record);
    int ProcessMemo(std::string_view text, TRImport& record);
    // -1 for an amount too large to hold.
    int ProcessAmount(std::string_view text, TRImport& record);
    // -1 when the text is no date; the record's date is then unchanged.
    int ProcessDate(std::string_view text, TRImport& record);
    int ProcessCategoryClass(std::string_view text, TRImport& record);
    // The split processors fill the split after the split amounts read so far; from the
    // (kMaxSplits + 1)th split on the text is ignored.
    int ProcessSplitsCategory(std::string_view text, TRImport& record);
    int ProcessSplitsMemo(std::string_view text, TRImport& record);
    int ProcessSplitsAmount(std::string_view text, TRImport& record);

    // The path of the file being imported; empty for bytes imported directly.
    const std::string& Path() const { return m_path; }
    // Problems are located in `text`, the data that the import walks: false, with the problem at its
    // line, when the text holds a NUL byte.
    bool BeginText(std::string_view text);
    // Records a problem at the line of the text that `at` points into; nullptr for the whole file.
    void AddProblem(FKProblem::Kind kind, const char* at, std::string text);

    CImporterExporter m_ie;

private:
    // Category and class from "category/class", "category" or "/class"; "[account]" names a
    // transfer account.
    void ReadCategoryClass(std::string_view text, CUID& category, CategoryNameText& categoryName,
                           CUID& transactionClass);
    void ReadTransfer(std::string_view text, CategoryNameText& categoryName);
    int LineAt(const char* at);

    std::string m_path;
    std::string m_accountName;
    std::vector<FKProblem> m_problems;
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
