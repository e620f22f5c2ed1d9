/*
 * Carries column tags between the chooser and the two callbacks, keeping no column list of its
 * own.
 */
#include "PVShowColumnsController.h"

#include "PVShowColumnsView.h"

PVShowColumnsController::PVShowColumnsController(PVShowColumnsView& view, Columns shownColumns,
                                                 Apply showAndStore)
    : PVPanelController(&view.panelView()), _view(view), _shownColumns(std::move(shownColumns)),
      _showAndStore(std::move(showAndStore)) {}

void PVShowColumnsController::showPanel() {
    // Asked anew at each opening, so ticks left by a cancelled one are replaced.
    _view.setCheckedTags(_shownColumns());
    PVPanelController::showPanel();
}

void PVShowColumnsController::aboutToEnd(bool ok) {
    if (ok) _showAndStore(_view.checkedTags());
}
