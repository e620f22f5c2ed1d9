#pragma once

#include "FKReportRecordIndex.h"
#include "Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDTransaction;

// What a report calculation reads in one pass instead of once per transaction: the stored splits of
// every transaction, and which transfer partners still exist.
class FKReportLedger {
public:
    struct Split {
        double amount;
        uint32_t category;   // a number of category(), 0 for none
        uint32_t splitClass; // a number of splitClass(), 0 for none
    };

    FKReportLedger();

    // A UID as a key of the look-ups below: its 8 bytes as one number, 0 for none and for the nil UID;
    // bytes of another length, which no UID has, hashed.
    static uint64_t uidKey(std::span<const uint8_t> uid);

    // Where the stored splits of the transaction of that identifier lie, 0 for none.
    uint32_t splitPlaceOf(int64_t transaction) const;
    // Frees the places by number, once every transaction's place is known: later look-ups search.
    void forgetPlacesByNumber() { std::vector<uint32_t>().swap(_placeByNumber); }
    // The splits at that place, in list order.
    std::span<const Split> splitsAt(uint32_t place) const {
        if (place == 0 || place > _ranges.size()) return {};
        size_t end = place < _ranges.size() ? _ranges[place].begin : _splits.size();
        return std::span(_splits).subspan(_ranges[place - 1].begin, end - _ranges[place - 1].begin);
    }
    // An unsaved transaction's splits from memory, valid until the next call.
    std::span<const Split> unsavedSplitsOf(FKDTransaction& transaction) const;
    // The records the splits name by number.
    FKDCategory* category(uint32_t number) const { return _categories.at(number); }
    FKDClass* splitClass(uint32_t number) const { return _classes.at(number); }
    // Takes a transaction of the user's accounts, of that identifier and UID (as a key), as a possible
    // transfer partner; the report's cache passes each one from what it keeps of it.
    void addPartnerCandidate(int64_t transaction, uint64_t uid, bool hasTransferUid);
    // The transfer partner of that UID (as a key) exists and is not deleted; asked once
    // every candidate is in.
    bool hasTransferTransaction(uint64_t transferUid) const;

private:
    using UidSet = std::unordered_set<uint64_t>;
    // The splits of one transaction: from begin to the next range's begin in _splits.
    struct SplitRange {
        int64_t transaction;
        uint32_t begin;
        bool transferSource; // one of the splits is a transfer
    };
    static UidSet readUids(const char* select);
    // The places by transaction number, when the numbers lie close enough together.
    void numberPlaces();

    // Grouped by transaction, in identifier order: a sorted look-up, without a node per transaction.
    std::vector<Split> _splits;
    std::vector<SplitRange> _ranges;
    int64_t _firstNumbered = 0;
    std::vector<uint32_t> _placeByNumber; // at transaction - _firstNumbered; 0 for none
    mutable std::vector<Split> _unsavedSplits;
    // Unsaved splits may name records the stored ones do not.
    mutable FKReportRecordIndex<FKDCategory> _categories;
    mutable FKReportRecordIndex<FKDClass> _classes;
    // The transactions of the accounts that are linked themselves, as a partner is; all live ones
    // from the database once a link points elsewhere.
    UidSet _linkedTransactions;
    mutable std::optional<UidSet> _liveTransactions;
};
