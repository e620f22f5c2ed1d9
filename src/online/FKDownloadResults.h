#pragma once

#include <memory>
#include <vector>

class FKDAccount;
class FKDTransaction;

// What one account received in a go-online run: the downloads created (awaiting review), how many of
// them were paired with a hand-entered twin in this run, the rows refused for an amount or a date that
// cannot be read, and the rows dropped for repeating the FITID of an earlier row of the statement.
class FKDownloadResults {
public:
    using TransactionList = std::vector<std::shared_ptr<FKDTransaction>>;

    explicit FKDownloadResults(std::shared_ptr<FKDAccount> account, bool wasFresh = false)
        : _account(std::move(account)), _wasFresh(wasFresh) {}

    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    // The account had no transactions and a beginning balance of 0 when its download began.
    bool wasFresh() const { return _wasFresh; }
    int downloaded() const { return static_cast<int>(_transactions.size()); }
    int matched() const { return _matched; }
    int newCount() const { return downloaded() - _matched; }
    int skipped() const { return _skipped; }
    int duplicates() const { return _duplicates; }
    const TransactionList& transactions() const { return _transactions; }

    void addTransaction(std::shared_ptr<FKDTransaction> transaction, bool matched) {
        _transactions.push_back(std::move(transaction));
        _matched += matched ? 1 : 0;
    }
    void addSkipped() { ++_skipped; }
    void addDuplicate() { ++_duplicates; }

private:
    std::shared_ptr<FKDAccount> _account;
    bool _wasFresh;
    int _matched = 0;
    int _skipped = 0;
    int _duplicates = 0;
    TransactionList _transactions;
};
