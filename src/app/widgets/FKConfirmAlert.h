#pragma once

#include <functional>
#include <string>

class FKWorkInProgress;
class QMessageBox;
class QWidget;

// The question before a destructive action: "Cancel" (or `refusal`) is the default button, `action` the
// other, which alone runs `onConfirm` (as a user action, its failures shown). Opened window-modal over
// `window` without a nested event loop; it deletes itself when it ends and holds `guard`, when given,
// until then.
class FKConfirmAlert {
public:
    static QMessageBox* open(QWidget* window, const std::string& message, const std::string& action,
                             std::function<void()> onConfirm, FKWorkInProgress* guard = nullptr,
                             const std::string& refusal = {});
};
