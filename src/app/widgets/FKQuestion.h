#pragma once

#include <functional>
#include <string>

class QWidget;

// A question before a destructive action: the default button "Cancel" and the action's button, opened
// window-modal over `window` without a nested event loop; `onConfirm` runs only for the action.
class FKQuestion {
public:
    static void open(QWidget* window, const std::string& message, const std::string& action,
                     std::function<void()> onConfirm);
};
