#pragma once

#include "CExporter.h"

#include <string>

// Writes the transactions of one account as QIF: a "!Type:" header, then per transaction the lines
// D, T, C, N, P, M, L, the split lines S, E and $, and "^", each ended by CR.
class CQIFExporter : public CExporter {
public:
    int ProcessTransaction(const TRecord& record) override;
    // The header of an account type index: 2 Cash, 3 CCard, 4 Oth A, 5 Oth L, any other Bank.
    int WriteQIFHeader(int accountTypeIndex);

protected:
    int WriteFileHeader(int accountTypeIndex) override { return WriteQIFHeader(accountTypeIndex); }

private:
    void AppendAmountLine(std::string& text, char code, const CUID& type, int64_t amount) const;
    static void AppendTypeLine(std::string& text, const TRecord& record);
    void AppendSplitLines(std::string& text, const TRecord& record) const;

    std::string m_text;
};
