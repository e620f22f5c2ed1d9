#pragma once

#include "CImporter.h"

#include <string>

// Imports a CSV file of eight fields a line into the active account: date, type or check number,
// payee, category, memo, status, (unused), amount. A main line whose category is "--SPLIT--" is
// followed by one line per split: category, memo and amount in fields 4, 5 and 7. A file
// with a line that cannot be read imports nothing: -1 and the problem of its first such line.
class CCSVImporter : public CImporter {
public:
    int ProcessBytes(std::string_view bytes) override;

private:
    // The next line, whose start is kept for its problems.
    const char* NextLine(const char* cursor, std::string& line);
    // Records the problem of the current line, the text quoting `value`: -1.
    int Fail(const char* english, std::string_view value);
    template <class Process> int ProcessAmountField(const std::string& amount, Process&& process);
    // Each line in turn; `checking` only reads them, touching neither categories nor accounts.
    int ProcessLines(const std::string& text, bool checking);
    int ProcessTransaction(const char*& cursor, const std::string& line);
    // -1, with the problem, for a line that has not the format's eight fields.
    int CheckShape(const std::string& line);
    static int CountFields(const std::string& line);
    int ProcessMainLine(const std::string& line, TRImport& record, bool& split);
    int ProcessSplits(const char*& cursor, TRImport& record, bool negated);
    int ProcessSplitLine(const std::string& line, TRImport& record, bool negated);
    bool HasDate(const std::string& line);
    static int ProcessType(std::string_view text, TRImport& record);
    static int ProcessStatus(std::string_view text, TRImport& record);
    // Makes the amount its magnitude and sets the type by its sign; true when it was negated.
    static bool ApplySignRules(TRImport& record);
    // The next field of the line at `cursor`, moving the cursor past it and its comma.
    static std::string GetNextField(const char*& cursor);

    const char* m_lineStart = nullptr;
};
