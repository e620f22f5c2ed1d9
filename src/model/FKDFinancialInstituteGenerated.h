#pragma once

#include "FKDRecordClass.h"

class FKDFinancialInstitute;

// The persistence of the financial_institutes table: the directory's institutions.
class FKDFinancialInstituteGenerated : public FKDRecordClass<FKDFinancialInstitute> {
public:
    static constexpr const char* kEntityName = "FinancialInstitute";
    enum Column : int {
        kIdentifier,
        kIUid,
        kName,
        kLastUpdate,
        kLastProfileUpdate,
        kInfoVersion,
        kUrl,
        kOrg,
        kFid,
        kAppId,
        kAppVer,
        kProfile,
        kDeleted,
        kModified,
    };
    static const FKDEntityDescription& entityDescription();

    static List financialInstitutes() { return findAll(); }
    static List financialInstitutesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(IUid, int, kIUid)
    FKD_FINDERS(Name, std::string, kName)

    FKD_INTEGER(iUid, IUid, kIUid)
    FKD_TEXT(name, Name, kName)
    FKD_DATE(lastUpdate, LastUpdate, kLastUpdate)
    FKD_DATE(lastProfileUpdate, LastProfileUpdate, kLastProfileUpdate)
    FKD_INTEGER(infoVersion, InfoVersion, kInfoVersion)
    FKD_TEXT(url, Url, kUrl)
    FKD_TEXT(org, Org, kOrg)
    FKD_TEXT(fid, Fid, kFid)
    FKD_TEXT(appId, AppId, kAppId)
    FKD_TEXT(appVer, AppVer, kAppVer)
    FKD_TEXT(profile, Profile, kProfile)

    // Whether the institution needs a client UID, kept outside the database in the user default
    // "FinaceSupport" (fid to boolean); setting it leaves the record unmodified.
    bool requiresClientUID() const;
    void setRequiresClientUID(bool required);

    // Empties the table; its records leave the identity map, since SQLite reuses the row ids.
    static void deleteAllRecords();

    int compareByName(const FKDFinancialInstituteGenerated& other) const;
};
