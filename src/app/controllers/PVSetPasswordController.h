#pragma once

#include "FKPasswordHost.h"
#include "PVPanelController.h"
#include "PVPasswordSheetView.h"

// The Set Password menu item's target: sets, changes or removes the open database's password through
// the change sheet (the database has a password) or the set sheet (it has none).
class PVSetPasswordController : public PVPanelController {
public:
    static constexpr double kFocusDelay = 0.1;

    explicit PVSetPasswordController(FKPasswordHost& host) : _host(host) {}

    // The two sheets, before the first setOrChangePassword.
    void setSheets(PVPasswordSheetView& setSheet, PVPasswordSheetView& changeSheet);
    // A sheet that goes (its window may delete it first) is shown no more.
    void forgetSheet(PVPasswordSheetView& sheet);
    // Empties the fields and shows the sheet that fits the open database.
    void setOrChangePassword();
    // OK: ends the sheet only when setPassword stores the password.
    void closePanel() override;
    // The host's checks and change: a refusal alerts its text and puts the focus back, after
    // kFocusDelay, on the old password (wrong) or the new password (mismatch, too weak).
    bool setPassword();

private:
    PVPasswordSheetView& sheet() const;

    FKPasswordHost& _host;
    PVPasswordSheetView* _setSheet = nullptr;
    PVPasswordSheetView* _changeSheet = nullptr;
};
