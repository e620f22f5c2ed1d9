#pragma once

class UserDefaults;

// The registered defaults of the application, the first step of start-up.
class FKDefaults {
public:
    // Registers the bundle's "application_defaults.plist" with "showDecimals" YES, and stores
    // "showDecimals" YES for a user who has no value of it.
    static void registerDefaults(UserDefaults& defaults);
};
