#include "FKTransactionTexts.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>

// Read in the order of the records' addresses, their order in memory as far as they were made in a row.
FKTransactionTexts::FKTransactionTexts(const Rows& rows) {
    std::vector<std::pair<FKDTransaction*, uint32_t>> byAddress;
    byAddress.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        byAddress.emplace_back(rows[row].get(), static_cast<uint32_t>(row));
    std::sort(byAddress.begin(), byAddress.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    _rowOfSlots.reserve(rows.size());
    _textEnds.reserve(rows.size());
    _namedEnds.reserve(rows.size());
    for (auto [transaction, row] : byAddress)
        read(*transaction, row);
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
