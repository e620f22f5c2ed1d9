#pragma once

#include "FKMoneyDecimal.h"
#include "FKRegisterSum.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class FKDAccount;
class FKDTransaction;
class FKRegisterNames;

// One account's counted transactions (register transactions that are not void) as compact rows: the
// keys of the balance order and the amounts in cents. They are read from the records once and then
// kept current one transaction at a time, so that a recomputation reads no record and converts no
// amount: it sums every row from the beginning balance, and sorts where a change broke the order once
// that order is first asked for (most accounts' never are, and the balance is the same in any order).
class FKRegisterRows {
public:
    // Reads the account's counted transactions afresh.
    void read(const FKDAccount& account, FKRegisterNames& names);
    // Brings the transaction's row up to date: kept, added or dropped as `counts` says.
    void update(const FKDTransaction& transaction, bool counts, FKRegisterNames& names);
    bool holds(const FKDTransaction& transaction) const;
    // `ranks` are the names' ranks (FKRegisterNames::ranks); they are read again when the order is made,
    // so the names are not cleared before settleOrder.
    void recompute(double beginningBalance, const std::vector<uint32_t>& ranks);
    // Makes the balance order of the last recomputation, if it is not made yet.
    void settleOrder() const;

    FKDecimal balance() const { return FKRegisterSum::value(_balance, _decimals); }
    FKDecimal clearedBalance() const { return FKRegisterSum::value(_cleared, _decimals); }
    // After the last recomputation; nothing for a transaction that did not count. They are summed on
    // the first ask after a recomputation and kept while they are asked for: most accounts' are never
    // shown.
    std::optional<FKDecimal> runningBalance(const FKDTransaction& transaction) const;
    // The balance after the place-th of transactions(), while no row has gone since the recomputation:
    // a walk over them all looks none up.
    FKDecimal runningBalanceAt(size_t place) const;
    // The counted transactions in balance order, as of the last recomputation.
    std::vector<const FKDTransaction*> transactions() const;

private:
    struct Row {
        double date;      // -infinity for none, which sorts first as in the balance order
        uint64_t uidLead; // the uid's first eight bytes as a number, which mostly decides its order
        const FKDTransaction* transaction;
        int64_t identifier;
        // Signed, in the account's currency: in whole cents when it is that, else the double.
        union {
            int64_t cents;
            double amount;
        };
        uint32_t name;       // the type name or check number, in the register's names
        uint32_t order : 28; // the place in the account's list when read: records made in turn lie in turn
        uint32_t wholeCents : 1;
        uint32_t hasUid : 1;
        uint32_t cleared : 1;
        uint32_t gone : 1; // no longer counts; dropped at the next recomputation

        double value() const { return wholeCents ? static_cast<double>(cents) / 100.0 : amount; }
        std::optional<int64_t> centsIfWhole() const {
            return wholeCents ? std::optional(cents) : std::nullopt;
        }
    };

    static Row rowOf(const FKDTransaction& transaction, FKRegisterNames& names, uint32_t order);
    static bool sameKeys(const Row& a, const Row& b);
    static bool uidOrder(const Row& a, const Row& b);
    void layOutInFormerOrder(const std::vector<int64_t>& formerIdentifiers);
    void permute(std::vector<uint32_t>& source);
    template <class Before> void mergeTail(size_t sorted, Before before) const;
    Row* find(const FKDTransaction& transaction);
    const Row* found(const FKDTransaction& transaction) const;
    Row* foundAnywhere(const FKDTransaction& transaction);
    void index() const;
    void sum(double beginningBalance);
    std::vector<int64_t> indexedIdentifiers() const;
    void sumRunning() const;
    void applyRenumbering();

    // Mutable for the order made on the first ask after a recomputation.
    mutable std::vector<Row> _rows;
    // The places of the rows before `_indexed` by their rows' identifiers; later rows were added since.
    // An indexed row keeps the identifier it is indexed by (a row saved since, the new record's
    // marker) until the next recomputation gives it the one in `_renumbered`.
    mutable std::vector<uint32_t> _places;
    mutable size_t _indexed = 0;
    std::vector<std::pair<uint32_t, int64_t>> _renumbered; // place, identifier
    bool _readOrder = false;        // the rows' orders are their places in the list read last
    bool _readByIdentifier = false; // that list was in the order of the rows' identifiers, as they still are
    bool _keysChanged = false;
    mutable bool _orderPending = false;            // the rows are summed but not yet in balance order
    const std::vector<uint32_t>* _ranks = nullptr; // of the last recomputation
    bool _dropped = false;
    size_t _summed = 0; // the rows of the last recomputation, which come first
    double _beginningBalance = 0.0;
    FKRegisterSum::Mark _balance{0, 0};
    FKRegisterSum::Mark _cleared{0, 0};
    FKRegisterSum::Decimals _decimals;
    // The balance after each row summed, over decimals of their own, once asked for: its cents, and
    // the place of its decimal part from each row on where that changed (seldom, if ever).
    mutable std::vector<int64_t> _runningCents;
    mutable std::vector<std::pair<uint32_t, uint32_t>> _runningDecimalSince;
    mutable FKRegisterSum::Decimals _runningDecimals;
    // Rows of the last recomputation as they were then, by place, changed before the sums were made.
    mutable std::vector<std::pair<uint32_t, Row>> _formerRows;
    mutable bool _runningSummed = false;
    mutable bool _runningAsked = false; // since the last recomputation
};
