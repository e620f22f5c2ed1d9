#pragma once

#include "PVPanelView.h"

#include <string>

// One of the two password sheets: Set Password (new password and confirmation) or Change Password
// (old password too).
class PVPasswordSheetView {
public:
    enum class Field { OldPassword, NewPassword, ConfirmNewPassword };

    virtual ~PVPasswordSheetView() = default;

    // The sheet itself, which the panel controller shows and ends.
    virtual PVPanelView& panelView() = 0;

    // The field's text; empty for a field the sheet does not have.
    virtual std::string text(Field field) const = 0;
    virtual void clearFields() = 0;
    // The sheet's first field gets the focus.
    virtual void focusFirstField() = 0;
    // `field` gets the focus after `seconds`, once the alert before it has gone.
    virtual void focusFieldAfter(Field field, double seconds) = 0;
    // An alert with the single button "OK" over the sheet, which stays up.
    virtual void alert(const std::string& message) = 0;
};
