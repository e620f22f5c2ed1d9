#pragma once

#include "Date.h"
#include "DriverArguments.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKError.h"
#include "FKImportTally.h"
#include "FKMoneyDecimal.h"

#include <memory>
#include <optional>
#include <string>

// False, with "No database at PATH." on standard error, when no file is at the path.
bool requireDatabaseFile(const std::string& path);
// The driver's one report of a database that cannot be opened, with the reason when there is one; a
// foreign file has a text of its own.
void reportCannotOpen(const std::string& path, const std::optional<FKError>& error, int schemaVersion,
                      bool foreign);
// Lets a document go as the driver's process, which ends after its command, can: the file closed,
// the records left to the exit.
struct LeaveDocumentAtExit {
    void operator()(FKDocumentDatabase* document) const;
};
using OpenedDocument = std::unique_ptr<FKDocumentDatabase, LeaveDocumentAtExit>;
// Opens the file as the desktop does; nullptr, with the reason on standard error, when it cannot. Only
// CreateIfMissing makes a missing file; ListsOnly leaves out the register, for a command about one
// account.
OpenedDocument openDocument(const std::string& path,
                            FKDocumentDatabase::Intent intent = FKDocumentDatabase::Intent::OpenExisting,
                            FKDocumentDatabase::Contents contents = FKDocumentDatabase::Contents::Everything);
// The account of that name; nullptr, with the reason on standard error, when there is none.
FKDAccount::Pointer requireAccount(const std::string& name);
// The first (or last) instant of the local day that the option gives as YYYY-MM-DD; UsageError
// when it is missing or malformed.
Date dayOption(DriverArguments& args, const char* name, bool end);
// Two decimals, "." as decimal point, no grouping; rounded half away from zero like the money texts.
std::string plainAmount(const FKDecimal& amount);

// What an import brought: "imported", an account and its count, for each account; then
// "already-there", "new-categories" and "new-payees" with their counts.
void printImportTally(const FKImportTally& tally);
