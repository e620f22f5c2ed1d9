#pragma once

#include <vector>

class PVPanelView;

// The column chooser: one check box per register column, by column tag.
class PVShowColumnsView {
public:
    virtual ~PVShowColumnsView() = default;

    virtual PVPanelView& panelView() = 0;
    virtual void setCheckedTags(const std::vector<int>& tags) = 0;
    // Ascending.
    virtual std::vector<int> checkedTags() const = 0;
};
