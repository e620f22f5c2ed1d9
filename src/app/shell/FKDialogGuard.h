#pragma once

class FKWorkInProgress;
class QDialog;
class QMessageBox;

// Sheets and alerts hold the work-in-progress guard from open() to finished, so that nothing closes the
// document under them.
class FKDialogGuard {
public:
    // Holds `guard` from now until `dialog` finishes or is destroyed.
    static void holdUntilFinished(QDialog& dialog, FKWorkInProgress& guard);
    // Opens `alert`, deleted once closed, holding `guard` (when given) until it finishes.
    static void openAlert(QMessageBox* alert, FKWorkInProgress* guard);
};
