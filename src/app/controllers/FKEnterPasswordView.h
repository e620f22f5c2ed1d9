#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The "Enter Password" window, application-modal, as its controller drives it.
class FKEnterPasswordView {
public:
    // One pop-up item: its title and its data, the user's device id (empty for Standalone).
    struct Item {
        std::string title;
        std::string deviceId;
        bool operator==(const Item&) const = default;
    };

    virtual ~FKEnterPasswordView() = default;

    // Fills the pop-up, selects item `selected` and lets the user choose only when `enabled`.
    virtual void setUsers(const std::vector<Item>& items, size_t selected, bool enabled) = 0;
    // The index of the selected pop-up item.
    virtual size_t selectedIndex() const = 0;
    virtual std::string password() const = 0;
    virtual void clearPassword() = 0;
    // Centred, in front and the key window, the password field focused; and ordered out.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // An alert with the single button "OK" over the window, which stays up.
    virtual void alert(const std::string& message) = 0;
    // Runs `task` on the main thread after `seconds`, unless the window is gone by then.
    virtual void runAfter(double seconds, std::function<void()> task) = 0;
};
