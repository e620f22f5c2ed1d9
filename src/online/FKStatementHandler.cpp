/*
 * Copies what the OFX client reports during an exchange into one FKStatement. ProcessAcctId guards
 * the account, Progress passes on a cancel, and the remaining callbacks store their texts
 * unparsed.
 */
#include "FKStatementHandler.h"

#include "FKDownloadCancel.h"
#include "FKStatement.h"
#include "Localized.h"

#include <fmt/format.h>

namespace {
// Building a std::string from a null pointer is undefined, so a missing text becomes "".
std::string text(const char* value) {
    return value ? value : "";
}

// The view refers to the caller's buffer; the Transaction built from it copies the characters
// before the callback returns.
std::string_view view(const char* value) {
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

FKStatementHandler::FKStatementHandler(std::shared_ptr<FKStatement> statement, std::string accountNumber)
    : _statement(std::move(statement)), _accountNumber(std::move(accountNumber)) {}

bool FKStatementHandler::Progress(unsigned short) {
    return !FKDownloadCancel::downloadCanceled();
}

// The comparison is exact: "00123" is refused when "123" was asked for. A null id compares as an
// empty one.
int FKStatementHandler::ProcessAcctId(const char* accountId) {
    if (text(accountId) == _accountNumber) return 0;
    // The translated format is known only at run time; its first placeholder takes the received
    // account, the second the expected one.
    _errorText = fmt::format(fmt::runtime(localized("The bank sent the statement of account {} instead of "
                                                    "account {}; it was not downloaded.")),
                             text(accountId), _accountNumber);
    return kWrongAccount;
}

void FKStatementHandler::ProcessTransactionCount(size_t count) {
    _statement->reserveTransactions(count);
}

int FKStatementHandler::ProcessTransaction(const char* date, const char* amount, const char* type,
                                           const char* checkNumber, const char* name, const char* memo,
                                           const char* fitId) {
    _statement->addTransaction(
        {view(date), view(amount), view(type), view(checkNumber), view(name), view(memo), view(fitId)});
    return 0;
}

int FKStatementHandler::ProcessDtEnd(const char* endDate) {
    _statement->setEndingDate(text(endDate));
    return 0;
}

int FKStatementHandler::ProcessBalAmt(const char* balance) {
    _statement->setBalanceAmount(text(balance));
    return 0;
}
