#include "PVPanelController.h"

#include "InternalInconsistencyException.h"
#include "PVPanelView.h"
#include "PVTableView.h"

#include <fmt/format.h>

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
        _previousPanel = nullptr;
        switchPanels(*_panel, *previous, returnCode);
        return;
    }
    _panel->endSheet(returnCode);
    if (PVPanelController* delegate = _panel->delegate()) delegate->didEndSheet(returnCode);
}

void PVPanelController::switchPanels(PVPanelView& oldPanel, PVPanelView& newPanel, int returnCode) {
    if (oldPanel.isVisible()) {
        oldPanel.endSheet(returnCode);
        if (PVPanelController* delegate = oldPanel.delegate()) delegate->didEndSheet(returnCode);
    }
    if (PVPanelController* delegate = newPanel.delegate()) delegate->aboutToSwitch();
    doShowPanel(newPanel);
}

void PVPanelController::switchPanelsAndSetPrevious(PVPanelView& oldPanel, PVPanelView& newPanel) {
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
