#include "FKStatementProcessor.h"

#include "FKDAccount.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDownloadMatcher.h"
#include "FKImportExport.h"
#include "FKStatement.h"
#include "OfxAmount.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <unordered_map>

void FKStatementProcessor::process(FKDAccount& account, const FKStatement& statement,
                                   FKDownloadResults& results) {
    ZuChangeScope changes; // delivered once the database transaction has ended
    ZuTransaction transaction;
    fileRows(account, statement, results);
    account.setDtEnd(statement.endingDate());
    // A statement without a ledger balance that reads as an amount says nothing about it: the last
    // one stays.
    if (ReadOfxAmount(statement.balanceAmount()))
        account.setCurrentOnlineEndingBalance(statement.balanceAmountAsDouble());
    account.save();
    transaction.commit();
}

void FKStatementProcessor::fileRows(FKDAccount& account, const FKStatement& statement,
                                    FKDownloadResults& results) {
    const FKImportExport::FitIds held = FKImportExport::fitIdsOf(account);
    FKImportExport::FitIds filed; // those of this statement's rows
    FKDownloadMatcher::Candidates candidates(account);
    FKStatement::Lookups lookups;
    std::unordered_map<std::string, std::shared_ptr<FKDPayee>> payees; // by name, as each is first met
    for (const FKStatement::Transaction& row : statement.transactions()) {
        Value::Dictionary values = FKStatement::transactionDataFromOfx(row, lookups);
        std::string fitId(row.fitId());
        if (held.contains(fitId)) continue; // downloaded before
        if (filed.contains(fitId)) {
            results.addDuplicate();
            continue;
        }
        // A row without a date would be a transaction nothing can place, one without an amount a
        // figure the bank never sent.
        if (!values.contains("date") || !values.contains("amount")) {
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
        filed.insert(fitId);
        results.addTransaction(download, matched);
    }
}
