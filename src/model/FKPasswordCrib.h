#pragma once

#include "FKBlowfishContext.h"

#include <optional>
#include <string>
#include <string_view>

// The fixed text whose encryption under a password is a database's password crib. The handheld makes
// its crib from the same 40 bytes, and the sync compares cribs byte for byte: never change it.
inline constexpr std::string_view kPasswordCrib = "Fenmark: the password crib of this file.";
static_assert(kPasswordCrib.size() == 40, "the crib is five whole blocks");

// A password is right when it reproduces the crib; a database without a crib has no password.
class FKPasswordCrib {
public:
    using Data = FKBlowfishContext::Data;

    // The crib that `context` makes.
    static Data cribForContext(const FKBlowfishContext& context);
    // No crib: only the empty password is right. A crib: the non-empty password that made it, exactly.
    static bool checkPasswordAgainstCrib(const std::string& password,
                                         const std::optional<Data>& passwordCrib);
};
