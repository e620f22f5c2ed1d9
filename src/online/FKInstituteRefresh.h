#pragma once

#include "FKFidbClient.h"
#include "FKInstituteFields.h"

#include <optional>
#include <string>

// Brings one institute's directory details and OFX profile up to date when they are due: when forced
// (the online setup), never fetched, or fetched more than a day ago. Runs on a worker or on the main
// thread; the results are saved on the main thread into the institute of the same directory number
// as it is then, so that a bank list stored meanwhile is never overwritten by an old record.
class FKInstituteRefresh {
public:
    static constexpr double kRefreshInterval = 86400;

    FKInstituteRefresh(FKFidbClient client, FKInstituteFields fields);

    // False when a refresh that was due failed or the download was cancelled; errorText() says why.
    // The steps that succeeded before stay saved.
    bool update(bool force);
    static bool isDue(const std::optional<Date>& lastRefresh, bool force);

    const FKInstituteFields& fields() const { return _fields; }
    const std::string& errorText() const { return _errorText; }

private:
    bool updateDetails();
    bool updateProfile(bool force);
    bool fail(std::string text);

    FKFidbClient _client;
    FKInstituteFields _fields;
    std::string _errorText;
};
