/*
 * Implements the password host for tests by passing each request to the core and keeping the
 * results in public members. A test fills users and paths beforehand, then reads the contexts and
 * the finished list. The document and sync contexts are always set together here, so they stay
 * equal unless a test changes one.
 */
#pragma once

#include "FKDocumentPassword.h"
#include "FKPasswordHost.h"

#include <map>
#include <string>
#include <vector>

// The application's password operations over the core, as the application object implements them,
// with the document's and the sync controller's contexts kept here. Users' databases are files by
// device id; every outcome of the password window is recorded.
class CorePasswordHost : public FKPasswordHost {
public:
    // The defaulted comparison lets a test check recorded outcomes against expected ones directly.
    struct Finished {
        std::optional<FKEnteredPassword> entered;
        bool switching;
        bool operator==(const Finished&) const = default;
    };

    bool hasPassword() override { return FKPasswordCrib::hasPassword(); }
    FKPasswordCrib::Change setPassword(const std::string& oldPassword, const std::string& newPassword,
                                       const std::string& confirmation) override {
        FKDocumentPassword::Changed changed =
            FKDocumentPassword::change(documentContext, oldPassword, newPassword, confirmation);
        // Any other outcome leaves both contexts as they were.
        if (changed.change == FKPasswordCrib::Change::Done) documentContext = syncContext = changed.context;
        return changed.change;
    }
    bool checkPassword(const std::string& password, bool updateContext) override {
        FKDocumentPassword::Checked checked = FKDocumentPassword::check(password);
        // Both contexts take the result's context whatever `right` says; without updateContext the
        // check changes nothing here.
        if (updateContext) documentContext = syncContext = checked.context;
        return checked.right;
    }
    FKPasswordCrib::OtherCrib passwordCrib(const FKPasswordUser& user) override {
        // A device without a path gives a default OtherCrib, and no file is read.
        auto path = paths.find(user.deviceId);
        return path == paths.end() ? FKPasswordCrib::OtherCrib()
                                   : FKPasswordCrib::passwordCribAtPath(path->second);
    }
    bool checkPasswordAgainstCrib(const std::string& password,
                                  const std::optional<FKPasswordCrib::Data>& crib) override {
        return FKPasswordCrib::checkPasswordAgainstCrib(password, crib);
    }
    bool checkPassword(const FKPasswordUser& user, const std::string& password) override {
        // Looks the user's crib up afresh on each call, so a change in paths or in the file takes
        // effect at once.
        return FKPasswordCrib::checkPasswordAgainstCrib(password, passwordCrib(user));
    }
    std::vector<FKPasswordUser> palmUsers() override { return users; }
    void finishOpeningWithPassword(const std::optional<FKEnteredPassword>& entered, bool switching) override {
        // Appended in call order, so the list also shows how often the window finished.
        finished.push_back({entered, switching});
    }

    std::vector<FKPasswordUser> users;
    std::map<std::string, std::string> paths; // device id ("" for Standalone) → database file
    FKDocumentPassword::Context documentContext;
    FKDocumentPassword::Context syncContext;
    std::vector<Finished> finished;
};
