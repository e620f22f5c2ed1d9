#include "FKTransactionTexts.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <type_traits>

namespace {
// Rows by record address, open addressing: a lookup costs one cache line, fetched ahead of it.
class RowsByAddress {
public:
    explicit RowsByAddress(const FKTransactionTexts::Rows& rows)
        : _bits(std::bit_width(2 * rows.size() + 1)), _slots(size_t{1} << _bits) {
        for (size_t row = 0; row < rows.size(); ++row) {
            size_t slot = home(rows[row].get());
            while (_slots[slot].address)
                slot = (slot + 1) & mask();
            _slots[slot] = {rows[row].get(), static_cast<uint32_t>(row)};
        }
    }
    // kNone for a record of no row.
    uint32_t find(const void* address) const {
        for (size_t slot = home(address); _slots[slot].address; slot = (slot + 1) & mask())
            if (_slots[slot].address == address) return _slots[slot].row;
        return kNone;
    }
    void prefetch(const void* address) const { __builtin_prefetch(&_slots[home(address)]); }

    static constexpr uint32_t kNone = UINT32_MAX;

private:
    struct Slot {
        const void* address = nullptr;
        uint32_t row = 0;
    };
    size_t mask() const { return _slots.size() - 1; }
    size_t home(const void* address) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(address) >> 4) * 0x9E3779B97F4A7C15ull >>
                                   (64 - _bits));
    }

    int _bits;
    std::vector<Slot> _slots;
};
} // namespace

// The stored records that are rows take the first slots, in their order; rows not among them follow.
FKTransactionTexts::FKTransactionTexts(const Rows& rows,
                                       const std::vector<std::shared_ptr<FKDRecord>>& stored) {
    _rowOfSlots.reserve(rows.size());
    _textEnds.reserve(rows.size());
    _namedEnds.reserve(rows.size());
    std::vector<char> read(rows.size(), 0);
    RowsByAddress byAddress(rows);
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i + kAhead < stored.size()) byAddress.prefetch(stored[i + kAhead].get());
        uint32_t row = byAddress.find(stored[i].get());
        if (row == RowsByAddress::kNone || read[row]) continue;
        read[row] = 1;
        this->read(*rows[row], row);
    }
    for (size_t row = 0; row < rows.size(); ++row)
        if (!read[row]) this->read(*rows[row], row);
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
    _textEnds.push_back(_texts.size());
    _namedEnds.push_back(_namedOfSlots.size());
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
