/*
 * Points the register table and the account's balance figures at one selected account, and refuses
 * construction while the database has no register.
 */
#include "FKMainWindowModels.h"

#include "FKDocumentDatabase.h"
#include "InternalInconsistencyException.h"

namespace {
FKRegister& registerOf(const FKDocumentDatabase& database) {
    // The pointer is dereferenced on the next line, so the database must be open before these
    // models are made.
    assertThat(database.accountRegister() != nullptr, "the document's database is not open");
    return *database.accountRegister();
}
} // namespace

FKMainWindowModels::FKMainWindowModels(FKDocumentDatabase& database, FKBalanceManager& accountBalances,
                                       FKBalanceManager& masterBalances)
    : _database(database), _transactions(&registerOf(database)), _accountBalances(accountBalances),
      _masterBalances(masterBalances) {}

void FKMainWindowModels::setAccount(const FKDAccount::Pointer& account) {
    _accountBalances.setAccount(account);
    _transactions.setAccount(account);
}
