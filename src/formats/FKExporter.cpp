#include "FKExporter.h"

#include "CCSVExporter.h"
#include "CModelAccounts.h"
#include "CQIFExporter.h"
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
    explicit TransactionListSource(const FKDAccount::TransactionList& transactions)
        : _transactions(transactions), _splits(splitsByTransaction()) {}

    bool NextTransaction(TRecord& record, int& kind) override {
        if (_next == _transactions.size()) return false;
        const FKDTransaction& transaction = *_transactions[_next++];
        auto splits = _splits.find(transaction.identifier());
        CopyTo(transaction, splits == _splits.end() ? kNoSplits : splits->second, record);
        kind = transaction.kind();
        return true;
    }
    int AccountTypeIndex() override {
        auto account = _transactions.empty() ? nullptr : _transactions.front()->account();
        return account ? account->typeIndex() : 0;
    }

private:
    static inline const FKDTransaction::SplitList kNoSplits;

    const FKDAccount::TransactionList& _transactions;
    SplitsByTransaction _splits;
    size_t _next = 0;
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
    TransactionListSource source(_transactions);
    return exporter.Export(_path, source);
}
