#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class FKDTransaction;
class FKDTransactionType;

// The names that order a register's rows of one date (type names and check numbers), each held once
// under a small number, with its rank in name order: rows then sort on integers, and a name is
// compared by collation only when it first appears.
class FKRegisterNames {
public:
    // The number of the transaction's type name or check number, added when new; `type` is the
    // transaction's.
    uint32_t idOf(const FKDTransaction& transaction, const FKDTransactionType* type);
    // Each number's rank; names that compare equal share one. New names are ranked first.
    const std::vector<uint32_t>& ranks();
    // Forgets every name (a type was renamed, say); the numbers handed out so far mean nothing after.
    void clear();

private:
    uint32_t idOfName(std::string name);
    void rankAll();
    void insertRank(uint32_t id);

    std::unordered_map<std::string, uint32_t> _ids;
    std::vector<std::pair<const FKDTransactionType*, uint32_t>> _typeIds; // a handful
    std::vector<std::string> _names;
    std::vector<uint32_t> _ranks;  // by number
    std::vector<uint32_t> _groups; // one number of each rank, in rank order
};
