#pragma once

#include "FKAccountAndFilter.h"
#include "FKDTransaction.h"
#include "FKTransactionTexts.h"
#include "Value.h"
#include "ZuDynamicArray.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FKDAccount;
class FKRegister;

// The rows of the register table: one account's register transactions that pass the filter's words
// and status, kept current as transactions come, go and change account. Choosing an account reads
// what its rows show, sorts them once in the table's order and reads their texts; the filter then
// looks for words in those texts: a word typed on tests only the rows kept, a word deleted back to
// takes the rows it kept when it was typed, another word shortened tests only the rows left out,
// none sorts again, and the rows kept are places in the sorted rows, so that no record is touched
// as rows leave or join. The account shown before stays followed too, so that going back to it
// needs no new read or sort while no transaction changed account in between.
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

    // By date, as long as no table orders them otherwise. A copy: the source keeps its rows as places
    // in the account's sorted rows, so that rows leaving or joining touch no record.
    Rows transactions() const;
    // The same into `rows`, assigned in place: a row that was there already has its use count raised
    // and lowered at once, while its cache line is at hand.
    void assignTransactions(Rows& rows) const;
    size_t numberOfRows() const { return _current ? _current->kept.size() : 0; }

    // Sorts rows as the table's order of that column and direction does (see setSortOrder).
    static void sortTransactions(Rows& rows, const std::string& identifier, bool ascending,
                                 const FKRegister* reg);

    // The value of a register column for a transaction; any other identifier is the transaction's own
    // value of that key. InternalInconsistencyException for an empty identifier.
    static Value objectValueForIdentifier(const std::string& identifier, FKDTransaction& transaction,
                                          const FKRegister* reg);

private:
    // One account's live rows and their order.
    struct AccountRows {
        AccountRows(FKTransactionDataSource& source, std::shared_ptr<FKDAccount> account);

        std::shared_ptr<FKDAccount> account;
        bool armed = false; // the live array reads the account only once its filter is set
        ZuDynamicArray<FKDTransaction, FKAccountAndFilter> transactions; // every row, by date
        uint64_t moves = 0; // the data source's count of moves when the account was last read
        Rows all;           // every row in the table's order
        bool allCurrent = false;
        std::unique_ptr<FKTransactionTexts> texts; // of `all`, read with it or at the next search
        std::vector<uint32_t> kept; // the places in `all` of the rows that pass `filter`, in its order
        std::shared_ptr<const FKAccountAndFilter> filter;
        // The filters typed on from, widest first, each with the rows it kept, while `all` stays as
        // it is: deleting back to one takes its rows again without a test.
        struct Kept {
            std::shared_ptr<const FKAccountAndFilter> filter;
            std::vector<uint32_t> kept;
        };
        std::vector<Kept> typedFrom;
        // The lists of rows kept that deletions let go, for the next keystrokes' rows: a list of a
        // million rows, new from the system and given back at each keystroke, costs more than its test.
        std::vector<std::vector<uint32_t>> spares;
        uint64_t edits = 0; // the data source's count of edits when `all` was sorted
    };
    static constexpr size_t kFollowedAccounts = 2; // the one shown and the one before

    static void readAccount(FKDAccount& account);
    static Rows accountTransactions(const FKDAccount& account);
    // The rows of the account, kept when they are still current, else made anew.
    AccountRows& rowsFor(const std::shared_ptr<FKDAccount>& account, bool& current);
    void arrayChanged(AccountRows& rows);
    void filterChanged();
    // The filter's rows from those kept or left out by the one before when the two nest, else from all.
    void filterRows(AccountRows& rows);
    static void keepTypedFrom(AccountRows& rows, std::vector<uint32_t> kept);
    static bool takeTypedFrom(AccountRows& rows, const FKAccountAndFilter& filter);
    template <class Use>
    static void withRowTest(AccountRows& rows, const FKAccountAndFilter& filter, Use use);
    static void readTexts(AccountRows& rows);
    template <class Passes> static void keepPassing(AccountRows& rows, Passes passes, size_t smallestPiece);
    template <class Passes> static void addPassing(AccountRows& rows, Passes passes, size_t smallestPiece);
    static std::vector<uint32_t> takeBefore(AccountRows& rows);
    void followEdits();
    void sortRows(Rows& rows) const;
    template <class Key, class Compare>
    static void sortByKey(Rows& rows, bool ascending, Key key, Compare compare);

    const FKRegister* _register;
    std::shared_ptr<FKDAccount> _account;
    std::vector<std::unique_ptr<AccountRows>> _followed; // the shown account's last
    AccountRows* _current = nullptr;
    uint64_t _moves = 0; // transactions that changed account
    ObserverToken _moveObserver;
    uint64_t _edits = 0; // changes of what a row shows or the filter reads
    std::vector<ObserverToken> _editObservers;
    std::string _filterString;
    int _status = FKAccountAndFilter::kAll;
    std::string _sortIdentifier;
    bool _sortAscending = true;
    std::function<void()> _delegate;
};
