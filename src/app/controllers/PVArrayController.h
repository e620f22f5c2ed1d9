#pragma once

#include "FKListView.h"
#include "Localized.h"
#include "MainThread.h"
#include "Value.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A table bound to an array of objects, in the order the controller arranges them: adds a new object
// and edits it, deletes the selected ones after asking. The default objects are dictionaries holding
// "Untitled" under each of the subclass's keys.
template <class T = Value::Dictionary> class PVArrayController {
public:
    using Objects = std::vector<T>;

    virtual ~PVArrayController() = default;

    // The view is not owned.
    void setView(FKListView* view) { _view = view; }
    void setContent(Objects objects) {
        _arranged = std::move(objects);
        rearrangeObjects();
    }
    const Objects& arrangedObjects() const { return _arranged; }

    void add() {
        endEditing();
        deselectAll();
        T object = newObject();
        _arranged.push_back(object);
        rearrangeObjects();
        selectObject(object);
        // Once the click that added it is over, so that the editor keeps the focus.
        MainThread::instance().post([this, alive = std::weak_ptr<void>(_alive)] {
            if (!alive.expired()) editSelectedColumn();
        });
    }
    void remove() {
        Objects selected = selectedObjects();
        if (selected.empty() || !_view) return;
        _view->confirmDelete(localized("Are you sure you want to delete this item?"), [this, selected] {
            removeTargets(selected);
            std::erase_if(_arranged, [&](const T& object) {
                return std::find(selected.begin(), selected.end(), object) != selected.end();
            });
            deselectAll();
            rearrangeObjects();
        });
    }

    Objects selectedObjects() const {
        Objects selected;
        if (_view)
            for (size_t row : _view->selectedRows())
                if (row < _arranged.size()) selected.push_back(_arranged[row]);
        return selected;
    }
    void selectObject(const T& object) {
        auto it = std::find(_arranged.begin(), _arranged.end(), object);
        if (_view && it != _arranged.end()) _view->selectRows({static_cast<size_t>(it - _arranged.begin())});
    }
    void edit() { editSelectedColumn(); }
    void editSelectedColumn() {
        if (!_view) return;
        std::vector<size_t> rows = _view->selectedRows();
        if (!rows.empty()) _view->editCell(rows.front(), 0);
    }
    bool canEdit() const { return !selectedObjects().empty(); }
    // Ends editing and deselects all.
    void stopEditing() {
        endEditing();
        deselectAll();
    }
    void windowWillClose() { stopEditing(); }
    // "remove" and "edit" need a selected row; every other action is always enabled.
    bool validateMenuItem(const std::string& action) const {
        return (action != "remove" && action != "edit") || canEdit();
    }

protected:
    // The keys a new object fills.
    virtual std::vector<std::string> keys() const { return {}; }
    virtual T newObject() {
        T object;
        for (const std::string& key : keys())
            object[key] = Value("Untitled");
        return object;
    }
    // Sorts `_arranged` as the table shows it; the base keeps the order of adding.
    virtual void arrange(Objects& /*objects*/) {}
    // Called with the objects about to be removed.
    virtual void removeTargets(const Objects& /*objects*/) {}

private:
    void rearrangeObjects() {
        arrange(_arranged);
        if (_view) _view->reloadData();
    }
    void endEditing() {
        if (_view) _view->stopEditing();
    }
    void deselectAll() {
        if (_view) _view->selectRows({});
    }

    FKListView* _view = nullptr;
    Objects _arranged;
    std::shared_ptr<void> _alive = std::make_shared<int>(); // the posted edit must not outlive the controller
};
