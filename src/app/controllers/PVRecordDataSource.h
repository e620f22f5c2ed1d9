/*
 * Supplies a combo box with the records of one class. createDynamicArray builds the array that
 * holds them and passes its changes on to arrayChanged, and currentValues turns each record into a
 * display value in the array's order.
 */
#pragma once

#include "PVModelDataSource.h"
#include "ZuDynamicArray.h"

#include <functional>
#include <memory>

// A combo box's items over the live array of one record class.
template <class R> class PVRecordDataSource : public PVModelDataSource {
public:
    using Array = ZuDynamicArray<R>;
    using ValueOf = std::function<DisplayValue(const R&)>;

    PVRecordDataSource(ValueOf valueOf, typename Array::Find find, typename Array::Compare compare,
                       std::string sortKey)
        : _valueOf(std::move(valueOf)), _find(std::move(find)), _compare(std::move(compare)),
          _sortKey(std::move(sortKey)) {}

protected:
    void createDynamicArray() override {
        // Passes the members without moving them, so they stay usable if the array is created
        // again.
        _array = std::make_unique<Array>(_find, _compare, _sortKey);
        _array->setDelegate([this] { arrayChanged(); });
    }
    // Needs createDynamicArray to have run, since _array is null until then.
    std::vector<DisplayValue> currentValues() const override {
        std::vector<DisplayValue> values;
        values.reserve(_array->count());
        for (const auto& record : _array->array())
            values.push_back(_valueOf(*record));
        return values;
    }

private:
    ValueOf _valueOf;
    typename Array::Find _find;
    typename Array::Compare _compare;
    std::string _sortKey;
    std::unique_ptr<Array> _array;
};
