#pragma once

class PVPanelView;
class PVTableView;

// The base of every sheet's controller: shows its sheet, ends it with OK or Cancel, and hands over to
// another sheet and back. End codes: 1 OK, 0 cancel, 2 switched.
class PVPanelController {
public:
    static constexpr int kOK = 1;
    static constexpr int kCancel = 0;
    static constexpr int kSwitched = 2;

    explicit PVPanelController(PVPanelView* panel = nullptr) : _panel(panel) {}
    virtual ~PVPanelController() = default;
    PVPanelController(const PVPanelController&) = delete;
    PVPanelController& operator=(const PVPanelController&) = delete;

    void showPanel();
    // InternalInconsistencyException when `panel` has no delegate.
    void doShowPanel(PVPanelView& panel);
    virtual void closePanel();
    virtual void cancelPanel();
    // Closing the sheet's window counts as Cancel.
    void windowWillClose() { cancelPanel(); }

    void switchPanels(PVPanelView& oldPanel, PVPanelView& newPanel, int returnCode);
    void switchPanels(PVPanelView& oldPanel, PVPanelView& newPanel) {
        switchPanels(oldPanel, newPanel, kSwitched);
    }
    void switchPanelsAndSetPrevious(PVPanelView& oldPanel, PVPanelView& newPanel);
    // This sheet replaces `other`'s, which comes back when this one ends.
    void switchFrom(PVPanelController& other);

    // Sent to the ending sheet's delegate.
    void didEndSheet(int returnCode);
    // Subclasses save or discard their edits here; not sent for a switch.
    virtual void aboutToEnd(bool /*ok*/) {}
    // Sent to the delegate of a sheet that comes up through a switch.
    virtual void aboutToSwitch() {}

    // Edits column 0 of the list view's selected row.
    void editSelectedColumn();
    void edit() { editSelectedColumn(); }

    PVPanelView* panel() const { return _panel; }
    void setPanel(PVPanelView* panel) { _panel = panel; }
    void setPreviousPanel(PVPanelView* panel) { _previousPanel = panel; }
    void setListView(PVTableView* listView) { _listView = listView; }

private:
    void endPanel(int returnCode);

    PVPanelView* _panel = nullptr;
    PVTableView* _listView = nullptr;
    PVPanelView* _previousPanel = nullptr; // not owned; set between a switch and the end of this sheet
};
