#pragma once

// A combo box fed by a PVModelDataSource.
class PVComboBoxView {
public:
    virtual ~PVComboBoxView() = default;
    // The items changed: ask for their number and values again.
    virtual void reloadData() = 0;
};
