#pragma once

#include <functional>
#include <string>

// The alerts with which a list of transactions asks before it deletes and tells what it refused.
class FKRegisterAlerts {
public:
    virtual ~FKRegisterAlerts() = default;

    // An alert with `message`, the default button "Cancel" and the button `action`, which runs
    // `onConfirm`.
    virtual void confirm(const std::string& message, const std::string& action,
                         std::function<void()> onConfirm) = 0;
    // An alert with the single button "OK".
    virtual void alert(const std::string& message) = 0;
};
