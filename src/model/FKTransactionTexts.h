#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDTransaction;

// The texts that the register's search finds each of a list of transactions by, read once into one
// block, so that a search over many rows reads neither the records nor their splits: payees and memos
// folded as names compare, categories and classes as references, asked once per search. A row holds a
// word exactly when the transaction's containsText holds it, as long as no record changes. The rows
// lie in the block in the order of their records' addresses, which reads and searches them several
// times faster than the order of a list sorted by date: each row has its slot there.
class FKTransactionTexts {
public:
    using Rows = std::vector<std::shared_ptr<FKDTransaction>>;

    explicit FKTransactionTexts(const Rows& rows);

    size_t slotCount() const { return _rowOfSlots.size(); }
    uint32_t rowOf(size_t slot) const { return _rowOfSlots[slot]; }

    // Any one of some words, over the slots of the texts.
    class Search {
    public:
        Search(const FKTransactionTexts& texts, const std::vector<std::string>& words);
        bool slotHoldsAny(size_t slot) const;

    private:
        const FKTransactionTexts& _texts;
        std::vector<std::string> _folded;
        std::vector<char> _namedHold; // by category or class, whether its names hold a word
    };

private:
    // A category or a class that rows refer to.
    struct Named {
        std::shared_ptr<FKDCategory> category;
        std::shared_ptr<FKDClass> transactionClass;
    };

    void read(FKDTransaction& transaction, size_t row);
    void addText(const std::string& text);
    template <class Record> void addNamed(const std::shared_ptr<Record>& record);

    std::vector<uint32_t> _rowOfSlots;
    // Each slot's folded texts in turn, each followed by a blank, which no word holds, so that no word
    // matches across two texts; and each slot's categories and classes, by their place in _named.
    // Ends as 32 bits, which halves what a search over a million rows reads from memory.
    std::string _texts;
    std::vector<uint32_t> _textEnds;
    std::vector<uint32_t> _namedOfSlots;
    std::vector<uint32_t> _namedEnds;
    std::vector<Named> _named;
    std::unordered_map<const void*, uint32_t> _namedPlaces;
};
