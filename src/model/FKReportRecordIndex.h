#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// Numbers the few records of one kind (categories, classes) that a report's many rows name, so that a
// row keeps 4 bytes instead of a shared pointer; 0 stands for none. A number keeps its record alive
// and stays with it until the index is cleared, so that no address is taken by another record.
template <class R> class FKReportRecordIndex {
public:
    uint32_t numberOf(const std::shared_ptr<R>& record) {
        if (!record) return 0;
        auto [found, added] = _numbers.try_emplace(record.get(), static_cast<uint32_t>(_records.size() + 1));
        if (added) _records.push_back(record);
        return found->second;
    }
    R* at(uint32_t number) const { return number ? _records[number - 1].get() : nullptr; }
    void clear() {
        _records.clear();
        _numbers.clear();
    }

private:
    std::vector<std::shared_ptr<R>> _records; // number n at n - 1
    std::unordered_map<const R*, uint32_t> _numbers;
};
