#pragma once

#include "FKDRecordClass.h"

class FKDFinancialInstitute;

// clang-format off
#define FKD_FINANCIAL_INSTITUTE_COLUMNS(X)                                      \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                  \
    X(INTEGER, IUid, iUid, "i_uid", FINDER)                                     \
    X(TEXT, Name, name, "name", FINDER)                                         \
    X(DATE, LastUpdate, lastUpdate, "last_update", PLAIN)                       \
    X(DATE, LastProfileUpdate, lastProfileUpdate, "last_profile_update", PLAIN) \
    X(INTEGER, InfoVersion, infoVersion, "info_version", PLAIN)                 \
    X(TEXT, Url, url, "url", PLAIN)                                             \
    X(TEXT, Org, org, "org", PLAIN)                                             \
    X(TEXT, Fid, fid, "fid", PLAIN)                                             \
    X(TEXT, AppId, appId, "app_id", PLAIN)                                      \
    X(TEXT, AppVer, appVer, "app_ver", PLAIN)                                   \
    X(TEXT, Profile, profile, "profile", PLAIN)                                 \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                          \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the financial_institutes table: the directory's institutions.
class FKDFinancialInstituteGenerated : public FKDRecordClass<FKDFinancialInstitute> {
public:
    static constexpr const char* kEntityName = "FinancialInstitute";
    enum Column : int { FKD_FINANCIAL_INSTITUTE_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List financialInstitutes() { return findAll(); }
    static List financialInstitutesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINANCIAL_INSTITUTE_COLUMNS(FKD_COLUMN_ACCESSORS)

    // Whether the institution needs a client UID, kept outside the database in the user default
    // "FinaceSupport" (fid to boolean); setting it leaves the record unmodified.
    bool requiresClientUID() const;
    void setRequiresClientUID(bool required);

    // Empties the table; its records leave the identity map, since SQLite reuses the row ids.
    static void deleteAllRecords();

    int compareByName(const FKDFinancialInstituteGenerated& other) const;
};
