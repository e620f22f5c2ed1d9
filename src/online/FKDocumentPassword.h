#pragma once

#include "FKPasswordCrib.h"

#include <optional>
#include <string>

// The open database's password and the password context its document holds.
class FKDocumentPassword {
public:
    using Context = FKPasswordCrib::Context;

    struct Changed {
        FKPasswordCrib::Change change;
        Context context; // the new one when Done
    };
    struct Checked {
        bool right;
        Context context; // none for a wrong password
    };

    // FKPasswordCrib::changePassword, and the stored logins re-encrypted from `current` to the new
    // context, in one database transaction. A failure rolls it back, reads the accounts and the crib
    // again, so that memory matches the file, and passes on.
    static Changed change(const Context& current, const std::string& oldPassword,
                          const std::string& newPassword, const std::string& confirmation);
    // The password rules against the open database's crib; a wrong password leaves no context.
    static Checked check(const std::string& password);
    // The context the just-opened database keeps: none when it has no crib, `candidate` when that
    // reproduces the crib; nothing when the document must not stay open (a wrong or missing context).
    static std::optional<Context> openingContext(const Context& candidate);
};
