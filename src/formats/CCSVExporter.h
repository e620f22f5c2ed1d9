#pragma once

#include "CExporter.h"

#include <array>
#include <string>

// Writes the transactions of one account as CSV: eight quoted fields a line, ended by CR, and no
// header line. A transaction with splits is followed by one line per split, and one more for the
// part of the amount that its splits leave uncovered.
class CCSVExporter : public CExporter {
public:
    int ProcessTransaction(const TRecord& record) override;

private:
    using Fields = std::array<std::string, 8>;

    Fields MainFields(const TRecord& record) const;
    std::string SplitLines(const TRecord& record) const;
    std::string AmountField(const CUID& type, int64_t amount) const;
    static std::string Line(const Fields& fields);
};
