#pragma once

#include "FKDownloadResults.h"

#include <memory>

class FKDAccount;
class FKStatement;

// Files a downloaded statement into its account on the main thread: each row whose FITID the account
// does not hold yet becomes a transaction awaiting review, paired with its hand-entered twin and
// filled from its payee's memorised transaction; a row without a valid amount or date, and one that
// repeats the FITID of a row filed before it, is left out and counted.
// The account then takes the statement's end and, when the bank sent one, its balance. It all runs in
// one database transaction inside one change scope, so a statement of thousands of rows waits for the
// disk once and observers refresh once; a failure leaves the database as it was.
class FKStatementProcessor {
public:
    // `results` were made when the account's download began.
    static void process(FKDAccount& account, const FKStatement& statement, FKDownloadResults& results);

private:
    static void fileRows(FKDAccount& account, const FKStatement& statement, FKDownloadResults& results);
};
