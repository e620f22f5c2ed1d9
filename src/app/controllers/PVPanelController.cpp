/*
 * Shows, ends and exchanges sheets on behalf of their controllers. Each ending goes through
 * endSheet, which closes the sheet and then tells its delegate, whose aboutToEnd runs only for OK
 * or Cancel. A sheet reached through switchFrom remembers the one it replaced, and ending it
 * brings that one back.
 */
#include "PVPanelController.h"

#include "InternalInconsistencyException.h"
#include "PVPanelView.h"
#include "PVTableView.h"

#include <fmt/format.h>

namespace {
// The sheet's delegate hears of the end, as a sheet's modal delegate does.
void endSheet(PVPanelView& panel, int returnCode) {
    panel.endSheet(returnCode);
    if (PVPanelController* delegate = panel.delegate()) delegate->didEndSheet(returnCode);
}
} // namespace

void PVPanelController::showPanel() {
    assertThat(_panel != nullptr, "panel controller without a panel");
    doShowPanel(*_panel);
}

void PVPanelController::doShowPanel(PVPanelView& panel) {
    if (!panel.delegate())
        throw InternalInconsistencyException(
            fmt::format("panel {} must have a delegate to use with PVPanelController", panel.name()));
    panel.beginSheet();
}

void PVPanelController::closePanel() {
    endPanel(kOK);
}

void PVPanelController::cancelPanel() {
    endPanel(kCancel);
}

void PVPanelController::endPanel(int returnCode) {
    assertThat(_panel != nullptr, "panel controller without a panel");
    if (PVPanelView* previous = _previousPanel) {
        // Cleared before switching, so the return happens once and a later end of this sheet just
        // closes it.
        _previousPanel = nullptr;
        // The real end code is passed on instead of kSwitched, so this sheet's delegate still
        // saves or discards its edits on the way back.
        switchPanels(*_panel, *previous, returnCode);
        return;
    }
    endSheet(*_panel, returnCode);
}

void PVPanelController::switchPanels(PVPanelView& oldPanel, PVPanelView& newPanel, int returnCode) {
    // A sheet that is not visible is not ended, and its delegate hears nothing.
    if (oldPanel.isVisible()) endSheet(oldPanel, returnCode);
    if (PVPanelController* delegate = newPanel.delegate()) delegate->aboutToSwitch();
    doShowPanel(newPanel);
}

void PVPanelController::switchPanelsAndSetPrevious(PVPanelView& oldPanel, PVPanelView& newPanel) {
    // Remembered by the controller this is called on, so that must be the new panel's controller:
    // endPanel later goes from its own _panel back to this one.
    _previousPanel = &oldPanel;
    switchPanels(oldPanel, newPanel);
}

void PVPanelController::switchFrom(PVPanelController& other) {
    assertThat(other.panel() != nullptr && _panel != nullptr, "panel controller without a panel");
    switchPanelsAndSetPrevious(*other.panel(), *_panel);
}

void PVPanelController::didEndSheet(int returnCode) {
    if (returnCode != kSwitched) aboutToEnd(returnCode == kOK);
}

void PVPanelController::editSelectedColumn() {
    if (!_listView) return;
    std::vector<size_t> rows = _listView->selectedRows();
    if (!rows.empty()) _listView->editCell(rows.front(), 0);
}
