#pragma once

#include "FKBlowfishContext.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The fixed text whose encryption under a password is a database's password crib. The handheld makes
// its crib from the same 40 bytes, and the sync compares cribs byte for byte: never change it.
inline constexpr std::string_view kPasswordCrib = "Fenmark: the password crib of this file.";
static_assert(kPasswordCrib.size() == 40, "the crib is five whole blocks");

// A password is right when it reproduces the crib; a database without a crib has no password. The
// crib is the raw setting kPasswordCribName of the database; the password itself is never stored.
class FKPasswordCrib {
public:
    using Data = FKBlowfishContext::Data;
    using Context = std::shared_ptr<FKBlowfishContext>;

    // The crib of another database file, read without disturbing the open one.
    struct OtherCrib {
        enum class Status { NoCrib, Crib, Unreadable };
        Status status = Status::NoCrib;
        Data crib;
    };

    // Why a change of password was refused, or that it was made.
    enum class Change { Done, WrongOldPassword, ConfirmationDiffers, InvalidNewPassword };

    // The crib that `context` makes.
    static Data cribForContext(const FKBlowfishContext& context);
    // No crib: only the empty password is right. A crib: the non-empty password that made it, exactly.
    static bool checkPasswordAgainstCrib(const std::string& password,
                                         const std::optional<Data>& passwordCrib);
    // The same against another database's crib: an unreadable one admits no password at all.
    static bool checkPasswordAgainstCrib(const std::string& password, const OtherCrib& passwordCrib);

    // The crib of the open (default) database; nothing when it has no password.
    static std::optional<Data> passwordCrib();
    static bool hasPassword() { return passwordCrib().has_value(); }
    // A non-empty password: stores its crib and returns its context. The empty one removes the crib
    // and returns no context.
    static Context setPassword(const std::string& password);
    // The password rules against the open database's crib. `context`, when given, receives the
    // password's context whatever the outcome: none without a crib or for the empty password.
    static bool checkPassword(const std::string& password, Context* context = nullptr);
    // A new password is the empty one (no password), or at least two UTF-16 units not all the same.
    static bool validateNewPassword(const std::string& password);
    // Sets, changes or removes (empty new password) the open database's password after the checks of
    // the password panel, in order; `context` receives the new context when done.
    static Change changePassword(const std::string& oldPassword, const std::string& newPassword,
                                 const std::string& confirmation, Context* context);
    // The alert text of a refused change.
    static std::string refusalText(Change change);

    // A missing or empty file has no crib; a file that cannot be read as a database is Unreadable.
    static OtherCrib passwordCribAtPath(const std::string& path);
};
