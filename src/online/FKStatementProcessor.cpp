#include "FKStatementProcessor.h"

#include "FKDAccount.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDownloadMatcher.h"
#include "FKImportExport.h"
#include "FKStatement.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <unordered_map>

void FKStatementProcessor::process(FKDAccount& account, const FKStatement& statement,
                                   FKDownloadResults& results) {
    ZuChangeScope changes; // delivered once the database transaction has ended
    ZuTransaction transaction;
    fileRows(account, statement, results);
    account.setDtEnd(statement.endingDate());
    // A statement without a ledger balance says nothing about it: the last one stays.
    if (!statement.balanceAmount().empty())
        account.setCurrentOnlineEndingBalance(statement.balanceAmountAsDouble());
    account.save();
    transaction.commit();
}

void FKStatementProcessor::fileRows(FKDAccount& account, const FKStatement& statement,
                                    FKDownloadResults& results) {
    FKImportExport::FitIds fitIds = FKImportExport::fitIdsOf(account);
    FKDownloadMatcher::Candidates candidates(account);
    FKStatement::Lookups lookups;
    std::unordered_map<std::string, std::shared_ptr<FKDPayee>> payees; // by name, as each is first met
    for (const FKStatement::Transaction& row : statement.transactions()) {
        Value::Dictionary values = FKStatement::transactionDataFromOfx(row, lookups);
        if (fitIds.contains(std::string(row.fitId()))) continue;
        // Every transaction has a date; a row without one would be a transaction nothing can place.
        if (!values.contains("date")) {
            results.addSkipped();
            continue;
        }
        auto download = account.createTransaction(values);
        bool matched = candidates.match(download);
        auto payee = payees.find(download->payeeName());
        if (payee == payees.end())
            payee =
                payees.emplace(download->payeeName(), FKDPayee::findFirstByName(download->payeeName())).first;
        FKDownloadMatcher::checkMemorized(download, payee->second);
        download->save();
        fitIds.insert(std::string(row.fitId()));
        results.addTransaction(download, matched);
    }
}
