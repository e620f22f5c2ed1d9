#include "FKRegisterNames.h"

#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"

#include <algorithm>
#include <numeric>

namespace {
// Beyond this many new names one sort of all is cheaper than placing each.
constexpr size_t kInsertLimit = 32;

// A check number as people write it: digits without a leading zero.
bool isPlainNumber(const std::string& name) {
    return !name.empty() && (name[0] != '0' || name.size() == 1) &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The order of FKDCompareNames, which reads digit runs by their value: two plain numbers, most of a
// register's names, compare by value without the collator.
int compareNames(const std::string& a, const std::string& b) {
    if (isPlainNumber(a) && isPlainNumber(b))
        return a.size() != b.size() ? (a.size() < b.size() ? -1 : 1) : a.compare(b);
    return FKDCompareNames(a, b);
}
} // namespace

uint32_t FKRegisterNames::idOf(const FKDTransaction& transaction, const FKDTransactionType* type) {
    if (type && type->checkType()) return idOfName(transaction.specific());
    for (const auto& [known, id] : _typeIds)
        if (known == type) return id;
    uint32_t id = idOfName(type ? type->name() : std::string());
    _typeIds.emplace_back(type, id);
    return id;
}

uint32_t FKRegisterNames::idOfName(std::string name) {
    auto [found, added] = _ids.try_emplace(std::move(name), static_cast<uint32_t>(_names.size()));
    if (added) _names.push_back(found->first);
    return found->second;
}

const std::vector<uint32_t>& FKRegisterNames::ranks() {
    size_t ranked = _ranks.size();
    if (_names.size() - ranked > kInsertLimit) {
        rankAll();
    } else {
        for (size_t id = ranked; id < _names.size(); ++id)
            insertRank(static_cast<uint32_t>(id));
    }
    return _ranks;
}

void FKRegisterNames::rankAll() {
    std::vector<uint32_t> order(_names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return compareNames(_names[a], _names[b]) < 0; });
    _ranks.assign(_names.size(), 0);
    _groups.clear();
    for (uint32_t id : order) {
        if (_groups.empty() || compareNames(_names[_groups.back()], _names[id]) != 0) _groups.push_back(id);
        _ranks[id] = static_cast<uint32_t>(_groups.size() - 1);
    }
}

// A name equal to a ranked one takes its rank; a new rank moves every later one up.
void FKRegisterNames::insertRank(uint32_t id) {
    const std::string& name = _names[id];
    auto place =
        std::lower_bound(_groups.begin(), _groups.end(), name, [&](uint32_t group, const std::string& n) {
            return compareNames(_names[group], n) < 0;
        });
    auto rank = static_cast<uint32_t>(place - _groups.begin());
    if (place == _groups.end() || compareNames(_names[*place], name) != 0) {
        _groups.insert(place, id);
        for (uint32_t& other : _ranks)
            if (other >= rank) ++other;
    }
    _ranks.push_back(rank);
}

void FKRegisterNames::clear() {
    _ids.clear();
    _typeIds.clear();
    _names.clear();
    _ranks.clear();
    _groups.clear();
}
