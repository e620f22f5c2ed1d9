#pragma once

#include "FKDAccount.h"
#include "FKFileFormats.h"
#include "PVDateRange.h"

#include <optional>
#include <string>

class CExporter;

// Writes transactions of one account to a QIF or CSV file; scheduled and memorised templates are left
// out.
class FKExporter {
public:
    // The transactions of the list, from their records.
    FKExporter(std::string path, bool useCsv, FKDAccount::TransactionList transactions)
        : _path(std::move(path)), _useCsv(useCsv), _transactions(std::move(transactions)) {}
    // The saved account's transactions, or those of the range, read from its rows without their records
    // (see FKAccountRowSource): the same bytes as the list of them, at the cost of a read of the rows.
    FKExporter(std::string path, bool useCsv, FKDAccount::Pointer account, std::optional<PVDateRange> range)
        : _path(std::move(path)), _useCsv(useCsv), _account(std::move(account)), _range(range) {}

    // 0; -1 for a transaction whose amount the file's record cannot hold (failure() says which); or
    // the system error number of the failed write. A failed export leaves the file unchanged.
    int exportTransactions(const FKFileFormats& formats);
    // Why the last export failed, when it was not a write.
    const std::optional<std::string>& failure() const { return _failure; }

private:
    int doExport(CExporter& exporter, const FKFileFormats& formats);

    std::string _path;
    bool _useCsv;
    FKDAccount::TransactionList _transactions;
    FKDAccount::Pointer _account; // read from its rows instead of the list, when set
    std::optional<PVDateRange> _range;
    std::optional<std::string> _failure;
};
