#pragma once

#include <functional>

class QWidget;

// Where a user action begins: a failure of the action is logged and shown on `window`, and goes no
// further into Qt's event loop.
class UserAction {
public:
    static void run(QWidget* window, const std::function<void()>& action);
};
