#pragma once

#include "PVPanelController.h"

#include <functional>
#include <vector>

class PVShowColumnsView;

// Columns to Show: the chooser opens with the columns now shown checked; OK shows and stores the checked
// ones, Cancel changes nothing.
class PVShowColumnsController : public PVPanelController {
public:
    using Columns = std::function<std::vector<int>()>;
    using Apply = std::function<void(const std::vector<int>&)>;

    PVShowColumnsController(PVShowColumnsView& view, Columns shownColumns, Apply showAndStore);

    void showPanel();
    void aboutToEnd(bool ok) override;

private:
    PVShowColumnsView& _view;
    Columns _shownColumns;
    Apply _showAndStore;
};
