#pragma once

#include "COfxClient.h"
#include "Date.h"

#include <optional>
#include <string>

class FKDFinancialInstitute;

// A copy of the institute fields that a refresh reads and writes. The main thread makes it from the
// record, so that a worker thread never touches the record itself. Empty texts stand for none.
struct FKInstituteFields {
    int iUid = 0;
    std::string name;
    std::optional<Date> lastUpdate;
    std::optional<Date> lastProfileUpdate;
    int infoVersion = 0;
    std::string url;
    std::string org;
    std::string fid;
    std::string appId;
    std::string appVer;
    std::string profile;
    bool requiresClientUID = false;

    static FKInstituteFields of(const FKDFinancialInstitute& institute);
    // A sign-on to the bank's OFX server as this user.
    COfxClient::SignOn signOn(std::string userId, std::string password) const;
    // The directory's details, into the record (not saved).
    void applyDetailsTo(FKDFinancialInstitute& institute) const;
};
