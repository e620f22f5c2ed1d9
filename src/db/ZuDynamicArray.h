#pragma once

#include "Log.h"
#include "NotificationCenter.h"
#include "ZuSqlite.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// A live, sorted and optionally filtered array of the records of one record class. It fills itself
// once, then follows the class's record notifications and the changes of the property it sorts by
// and of the one its filter reads, telling its delegate after every change.
//
// R supplies `notificationCenter()` (record notifications), `propertyCenter()` (property changes,
// named after the property, with the record as object) and `recordFromNotification()`.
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
        _sortToken = observe(_sortKey);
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
        _includeToken = _includeKey.empty() ? ObserverToken() : observe(_includeKey);
        updateArray();
    }
    void setIncludeObject(std::shared_ptr<IncludeObject> object) {
        checkThread();
        _includeObject = std::move(object);
        updateArray();
    }
    void setDelegate(std::function<void()> arrayChanged) { _arrayChanged = std::move(arrayChanged); }

    const std::vector<Pointer>& array() const { return _array; }
    size_t count() const { return _array.size(); }
    const Pointer& objectAtIndex(size_t index) const { return _array.at(index); }

    void updateArray() {
        checkThread();
        std::vector<Pointer> candidates = _find();
        _array.clear();
        _held.clear();
        for (auto& record : candidates)
            if (shouldInclude(*record) && _held.insert(record->notificationObject()).second)
                _array.push_back(std::move(record));
        sort();
        tell();
    }

private:
    static void checkThread() { ZuSqlite::defaultDatabase(); }

    ObserverToken observe(const std::string& key) {
        return R::propertyCenter().addObserver(key, nullptr, [this, key](const Notification& n) {
            if (!_held.count(n.object)) return;
            propertyChanged(R::recordFromNotification(n), key);
        });
    }

    bool shouldInclude(const R& record) const {
        if (_includeKey.empty() || !_include) return true;
        return _include(record, _usesObject ? _includeObject : nullptr);
    }

    void recordAdded(const Pointer& record) {
        checkThread();
        if (!record || _held.count(record->notificationObject()) || !shouldInclude(*record)) return;
        _held.insert(record->notificationObject());
        // Where appending and sorting again would put it: after every record not greater.
        auto at =
            std::upper_bound(_array.begin(), _array.end(), record,
                             [this](const Pointer& a, const Pointer& b) { return _compare(*a, *b) < 0; });
        _array.insert(at, record);
        tell();
    }

    void recordRemoved(const Pointer& record) {
        checkThread();
        if (!record || !_held.erase(record->notificationObject())) return;
        std::erase(_array, record);
        tell();
    }

    void propertyChanged(Pointer record, const std::string& key) {
        if (key == _sortKey) {
            sort();
            tell();
        }
        if (!_includeKey.empty() && key == _includeKey && !shouldInclude(*record)) recordRemoved(record);
    }

    void reset() {
        logWarning("databaseReset for " + std::string(R::kEntityName));
        updateArray();
    }

    void sort() {
        std::stable_sort(_array.begin(), _array.end(),
                         [this](const Pointer& a, const Pointer& b) { return _compare(*a, *b) < 0; });
    }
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
    std::unordered_set<const void*> _held; // by notification object
    std::function<void()> _arrayChanged;
    bool _usesObject = false;
    std::vector<ObserverToken> _tokens;
    ObserverToken _sortToken;
    ObserverToken _includeToken;
};
