#pragma once

#include <string>

// The online password window as its controller sees it.
class FKAccountPasswordView {
public:
    virtual ~FKAccountPasswordView() = default;

    // Shows the account's name and an empty password field, application-modal.
    virtual void showForAccount(const std::string& accountName) = 0;
    virtual std::string passwordText() const = 0;
    virtual void endWindow() = 0;
};
