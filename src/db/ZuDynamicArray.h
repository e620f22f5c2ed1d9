#pragma once

#include "Log.h"
#include "NotificationCenter.h"
#include "RadixSort.h"
#include "ZuArrayChange.h"
#include "ZuSqlite.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// A live, sorted and optionally filtered array of the records of one record class. It fills itself
// once, then follows the class's record notifications and the changes of the property it sorts by
// and of the one its filter reads, telling its delegate after every change. Its observers hear of
// each change row by row (ZuArrayChange); a bulk "changed" of the class refills it.
//
// R supplies `notificationCenter()` (record notifications), `propertyCenter()` (property changes,
// named after the property, with the record as object), `recordFromNotification()`,
// `classObject()` (the object of the class's bulk "changed") and `forEach(records, visit)` (a walk
// over many records that fetches those ahead).
template <class R, class IncludeObject = void> class ZuDynamicArray {
public:
    using Pointer = std::shared_ptr<R>;
    using Find = std::function<std::vector<Pointer>()>;
    // Negative, zero or positive, as the record comparison operations answer.
    using Compare = std::function<int(const R&, const R&)>;
    using Include = std::function<bool(const R&, const std::shared_ptr<IncludeObject>&)>;

    ZuDynamicArray(Find find, Compare compare, std::string sortKey)
        : _find(std::move(find)), _compare(std::move(compare)), _sortKey(std::move(sortKey)) {
        checkThread();
        auto& center = R::notificationCenter();
        auto added = [this](const Notification& n) { recordAdded(R::recordFromNotification(n)); };
        _tokens.push_back(center.addObserver(ZuCreatedNotification, nullptr, added));
        _tokens.push_back(center.addObserver(ZuUndeletedNotification, nullptr, added));
        _tokens.push_back(center.addObserver(ZuDeletedNotification, nullptr, [this](const Notification& n) {
            recordRemoved(R::recordFromNotification(n));
        }));
        _tokens.push_back(
            center.addObserver(ZuResetNotification, nullptr, [this](const Notification&) { reset(); }));
        _tokens.push_back(center.addObserver(ZuChangedNotification, R::classObject(),
                                             [this](const Notification&) { updateArray(); }));
        _tokens.push_back(R::propertyCenter().addObserver(
            "", nullptr, [this](const Notification& n) { propertyChanged(n); }));
        updateArray();
    }
    ZuDynamicArray(const ZuDynamicArray&) = delete;
    ZuDynamicArray& operator=(const ZuDynamicArray&) = delete;

    // Installs a filter: `include` decides membership, re-tested when `key` changes on a held record.
    // The include object is cleared and must be given again with setIncludeObject.
    void setIncludeSelector(Include include, std::string key, bool usesObject) {
        checkThread();
        _include = std::move(include);
        _includeKey = std::move(key);
        _usesObject = usesObject;
        _includeObject.reset();
        updateArray();
    }
    void setIncludeObject(std::shared_ptr<IncludeObject> object) {
        checkThread();
        _includeObject = std::move(object);
        updateArray();
    }
    void setDelegate(std::function<void()> arrayChanged) { _arrayChanged = std::move(arrayChanged); }
    // Tells `observer` of every change, before and after it happens, until the token goes.
    [[nodiscard]] ObserverToken addObserver(std::function<void(const ZuArrayChange&)> observer) {
        return _changes.addObserver("", nullptr, [observer = std::move(observer)](const Notification& n) {
            observer(*static_cast<const ZuArrayChange*>(n.object));
        });
    }

    const std::vector<Pointer>& array() const { return _array; }
    size_t count() const { return _array.size(); }
    const Pointer& objectAtIndex(size_t index) const { return _array.at(index); }

    void updateArray() {
        checkThread();
        std::vector<Pointer> candidates = _find();
        announce({ZuArrayChange::Kind::AboutToReset});
        _array.clear();
        // Finders that give their records in this order already leave nothing to sort; each record is
        // compared with the last one kept while both are still in the cache.
        bool sorted = true;
        R::forEach(candidates, [&](Pointer& record) {
            if (!shouldInclude(*record)) return;
            sorted = sorted && (_array.empty() || _compare(*record, *_array.back()) >= 0);
            _array.push_back(std::move(record));
        });
        holdArray();
        if (!sorted) std::stable_sort(_array.begin(), _array.end(), less());
        announce({ZuArrayChange::Kind::Reset});
        tell();
    }

private:
    static void checkThread() { ZuSqlite::defaultDatabase(); }

    bool shouldInclude(const R& record) const {
        if (_includeKey.empty() || !_include) return true;
        return _include(record, _usesObject ? _includeObject : nullptr);
    }

    auto less() const {
        return [this](const Pointer& a, const Pointer& b) { return _compare(*a, *b) < 0; };
    }
    bool holds(const void* object) const {
        return std::binary_search(_held.begin(), _held.end(), object, std::less<>());
    }
    auto heldPlace(const void* object) {
        return std::lower_bound(_held.begin(), _held.end(), object, std::less<>());
    }
    // The records' objects, sorted; a record that a finder gave twice keeps its first place only.
    void holdArray() {
        std::vector<const void*> held;
        held.reserve(_array.size());
        for (const auto& record : _array)
            held.push_back(record->notificationObject());
        radixSort(held, [](const void* object) { return reinterpret_cast<uintptr_t>(object); });
        _held = std::move(held);
        if (std::adjacent_find(_held.begin(), _held.end()) == _held.end()) return;
        _held.erase(std::unique(_held.begin(), _held.end()), _held.end());
        std::unordered_set<const void*> seen;
        std::erase_if(_array, [&](const Pointer& r) { return !seen.insert(r->notificationObject()).second; });
    }
    size_t indexOf(const Pointer& record) const {
        return static_cast<size_t>(std::find(_array.begin(), _array.end(), record) - _array.begin());
    }

    void recordAdded(const Pointer& record) {
        checkThread();
        if (!record || holds(record->notificationObject()) || !shouldInclude(*record)) return;
        // Where appending and sorting again would put it: after every record not greater.
        size_t index = static_cast<size_t>(std::upper_bound(_array.begin(), _array.end(), record, less()) -
                                           _array.begin());
        announce({ZuArrayChange::Kind::AboutToInsert, index});
        _held.insert(heldPlace(record->notificationObject()), record->notificationObject());
        _array.insert(_array.begin() + static_cast<std::ptrdiff_t>(index), record);
        announce({ZuArrayChange::Kind::Inserted, index});
        tell();
    }

    void recordRemoved(const Pointer& record) {
        checkThread();
        if (!record || !holds(record->notificationObject())) return;
        size_t index = indexOf(record);
        announce({ZuArrayChange::Kind::AboutToRemove, index});
        _held.erase(heldPlace(record->notificationObject()));
        _array.erase(_array.begin() + static_cast<std::ptrdiff_t>(index));
        announce({ZuArrayChange::Kind::Removed, index});
        tell();
    }

    void propertyChanged(const Notification& notification) {
        if (!holds(notification.object)) return;
        Pointer record = R::recordFromNotification(notification);
        if (notification.name == _sortKey) resort(record);
        if (!_includeKey.empty() && notification.name == _includeKey && !shouldInclude(*record))
            recordRemoved(record);
        else if (notification.name != _sortKey)
            announce({ZuArrayChange::Kind::Changed, indexOf(record)});
    }

    // The whole array is sorted again; when that moves the changed record alone, the move is told,
    // else a reset.
    void resort(const Pointer& record) {
        std::vector<Pointer> sorted = _array;
        std::stable_sort(sorted.begin(), sorted.end(), less());
        if (sorted != _array) {
            using Kind = ZuArrayChange::Kind;
            ZuArrayChange change = singleMove(_array, sorted).value_or(ZuArrayChange{Kind::AboutToReset});
            announce(change);
            _array = std::move(sorted);
            change.kind = change.kind == Kind::AboutToMove ? Kind::Moved : Kind::Reset;
            announce(change);
        }
        announce({ZuArrayChange::Kind::Changed, indexOf(record)});
        tell();
    }

    // The move that turns `from` into `to` when they differ by one record's place.
    static std::optional<ZuArrayChange> singleMove(const std::vector<Pointer>& from,
                                                   const std::vector<Pointer>& to) {
        auto first = std::mismatch(from.begin(), from.end(), to.begin()).first - from.begin();
        auto last = from.rend() - std::mismatch(from.rbegin(), from.rend(), to.rbegin()).first - 1;
        auto at = [](const std::vector<Pointer>& v, std::ptrdiff_t i) { return v.begin() + i; };
        if (to[first] == from[last] && std::equal(at(from, first), at(from, last), at(to, first + 1)))
            return ZuArrayChange{ZuArrayChange::Kind::AboutToMove, static_cast<size_t>(last),
                                 static_cast<size_t>(first)};
        if (to[last] == from[first] && std::equal(at(from, first + 1), at(from, last + 1), at(to, first)))
            return ZuArrayChange{ZuArrayChange::Kind::AboutToMove, static_cast<size_t>(first),
                                 static_cast<size_t>(last + 1)};
        return std::nullopt;
    }

    void reset() {
        logWarning("databaseReset for " + std::string(R::kEntityName));
        updateArray();
    }

    // Each change travels as the object of a private centre's post, whose tokens let observers come
    // and go safely.
    void announce(ZuArrayChange change) { _changes.post(Notification{"", &change, {}}); }
    void tell() {
        if (_arrayChanged) _arrayChanged();
    }

    Find _find;
    Compare _compare;
    std::string _sortKey;
    Include _include;
    std::shared_ptr<IncludeObject> _includeObject;
    std::string _includeKey;
    std::vector<Pointer> _array;
    // The records' notification objects, sorted: 8 bytes a record where a hash set takes five times that.
    std::vector<const void*> _held;
    std::function<void()> _arrayChanged;
    bool _usesObject = false;
    NotificationCenter _changes;
    std::vector<ObserverToken> _tokens;
};
