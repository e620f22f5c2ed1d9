/*
 * Runs one of two password sheets, picked at opening by whether the host has a password. The sheet
 * in use is known only through panel(), and sheet() finds it again by comparing panel views. OK
 * arrives at closePanel, which ends the panel once setPassword reports the change as done.
 */
#include "PVSetPasswordController.h"

#include "InternalInconsistencyException.h"

void PVSetPasswordController::setSheets(PVPasswordSheetView& setSheet, PVPasswordSheetView& changeSheet) {
    _setSheet = &setSheet;
    _changeSheet = &changeSheet;
}

// After this, sheet() and setOrChangePassword() assert until setSheets supplies both sheets again.
void PVSetPasswordController::forgetSheet(PVPasswordSheetView& sheet) {
    if (panel() == &sheet.panelView()) setPanel(nullptr);
    if (_setSheet == &sheet) _setSheet = nullptr;
    if (_changeSheet == &sheet) _changeSheet = nullptr;
}

PVPasswordSheetView& PVSetPasswordController::sheet() const {
    assertThat(_setSheet && _changeSheet, "password sheets not set");
    // The set sheet is also the answer when no panel is set.
    return panel() == &_changeSheet->panelView() ? *_changeSheet : *_setSheet;
}

void PVSetPasswordController::setOrChangePassword() {
    assertThat(_setSheet && _changeSheet, "password sheets not set");
    PVPasswordSheetView& shown = _host.hasPassword() ? *_changeSheet : *_setSheet;
    shown.clearFields();
    setPanel(&shown.panelView());
    shown.focusFirstField();
    showPanel();
}

void PVSetPasswordController::closePanel() {
    if (setPassword()) PVPanelController::closePanel();
}

bool PVSetPasswordController::setPassword() {
    using Field = PVPasswordSheetView::Field;
    PVPasswordSheetView& shown = sheet();
    FKPasswordCrib::Change change =
        _host.setPassword(shown.text(Field::OldPassword), shown.text(Field::NewPassword),
                          shown.text(Field::ConfirmNewPassword));
    if (change == FKPasswordCrib::Change::Done) return true;
    shown.alert(FKPasswordCrib::refusalText(change));
    shown.focusFieldAfter(change == FKPasswordCrib::Change::WrongOldPassword ? Field::OldPassword
                                                                             : Field::NewPassword,
                          kFocusDelay);
    // False makes closePanel skip the base call, so the sheet stays up for another try.
    return false;
}
