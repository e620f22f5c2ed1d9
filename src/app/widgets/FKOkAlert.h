#pragma once

#include <string>

class FKWorkInProgress;
class QLineEdit;
class QMessageBox;
class QWidget;

// A warning with the single button "OK", opened window-modal over `window` without a nested event
// loop; it deletes itself when it ends. The text is plain, since it may hold the user's own text. Given
// the guard, it holds it until it ends.
class FKOkAlert {
public:
    static QMessageBox* open(QWidget* window, const std::string& message, FKWorkInProgress* guard = nullptr);
    // The same for news that is no warning, such as what an import brought.
    static QMessageBox* inform(QWidget* window, const std::string& message,
                               FKWorkInProgress* guard = nullptr);
    // The warning that refuses what `field` holds, over the field's window. The typed text stays; once
    // the alert ends the field has the focus and its whole text selected, to be corrected or typed over.
    static QMessageBox* refuse(QLineEdit* field, const std::string& message);
};
