/*
 * Exports transactions as QIF or CSV through one shared path: exportTransactions picks the
 * exporter, and doExport gives it the accounts and formats and a source to pull records from. The
 * source reads either a saved account's rows or the held list, whose splits are all loaded when
 * the source is built. A source that meets a date or amount the record cannot hold puts the reason
 * in _failure and answers -1.
 */
#include "FKExporter.h"

#include "CCSVExporter.h"
#include "CModelAccounts.h"
#include "CQIFExporter.h"
#include "FKAccountRowSource.h"
#include "FKDSplit.h"
#include "RecordConversions.h"

#include <unordered_map>

namespace {
using SplitsByTransaction = std::unordered_map<int64_t, FKDTransaction::SplitList>;

// All splits in one read: reading each transaction's splits on its own scans the splits table once per
// transaction.
SplitsByTransaction splitsByTransaction() {
    SplitsByTransaction splits;
    for (auto& split : FKDSplit::splits())
        splits[split->valueAt(FKDSplit::kTransaction).intValue()].push_back(std::move(split));
    return splits;
}

// The transactions of a list, in order; the account type of the first names the QIF header.
class TransactionListSource : public CExporter::MTransactionSource {
public:
    TransactionListSource(const FKDAccount::TransactionList& transactions,
                          std::optional<std::string>& failure)
        : _transactions(transactions), _splits(splitsByTransaction()), _failure(failure) {}

    int NextTransaction(TRecord& record, int& kind) override {
        if (_next == _transactions.size()) return 0;
        const FKDTransaction& transaction = *_transactions[_next++];
        kind = transaction.kind();
        // For a template only the kind is answered and the record stays unfilled, so the caller
        // must look at the kind before using the record.
        if (kind != FKDTransaction::kKindRegister) return 1;
        auto found = _splits.find(transaction.identifier());
        // Both choices are existing lists, so the reference binds without a copy, and find adds no
        // entry for a transaction without splits.
        const auto& splits = found == _splits.end() ? kNoSplits : found->second;
        if (auto date = transaction.date(); date && !RecordDate(*date)) {
            _failure = UnfitDateText(*date, transaction.payeeName(), transaction.identifier());
            return -1;
        }
        if (auto amount = UnwritableAmount(transaction, splits)) {
            _failure = UnfitAmountText(transaction.date(), transaction.payeeName(), transaction.identifier(),
                                       *amount);
            return -1;
        }
        CopyTo(transaction, splits, record);
        return 1;
    }
    int AccountTypeIndex() override {
        // Looks at the front of the list, not at _next, so the answer does not depend on how far
        // the export has got. An empty list or a missing account gives 0.
        auto account = _transactions.empty() ? nullptr : _transactions.front()->account();
        return account ? account->typeIndex() : 0;
    }

private:
    static std::optional<double> UnwritableAmount(const FKDTransaction& transaction,
                                                  const FKDTransaction::SplitList& splits) {
        if (!FitsRecord(transaction.amount())) return transaction.amount();
        for (const auto& split : splits)
            if (!FitsRecord(split->amount())) return split->amount();
        return std::nullopt;
    }

    static inline const FKDTransaction::SplitList kNoSplits;

    // Held by reference, as is _failure: both must outlive the source. In doExport they are
    // members of the FKExporter.
    const FKDAccount::TransactionList& _transactions;
    SplitsByTransaction _splits;
    size_t _next = 0;
    std::optional<std::string>& _failure;
};
} // namespace

int FKExporter::exportTransactions(const FKFileFormats& formats) {
    if (_useCsv) {
        CCSVExporter exporter;
        return doExport(exporter, formats);
    }
    CQIFExporter exporter;
    return doExport(exporter, formats);
}

int FKExporter::doExport(CExporter& exporter, const FKFileFormats& formats) {
    CModelAccounts accounts;
    exporter.State().SetAccounts(&accounts);
    exporter.State().SetDateFormat(formats.dateFormat);
    exporter.State().SetNumberFormat(formats.numberFormat);
    // Cleared first, so that failure() does not give an earlier run's reason after this one.
    _failure.reset();
    // Without an account the list is exported, and _range has no effect.
    if (_account) {
        FKAccountRowSource source(*_account, _range, _failure);
        return exporter.Export(_path, source);
    }
    TransactionListSource source(_transactions, _failure);
    return exporter.Export(_path, source);
}
