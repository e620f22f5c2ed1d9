#pragma once

#include <functional>
#include <string>

class QWidget;

// A question before an action: the default button "Cancel" and the action's button, opened window-modal
// over `window` without a nested event loop; `onConfirm` runs only for the action, `onCancel` (if any)
// for any other end.
class FKQuestion {
public:
    static void open(QWidget* window, const std::string& message, const std::string& action,
                     std::function<void()> onConfirm, std::function<void()> onCancel = {});
};
