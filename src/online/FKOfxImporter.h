#pragma once

#include "CImporter.h"
#include "FKImportExport.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FKDAccount;

// Imports an OFX or QFX statement file into one account, read exactly as a downloaded statement. The
// whole file is read before anything is written: a file that cannot be read whole, or that also holds
// statements of other accounts, imports nothing. Of a file with several statements, those of the
// account's own number are imported (of the first statement's account when it has none). Entries
// whose FITID the account held before the import are skipped, so a file imported twice adds nothing
// the second time. Results: 0, -1 for a file that cannot be read, is empty or holds other accounts'
// statements, else the OFX client's error code (4 for a file that is no OFX SGML, 3 for a missing
// element, or the file's own status code). Callers run it inside one database transaction: a
// statement of thousands of entries would otherwise wait for the disk once per entry.
class FKOfxImporter : public CImporter {
public:
    // The account must have been saved.
    explicit FKOfxImporter(std::shared_ptr<FKDAccount> account) : m_account(std::move(account)) {}

    int ProcessFile(const std::string& path) override;
    int ProcessBytes(std::string_view bytes) override;
    int AlreadyThere() const override { return m_alreadyThere; }

    // A statement of the file begins.
    void BeginStatement(const char* accountId);
    // Keeps one entry of the current statement: 0, or COfxClient::kMalformed for an entry whose
    // amount or date cannot be read. `checkNumber`, `name` and `memo` may be null.
    int AddEntry(const char* date, const char* amount, const char* type, const char* checkNumber,
                 const char* name, const char* memo, const char* fitId);

private:
    // One entry as the file has it, until the whole file has been read.
    struct Entry {
        std::string date, amount, type;
        std::optional<std::string> checkNumber, name, memo;
        std::string fitId;
    };
    struct Statement {
        std::string accountId;
        std::vector<Entry> entries;
    };

    // False, with the problem, when the file holds statements of other accounts than this one's.
    bool CheckAccounts();
    void FileEntries();

    std::shared_ptr<FKDAccount> m_account;
    std::vector<Statement> m_statements;
    std::optional<std::string> m_refusal; // why an entry stopped the reading
    int m_alreadyThere = 0;
};
