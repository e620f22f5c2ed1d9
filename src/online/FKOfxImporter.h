#pragma once

#include "CImporter.h"
#include "FKImportExport.h"

#include <memory>
#include <string>
#include <string_view>

class FKDAccount;

// Imports an OFX or QFX statement file into one account, read exactly as a downloaded statement.
// Entries whose FITID the account already holds are skipped, so a file imported twice adds nothing
// the second time. Results: 0, -1 for a file that cannot be read or is empty, else the OFX client's
// error code (4 for a file that is no OFX SGML, 3 for a missing element, or the file's own status
// code); entries filed before a failure stay imported. The import is one database transaction of its
// own, so it runs outside any other.
class FKOfxImporter : public CImporter {
public:
    // The account must have been saved.
    explicit FKOfxImporter(std::shared_ptr<FKDAccount> account) : m_account(std::move(account)) {}

    int ProcessFile(const std::string& path) override;
    int ProcessBytes(std::string_view bytes) override;

    // Files one statement entry into the account (see FKImportExport).
    void ProcessOfxTransaction(const char* date, const char* amount, const char* type,
                               const char* checkNumber, const char* name, const char* memo,
                               const char* fitId);

private:
    std::shared_ptr<FKDAccount> m_account;
    FKImportExport::FitIds m_fitIds;
    FKImportExport::Lookups m_lookups;
};
