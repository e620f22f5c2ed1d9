/*
 * Tells whether a password is right without storing the password itself: a fixed text is encrypted
 * with it, and the result, the crib, is kept as a setting. To check a password, the same text is
 * encrypted again and the two results are compared. Settings are read from and written to the
 * default database, so passwordCribAtPath has to switch that database for a moment to read another
 * file's crib. No crib means no password, which the empty password matches.
 */
#include "FKPasswordCrib.h"

#include "FKDSetting.h"
#include "Localized.h"
#include "Log.h"
#include "ZuSqlite.h"

#include <filesystem>
#include <vector>

namespace {
// UTF-16 code units, which is how the password panel counts characters.
std::vector<uint32_t> utf16Units(const std::string& text) {
    std::vector<uint32_t> units;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. The
        // bytes E2 82 AC give 2, then 0x82, then 0x20AC.
        uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Points beyond 16 bits take two units: 0x1F600 becomes 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            units.push_back(0xD800 + ((point - 0x10000) >> 10));
            units.push_back(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units.push_back(point);
        }
        i += length;
    }
    return units;
}

// Puts the open database back however the reading of another one ends.
class DefaultDatabaseRestorer {
public:
    // The shared pointer also keeps the previous database alive while another one is the default.
    DefaultDatabaseRestorer() : _saved(ZuSqlite::defaultDatabase()) {}
    ~DefaultDatabaseRestorer() { ZuSqlite::setDefaultDatabase(_saved); }
    DefaultDatabaseRestorer(const DefaultDatabaseRestorer&) = delete;
    DefaultDatabaseRestorer& operator=(const DefaultDatabaseRestorer&) = delete;

private:
    std::shared_ptr<ZuSqlite> _saved;
};
} // namespace

// Checking relies on the same password giving the same bytes each time.
FKPasswordCrib::Data FKPasswordCrib::cribForContext(const FKBlowfishContext& context) {
    return context.encrypt(Data(kPasswordCrib.begin(), kPasswordCrib.end()));
}

bool FKPasswordCrib::checkPasswordAgainstCrib(const std::string& password,
                                              const std::optional<Data>& passwordCrib) {
    // Without a crib only the empty password fits; with one, the empty password is refused before
    // a context is made from it.
    if (!passwordCrib) return password.empty();
    return !password.empty() && cribForContext(FKBlowfishContext(password)) == *passwordCrib;
}

bool FKPasswordCrib::checkPasswordAgainstCrib(const std::string& password, const OtherCrib& passwordCrib) {
    switch (passwordCrib.status) {
    case OtherCrib::Status::NoCrib:
        return checkPasswordAgainstCrib(password, std::nullopt);
    case OtherCrib::Status::Crib:
        return checkPasswordAgainstCrib(password, passwordCrib.crib);
    // Refuses even the empty password, since it is not known whether the file has one.
    case OtherCrib::Status::Unreadable:
        break;
    }
    return false;
}

std::optional<FKPasswordCrib::Data> FKPasswordCrib::passwordCrib() {
    return FKDSetting::valueForName(kPasswordCribName);
}

// Returns the context for the new password, or nullptr when the empty password takes the crib
// away.
FKPasswordCrib::Context FKPasswordCrib::setPassword(const std::string& password) {
    if (password.empty()) {
        FKDSetting::setValue(std::nullopt, kPasswordCribName);
        return nullptr;
    }
    auto context = std::make_shared<FKBlowfishContext>(password);
    FKDSetting::setValue(cribForContext(*context), kPasswordCribName);
    return context;
}

// `context` is filled in before the comparison, so callers may use it only when the result is
// true. The one context serves both the check and the caller.
bool FKPasswordCrib::checkPassword(const std::string& password, Context* context) {
    std::optional<Data> crib = passwordCrib();
    Context made = crib && !password.empty() ? std::make_shared<FKBlowfishContext>(password) : nullptr;
    if (context) *context = made;
    if (!crib) return password.empty();
    return made && cribForContext(*made) == *crib;
}

bool FKPasswordCrib::validateNewPassword(const std::string& password) {
    std::vector<uint32_t> units = utf16Units(password);
    // The empty password is allowed, as it means having none. Otherwise two different units are
    // needed: "aa" is refused, "ab" is accepted.
    if (units.empty()) return true;
    if (units.size() == 1) return false;
    for (uint32_t unit : units)
        if (unit != units.front()) return true;
    return false;
}

FKPasswordCrib::Change FKPasswordCrib::changePassword(const std::string& oldPassword,
                                                      const std::string& newPassword,
                                                      const std::string& confirmation, Context* context) {
    // The first test that fails decides the answer. Nothing is stored and `context` stays
    // untouched until all three have passed.
    if (!checkPassword(oldPassword)) return Change::WrongOldPassword;
    if (newPassword != confirmation) return Change::ConfirmationDiffers;
    if (!validateNewPassword(newPassword)) return Change::InvalidNewPassword;
    Context made = setPassword(newPassword);
    if (context) *context = made;
    return Change::Done;
}

std::string FKPasswordCrib::refusalText(Change change) {
    switch (change) {
    case Change::WrongOldPassword:
        return localized("Your old password is incorrect. Passwords are case-sensitive.");
    case Change::ConfirmationDiffers:
        return localized("Your new password doesn't match the confirm password.");
    case Change::InvalidNewPassword:
        return localized("Passwords must be at least 2 characters and have at least two unique characters.");
    // Done is no refusal and has no text. Without a default label, compilers can warn when a new
    // Change is not handled here.
    case Change::Done:
        break;
    }
    return "";
}

FKPasswordCrib::OtherCrib FKPasswordCrib::passwordCribAtPath(const std::string& path) {
    // An empty file opens as a new database, without a password. The file is not known to be ours yet:
    // it is only read, so that another program's file keeps every byte of its header.
    std::error_code failed;
    if (!std::filesystem::exists(path, failed) || std::filesystem::file_size(path, failed) == 0) return {};
    // Declared outside the try block so that the previous database comes back after a return as
    // well as after an exception. Until then, settings read anywhere come from the other file.
    DefaultDatabaseRestorer restorer;
    try {
        ZuSqlite::setDefaultDatabase(ZuSqlite::openForReading(path));
        std::optional<Data> crib = passwordCrib();
        if (!crib) return {};
        return {OtherCrib::Status::Crib, *crib};
    } catch (const std::exception& e) {
        logWarning("The password crib of " + path + " could not be read: " + e.what());
        // Kept apart from a file without a crib, which would accept the empty password.
        return {OtherCrib::Status::Unreadable, {}};
    }
}
