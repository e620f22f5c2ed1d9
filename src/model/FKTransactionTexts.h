#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDTransaction;

// The texts that the register's search finds each of a list of transactions by, read once, so that a
// search over many rows reads neither the records nor their splits. Payees and memos repeat from row
// to row, as do categories and classes: each distinct one is kept once, payees and memos folded as
// names compare, and a search asks each once whether it holds a word; a row then only looks up the
// answers for its own, in the order of the list. A row holds a word exactly when the transaction's
// containsText holds it, as long as no record changes.
class FKTransactionTexts {
public:
    using Rows = std::vector<std::shared_ptr<FKDTransaction>>;

    explicit FKTransactionTexts(const Rows& rows);

    // Any one of some words, over the rows of the list.
    class Search {
    public:
        Search(const FKTransactionTexts& texts, const std::vector<std::string>& words);
        // Without a branch on each answer, which no processor could foretell.
        bool rowHoldsAny(size_t row) const {
            const FKTransactionTexts& t = _texts;
            char holds = 0;
            for (uint32_t i = t._namedStarts[row]; i < t._namedStarts[row + 1]; ++i)
                holds |= _holds[t._namedOfRows[i]];
            return holds != 0;
        }

    private:
        const FKTransactionTexts& _texts;
        std::vector<char> _holds; // by distinct text, category or class, whether it holds a word
    };

private:
    // A folded text, a category or a class that rows refer to.
    struct Named {
        std::string folded;
        std::shared_ptr<FKDCategory> category;
        std::shared_ptr<FKDClass> transactionClass;
    };
    struct Places; // where each distinct one went, while the rows are read

    static void fetchLines(const void* record, size_t lines);
    void read(FKDTransaction& transaction, Places& places);
    void addText(const std::string& text, Places& places);
    template <class Record> void addNamed(const std::shared_ptr<Record>& record, Places& places);

    // Each row's texts, categories and classes in turn, by their place in _named. 32 bits keep what a
    // search over a million rows reads from memory small.
    std::vector<uint32_t> _namedOfRows;
    std::vector<uint32_t> _namedStarts; // where each row's begin, and where the last ends

    std::vector<Named> _named;
};
