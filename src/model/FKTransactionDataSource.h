#pragma once

#include "FKAccountAndFilter.h"
#include "FKDTransaction.h"
#include "Value.h"
#include "ZuDynamicArray.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FKDAccount;
class FKRegister;

// The rows of the register table: one account's register transactions that pass the filter's words
// and status, kept current as transactions come, go and change account. Choosing an account reads what
// its rows show; the filter then works on the records held in memory.
class FKTransactionDataSource {
public:
    using Rows = std::vector<FKDTransaction::Pointer>;

    // No account and no words at first; the register may be null.
    explicit FKTransactionDataSource(const FKRegister* reg);

    void setAccount(const std::shared_ptr<FKDAccount>& account);
    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    void setFilterString(const std::string& text);
    void setFilterStatus(int status);
    void updateTransactions();
    void updateSortedArray();
    // The table's order: a column's identifier ("date" in balance order, "realAmount", "balance" the
    // running balance, "statusImage" the status, any other column by its text as names compare) and
    // its direction. Stable; an empty identifier keeps the order by date alone.
    void setSortOrder(const std::string& identifier, bool ascending);
    const std::string& sortIdentifier() const { return _sortIdentifier; }
    bool sortAscending() const { return _sortAscending; }
    // Told after the rows were rebuilt.
    void setDelegate(std::function<void()> arrayChanged) { _delegate = std::move(arrayChanged); }

    // By date, as long as no table orders them otherwise.
    const Rows& transactions() const { return _transactionsSorted; }
    size_t numberOfRows() const { return _transactionsSorted.size(); }

    // The value of a register column for a transaction; any other identifier is the transaction's own
    // value of that key. InternalInconsistencyException for an empty identifier.
    static Value objectValueForIdentifier(const std::string& identifier, FKDTransaction& transaction,
                                          const FKRegister* reg);

private:
    static void readAccount(FKDAccount& account);
    Rows accountTransactions() const;
    void sortRows();
    template <class Key, class Compare> void sortByKey(Key key, Compare compare);

    const FKRegister* _register;
    std::shared_ptr<FKDAccount> _account;
    ZuDynamicArray<FKDTransaction, FKAccountAndFilter> _transactions;
    Rows _transactionsSorted;
    std::string _filterString;
    int _status = FKAccountAndFilter::kAll;
    std::string _sortIdentifier;
    bool _sortAscending = true;
    std::function<void()> _delegate;
};
