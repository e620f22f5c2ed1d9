#pragma once

#include "FKDAccount.h"
#include "FKFileFormats.h"

#include <string>

class CExporter;

// Writes transactions of one account to a QIF or CSV file; scheduled and memorised templates are left
// out.
class FKExporter {
public:
    FKExporter(std::string path, bool useCsv, FKDAccount::TransactionList transactions)
        : _path(std::move(path)), _useCsv(useCsv), _transactions(std::move(transactions)) {}

    // 0, or the system error number of the failed write; a failed export leaves the file unchanged.
    int exportTransactions(const FKFileFormats& formats);

private:
    int doExport(CExporter& exporter, const FKFileFormats& formats);

    std::string _path;
    bool _useCsv;
    FKDAccount::TransactionList _transactions;
};
