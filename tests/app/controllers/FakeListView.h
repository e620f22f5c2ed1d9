/*
 * Stands in for a list window in controller tests. Calls that change the window are counted or
 * stored, and the selection comes back from the same field that selectRows or the test wrote.
 */
#pragma once

#include "FKListView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A list window that remembers what it was told and answers the delete question as set.
class FakeListView : public FKListView {
public:
    void reloadData() override { ++reloads; }
    std::vector<size_t> selectedRows() const override { return selected; }
    // Only stores the rows; the controller is not told of a changed selection.
    void selectRows(const std::vector<size_t>& rows) override { selected = rows; }
    void editCell(size_t row, int column) override { edited = {row, column}; }
    void stopEditing() override { ++stops; }
    void setEditEnabled(bool enabled) override { editEnabled = enabled; }
    void setDeleteEnabled(bool enabled) override { deleteEnabled = enabled; }
    void confirmDelete(const std::string& message, std::function<void()> onDelete) override {
        asked = message;
        // Deletion is declined by default. When answerDelete is set, onDelete runs before this
        // call returns.
        if (answerDelete) onDelete();
    }
    void showAlert(const std::string& message, const std::string& informative) override {
        alerts.push_back(informative.empty() ? message : message + " / " + informative);
    }

    std::vector<size_t> selected;
    // A pair that no real cell has, so a test can see that no editing was started.
    std::pair<size_t, int> edited{SIZE_MAX, -1};
    int reloads = 0, stops = 0;
    bool editEnabled = false, deleteEnabled = false, answerDelete = false;
    std::string asked;
    std::vector<std::string> alerts;
};
