#pragma once

#include "FKDRecord.h"
#include "Value.h"

#include <algorithm>
#include <memory>
#include <string>

class FKListView;

// Edits records in a list window's table: one row per record, one column per property named by the
// column's identifier. Subclasses supply the records.
class FKListController {
public:
    using Pointer = std::shared_ptr<FKDRecord>;

    virtual ~FKListController() = default;

    // The view is not owned; the window calls awakeFromNib once it is set.
    void setView(FKListView* view) { _view = view; }
    virtual void awakeFromNib() { updateButtons(); }

    void updateList(bool reload);
    size_t numberOfRows();
    // Null for an empty identifier.
    Value objectValue(const std::string& identifier, size_t row);
    // Sets the property, saves the record and selects it again where sorting put it. Ignored for an
    // empty identifier; false for a value validateValue refuses.
    bool setObjectValue(const Value& value, const std::string& identifier, size_t row);

    void selectionDidChange() { updateButtons(); }
    virtual void windowDidResignKey() { stopEditing(); }

    FKDRecord::Records selectedObjects();
    // Selects the record's row alone; deselects all when it is not listed.
    void selectObject(const Pointer& record);

    virtual void edit();
    virtual void add();
    // Asks first; only Delete deletes.
    virtual void deleteSelected();

    // The question for deleting `count` records.
    static std::string deleteMessage(size_t count);

protected:
    // The records to show; ownership passes to the controller.
    virtual FKDRecord::Records createList() { return {}; }
    // A new unsaved record.
    virtual Pointer createNewObject() { return nullptr; }
    virtual void doDelete(FKDRecord& record) { record.deleteRecord(); }
    // After every rebuild of the list.
    virtual void didUpdateList() {}
    // Whether `value` may go under `key` of `record`; a subclass that refuses tells the user why.
    virtual bool validateValue(FKDRecord& /*record*/, const std::string& /*key*/, const Value& /*value*/) {
        return true;
    }
    // After `key` of `record` took a value, before the record is saved.
    virtual void didSetValue(FKDRecord& /*record*/, const std::string& /*key*/) {}

    const FKDRecord::Records& items() const { return _items; }
    FKListView* view() const { return _view; }
    void stopEditing();
    // The records in the order `compare` (negative, zero or positive) gives them.
    template <class List, class Compare> static FKDRecord::Records sorted(List list, Compare compare) {
        std::stable_sort(list.begin(), list.end(), [&](auto& a, auto& b) { return compare(*a, *b) < 0; });
        return {list.begin(), list.end()};
    }

private:
    // Builds the list on first demand.
    void ensureList();
    void updateButtons();
    void deleteRecords(const FKDRecord::Records& records);

    FKListView* _view = nullptr;
    FKDRecord::Records _items;
    bool _listed = false;
};
