#include "FKTransactionTexts.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <type_traits>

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

// Read in the order of the records' addresses, their order in memory as far as they were made in a row.
FKTransactionTexts::FKTransactionTexts(const Rows& rows) {
    std::vector<Placed> byAddress;
    byAddress.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        byAddress.emplace_back(reinterpret_cast<uintptr_t>(rows[row].get()), static_cast<uint32_t>(row));
    sortByAddress(byAddress);
    _rowOfSlots.reserve(rows.size());
    _textEnds.reserve(rows.size());
    _namedEnds.reserve(rows.size());
    for (auto [address, row] : byAddress)
        read(*reinterpret_cast<FKDTransaction*>(address), row);
}

// The texts that FKDTransaction::containsText reads: payee, memo, category, class, and each loaded
// split's memo, category and class.
void FKTransactionTexts::read(FKDTransaction& transaction, size_t row) {
    _rowOfSlots.push_back(static_cast<uint32_t>(row));
    addText(transaction.payeeName());
    addText(transaction.memo());
    addNamed(transaction.category());
    addNamed(transaction.transactionClass());
    for (const auto& split : transaction.splits()) {
        addText(split->memo());
        addNamed(split->category());
        addNamed(split->splitClass());
    }
    _textEnds.push_back(static_cast<uint32_t>(_texts.size()));
    _namedEnds.push_back(static_cast<uint32_t>(_namedOfSlots.size()));
}

void FKTransactionTexts::addText(const std::string& text) {
    if (text.empty()) return;
    _texts += FKDFoldedText(text);
    _texts += ' ';
}

template <class Record> void FKTransactionTexts::addNamed(const std::shared_ptr<Record>& record) {
    if (!record) return;
    auto [place, added] = _namedPlaces.try_emplace(record.get(), static_cast<uint32_t>(_named.size()));
    if (added) {
        Named named;
        if constexpr (std::is_same_v<Record, FKDCategory>)
            named.category = record;
        else
            named.transactionClass = record;
        _named.push_back(std::move(named));
    }
    _namedOfSlots.push_back(place->second);
}

FKTransactionTexts::Search::Search(const FKTransactionTexts& texts, const std::vector<std::string>& words)
    : _texts(texts) {
    for (const auto& word : words)
        _folded.push_back(FKDFoldedText(word));
    for (const Named& named : texts._named)
        _namedHold.push_back(std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return named.category ? named.category->containsText(word)
                                  : named.transactionClass->containsText(word);
        }));
}

bool FKTransactionTexts::Search::slotHoldsAny(size_t slot) const {
    const FKTransactionTexts& t = _texts;
    size_t start = slot == 0 ? 0 : t._textEnds[slot - 1];
    std::string_view texts(t._texts.data() + start, t._textEnds[slot] - start);
    if (std::any_of(_folded.begin(), _folded.end(),
                    [&](const std::string& word) { return texts.find(word) != std::string_view::npos; }))
        return true;
    auto first =
        t._namedOfSlots.begin() + static_cast<std::ptrdiff_t>(slot == 0 ? 0 : t._namedEnds[slot - 1]);
    auto last = t._namedOfSlots.begin() + static_cast<std::ptrdiff_t>(t._namedEnds[slot]);
    return std::any_of(first, last, [&](uint32_t place) { return _namedHold[place] != 0; });
}
