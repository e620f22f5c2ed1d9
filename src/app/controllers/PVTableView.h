#pragma once

#include <cstddef>
#include <vector>

// The table a controller edits: rows by index, in the order shown.
class PVTableView {
public:
    virtual ~PVTableView() = default;

    virtual void reloadData() = 0;
    // Ascending.
    virtual std::vector<size_t> selectedRows() const = 0;
    // Replaces the selection.
    virtual void selectRows(const std::vector<size_t>& rows) = 0;
    // Starts editing the cell, its text selected.
    virtual void editCell(size_t row, int column) = 0;
    // Ends any editing in the table's window, keeping what was typed.
    virtual void stopEditing() = 0;
};
