#pragma once

#include <string>

// The online setup's check box and its five fields.
struct FKOnlineSetupForm {
    bool online = false;
    std::string bankName;
    std::string customerId;
    std::string password;
    std::string clientUID;
    std::string accountNumber;

    bool operator==(const FKOnlineSetupForm&) const = default;
};
