#pragma once

#include "FKPasswordCrib.h"
#include "FKUserDirectory.h"

#include <optional>
#include <string>
#include <vector>

// A user of the password window's pop-up: a handheld user on one device, or Standalone (no device).
using FKPasswordUser = FKUserDirectory::User;

// What the password window hands back when it closed with a right password.
struct FKEnteredPassword {
    FKPasswordUser user;
    std::string password;
    bool operator==(const FKEnteredPassword&) const = default;
};

// The application's password operations, as the password windows use them. The application object
// implements it over the core (FKPasswordCrib, FKDocumentPassword); tests fake it.
class FKPasswordHost {
public:
    virtual ~FKPasswordHost() = default;

    // The open database holds a crib.
    virtual bool hasPassword() = 0;
    // Sets, changes or removes (an empty new password) the open database's password after the password
    // sheet's checks, re-encrypting the stored online logins in the same transaction; on Done the
    // document and the sync controller hold the new context. The first refusal, or Done.
    virtual FKPasswordCrib::Change setPassword(const std::string& oldPassword, const std::string& newPassword,
                                               const std::string& confirmation) = 0;
    // The password rules against the open database's crib. With `updateContext` the document and the
    // sync controller take the password's context when it is right, and none when it is wrong.
    virtual bool checkPassword(const std::string& password, bool updateContext) = 0;
    // The crib of a user's database, read without disturbing the open one.
    virtual FKPasswordCrib::OtherCrib passwordCrib(const FKPasswordUser& user) = 0;
    virtual bool checkPasswordAgainstCrib(const std::string& password,
                                          const std::optional<FKPasswordCrib::Data>& crib) = 0;
    // The password rules against a user's crib; an unreadable crib admits no password.
    virtual bool checkPassword(const FKPasswordUser& user, const std::string& password) = 0;
    // The handheld users, in any order (the window sorts them).
    virtual std::vector<FKPasswordUser> palmUsers() = 0;
    // The password window closed: with the user and password it accepted, or with nothing (Cancel).
    // `switching` tells whether it was opened to switch users while a document is open.
    virtual void finishOpeningWithPassword(const std::optional<FKEnteredPassword>& entered,
                                           bool switching) = 0;
};
