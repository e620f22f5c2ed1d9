#include "FKTransactionTexts.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>

struct FKTransactionTexts::Places {
    std::unordered_map<std::string, uint32_t> texts;
    std::unordered_map<const void*, uint32_t> records;
};

// The records are read in the list's order, which a search walks. That is seldom their order in
// memory, so a record's first lines are fetched some rows ahead, and its splits' first lines a few
// rows ahead, when the record itself has come. FKDRecord::forEach, which fetches each record's whole
// values, made choosing an account 5-15 % slower here.
FKTransactionTexts::FKTransactionTexts(const Rows& rows) {
    constexpr size_t kAhead = 16, kSplitsAhead = 6;
    _namedStarts.reserve(rows.size() + 1);
    _namedStarts.push_back(0);
    Places places;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (row + kAhead < rows.size()) fetchLines(rows[row + kAhead].get(), 4);
        if (row + kSplitsAhead < rows.size())
            for (const auto& split : rows[row + kSplitsAhead]->splitRecords())
                fetchLines(split.get(), 3);
        read(*rows[row], places);
    }
}

void FKTransactionTexts::fetchLines(const void* record, size_t lines) {
    constexpr size_t kLine = 64;
    for (size_t line = 0; line < lines; ++line)
        __builtin_prefetch(static_cast<const char*>(record) + line * kLine);
}

// The texts that FKDTransaction::containsText reads: payee, memo, category, class, and each loaded
// split's memo, category and class.
void FKTransactionTexts::read(FKDTransaction& transaction, Places& places) {
    addText(transaction.payeeName(), places);
    addText(transaction.memo(), places);
    addNamed(transaction.category(), places);
    addNamed(transaction.transactionClass(), places);
    for (const auto& record : transaction.splitRecords()) {
        const auto& split = static_cast<const FKDSplit&>(*record);
        addText(split.memo(), places);
        addNamed(split.category(), places);
        addNamed(split.splitClass(), places);
    }
    _namedStarts.push_back(static_cast<uint32_t>(_namedOfRows.size()));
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
