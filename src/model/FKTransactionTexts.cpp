#include "FKTransactionTexts.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <unordered_map>

namespace {
using Placed = std::pair<uintptr_t, uint32_t>; // a record's address and its row

// By address, least significant digit first: a few passes over the rows where a comparison sort
// makes many, as the addresses span only the records' part of memory.
void sortByAddress(std::vector<Placed>& placed) {
    constexpr int kBits = 11;
    constexpr uintptr_t kDigit = (uintptr_t{1} << kBits) - 1;
    if (placed.empty()) return;
    auto [lowest, highest] = std::minmax_element(placed.begin(), placed.end());
    uintptr_t base = lowest->first, span = highest->first - base;
    std::vector<Placed> sorted(placed.size());
    for (int shift = 0; shift < 64 && (span >> shift) != 0; shift += kBits) {
        std::vector<size_t> starts(kDigit + 2, 0);
        for (const Placed& p : placed)
            ++starts[((p.first - base) >> shift & kDigit) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const Placed& p : placed)
            sorted[starts[(p.first - base) >> shift & kDigit]++] = p;
        placed.swap(sorted);
    }
}
} // namespace

struct FKTransactionTexts::Places {
    std::unordered_map<std::string, uint32_t> texts;
    std::unordered_map<const void*, uint32_t> records;
};

// The records are read in the order of their addresses, their order in memory as far as they were made
// in a row, which reads them several times faster than the list's order; the rows are then laid out in
// the list's order, which a search walks.
FKTransactionTexts::FKTransactionTexts(const Rows& rows) {
    std::vector<Placed> byAddress;
    byAddress.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        byAddress.emplace_back(reinterpret_cast<uintptr_t>(rows[row].get()), static_cast<uint32_t>(row));
    sortByAddress(byAddress);
    std::vector<uint32_t> rowOfSlots;
    rowOfSlots.reserve(rows.size());
    _namedStarts.reserve(rows.size() + 1);
    _namedStarts.push_back(0);
    Places places;
    for (auto [address, row] : byAddress) {
        read(*reinterpret_cast<FKDTransaction*>(address), places);
        rowOfSlots.push_back(row);
    }
    arrangeByRow(rowOfSlots);
}

// The texts that FKDTransaction::containsText reads: payee, memo, category, class, and each loaded
// split's memo, category and class.
void FKTransactionTexts::read(FKDTransaction& transaction, Places& places) {
    addText(transaction.payeeName(), places);
    addText(transaction.memo(), places);
    addNamed(transaction.category(), places);
    addNamed(transaction.transactionClass(), places);
    for (const auto& split : transaction.splits()) {
        addText(split->memo(), places);
        addNamed(split->category(), places);
        addNamed(split->splitClass(), places);
    }
    _namedStarts.push_back(static_cast<uint32_t>(_namedOfRows.size()));
}

// From the order the records were read in to the list's.
void FKTransactionTexts::arrangeByRow(const std::vector<uint32_t>& rowOfSlots) {
    std::vector<uint32_t> starts(rowOfSlots.size() + 1, 0);
    for (size_t slot = 0; slot < rowOfSlots.size(); ++slot)
        starts[rowOfSlots[slot] + 1] = _namedStarts[slot + 1] - _namedStarts[slot];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<uint32_t> named(_namedOfRows.size());
    for (size_t slot = 0; slot < rowOfSlots.size(); ++slot)
        std::copy(_namedOfRows.begin() + _namedStarts[slot], _namedOfRows.begin() + _namedStarts[slot + 1],
                  named.begin() + starts[rowOfSlots[slot]]);
    _namedOfRows.swap(named);
    _namedStarts.swap(starts);
}

void FKTransactionTexts::addText(const std::string& text, Places& places) {
    if (text.empty()) return;
    auto [place, added] = places.texts.try_emplace(text, static_cast<uint32_t>(_named.size()));
    if (added) _named.push_back({FKDFoldedText(text), nullptr, nullptr});
    _namedOfRows.push_back(place->second);
}

template <class Record>
void FKTransactionTexts::addNamed(const std::shared_ptr<Record>& record, Places& places) {
    if (!record) return;
    auto [place, added] = places.records.try_emplace(record.get(), static_cast<uint32_t>(_named.size()));
    if (added) {
        Named named;
        if constexpr (std::is_same_v<Record, FKDCategory>)
            named.category = record;
        else
            named.transactionClass = record;
        _named.push_back(std::move(named));
    }
    _namedOfRows.push_back(place->second);
}

namespace {
bool holdsAny(const std::string& folded, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& word) { return folded.find(word) != std::string::npos; });
}

template <class Record> bool holdsAny(const Record& record, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& word) { return record.containsText(word); });
}
} // namespace

FKTransactionTexts::Search::Search(const FKTransactionTexts& texts, const std::vector<std::string>& words)
    : _texts(texts) {
    std::vector<std::string> folded;
    for (const auto& word : words)
        folded.push_back(FKDFoldedText(word));
    _holds.reserve(texts._named.size());
    for (const Named& named : texts._named)
        _holds.push_back(named.category           ? holdsAny(*named.category, words)
                         : named.transactionClass ? holdsAny(*named.transactionClass, words)
                                                  : holdsAny(named.folded, folded));
}
