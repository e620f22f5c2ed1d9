#pragma once

#include "PVPasswordSheetView.h"
#include "PVSheet.h"

class PVSetPasswordController;
class QFormLayout;
class QLineEdit;

// The Set Password sheet (new password and confirmation) or the Change Password sheet (the old
// password too), over its controller.
class PVSetPasswordSheet : public PVSheet, public PVPasswordSheetView {
    Q_OBJECT
public:
    enum class Kind { Set, Change };

    // The controller outlives the sheet.
    PVSetPasswordSheet(QWidget* mainWindow, PVSetPasswordController& controller, Kind kind);
    ~PVSetPasswordSheet() override;

    PVPanelView& panelView() override { return *this; }
    std::string text(Field field) const override;
    void clearFields() override;
    void focusFirstField() override;
    void focusFieldAfter(Field field, double seconds) override;
    void alert(const std::string& message) override;

    // nullptr for the old password of the Set sheet.
    QLineEdit* field(Field field) const;

private:
    QLineEdit* addField(QFormLayout* form, const QString& label, const char* name);

    PVSetPasswordController& _controller;
    QLineEdit* _oldPassword = nullptr;
    QLineEdit* _newPassword;
    QLineEdit* _confirmNewPassword;
};
