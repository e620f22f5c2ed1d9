#pragma once

#include "FKDAccountGenerated.h"
#include "FKError.h"
#include "FKStatementDetails.h"

#include <optional>
#include <string>
#include <vector>

class FKDFinancialInstitute;
class FKDTransactionType;
class FKMoney;
class PVDateRange;

// The rules of accounts: names and check numbers, the account category ("[name]") that makes transfers
// to the account possible, balances from the shared register, transfers, adjustments, purges and the
// bookkeeping of a reconciliation.
class FKDAccount : public FKDAccountGenerated {
public:
    using FKDAccountGenerated::FKDAccountGenerated;
    using TransactionPointer = std::shared_ptr<FKDTransaction>;
    using TransactionList = std::vector<TransactionPointer>;

    static constexpr const char* kInvalidAccountNameCharacters = "\\/:*?\"<>|";
    static constexpr size_t kMaxNameLength = 25;

    // The default accounts of a new database, from the bundle's "default_accounts.plist".
    static void loadDefaults();
    static void createCategoriesForAllAccounts();
    // A new, unsaved account in the base currency, named "New Account" or `name`.
    static Pointer createNewAccount();
    static Pointer createNewAccount(const std::string& name);
    // A new account of that name, saved with its account category. The name must pass validateName
    // (InternalInconsistencyException).
    static Pointer createAccountNamed(const std::string& name);
    static bool isValidAccountName(const std::string& name);
    static std::string sanitizeAccountName(const std::string& name);
    // Decimal digits only, not all zeros.
    static bool isValidCheckNumber(const std::optional<std::string>& text);
    // The integer a check-number text starts with, held to the range of int; 0 for none.
    static int checkNumberValue(const std::string& text);
    // Whether an online account other than `except` has this bank id and number.
    static bool onlineAccountInUse(const std::string& bankId, const std::string& accountNumber,
                                   const FKDAccount* except = nullptr);

    void postCreate(const Value::Dictionary& initialValues) override;

    int lastCheckNumber() const { return checkNumberValue(specific()); }
    int nextCheckNumber() const;
    void setLastCheckNumber(int number);
    bool isCheckingAccount() const { return typeIndex() == 0; }
    std::shared_ptr<FKDTransactionType> defaultTransactionType() const;

    // Why this account cannot take the name: not a valid name, or the name of another undeleted
    // account ignoring case (their account categories would be one). Nothing when it can.
    std::optional<FKError> validateName(const std::string& name) const;
    // The same for an account yet to be made.
    static std::optional<FKError> validateNewName(const std::string& name);
    std::string categoryName() const { return "[" + name() + "]"; }
    void createCategory();
    // Saves the account, with its account category made or renamed after the account. A name that
    // makes or renames the category must pass validateName (InternalInconsistencyException); an
    // account whose category already carries its name is saved whatever the name, as files hold it.
    void saveAndUpdateCategory();
    // Accounts never saved, each saved with its account category as saveAndUpdateCategory saves it; the
    // names of the accounts and categories there are are read once for all of them, as an import may
    // make thousands.
    static void saveNewAccounts(const std::vector<Pointer>& accounts);

    double balance() const;
    double clearedBalance() const;
    std::optional<FKMoney> balanceAsMoney() const;
    std::optional<FKMoney> clearedBalanceAsMoney() const;
    std::string balanceAsMoneyString() const;
    // Moves the beginning balance so that the balance (which 0) or the cleared balance (which 1)
    // becomes the new balance; saves.
    void setEndingBalance(int which, double newBalance);

    // These lists hold register transactions only, never scheduled or memorised templates.
    TransactionList transactionsInDateRange(const PVDateRange& range);
    TransactionList transactionsWithStatus(int status);
    TransactionList clearedTransactions();
    TransactionList reconciledTransactions();
    TransactionList unreconciledTransactions();

    // Its own transactions, when none are loaded yet, without those of the other accounts that the
    // first call of transactions() reads along (see FKDRecord::readChildren).
    void loadOwnTransactions();
    // The splits of those of its transactions that have none loaded yet, in one query; none when all have.
    void loadTransactionSplits() { loadChildrenOf(transactionRecords()); }
    // The splits of every transaction read so far that has none loaded yet, of all accounts in one
    // query, as the splits table has no index to find one account's.
    static void loadAllTransactionSplits();

    TransactionPointer createTransaction();
    TransactionPointer createTransaction(const Value::Dictionary& values);
    TransactionPointer createScheduledTransaction();
    // A saved Withdrawal here and its saved Deposit in the target; nullptr, with nothing made, unless
    // the amount is above 0.
    TransactionPointer transferTo(const Pointer& target, Date date, double amount, const std::string& payee,
                                  int status);
    // A saved, reconciled transaction of the difference.
    TransactionPointer createAdjustment(double difference);

    // Transactions that are deleted or were never saved are left out.
    void purgeTransactions(const TransactionList& transactions);
    void purgeBefore(Date date);
    void purgeReconciled() { purgeTransactions(reconciledTransactions()); }
    void purgeCleared() { purgeTransactions(clearedTransactions()); }

    // A month after the last closing date, on its day or on the month's last day when that comes
    // first; now without one.
    Date calculateNextClosingDate() const;
    FKStatementDetails statementDetails() const;
    // The reconciliation's end, with a reconcile adjustment of that difference first when one is
    // given: written whole or not at all.
    void finishReconcile(std::optional<double> adjustment = std::nullopt);

    std::shared_ptr<FKDFinancialInstitute> financialInstitute() const;
    // Deletes the account with its account category, its transactions and its schedules; transfers
    // from other accounts lose their category. Written whole or not at all.
    void deleteAccount();

private:
    template <class Predicate> TransactionList registerTransactions(Predicate predicate);
    // Any account but the one of `ownIdentifier` counts.
    static std::optional<FKError> validateName(const std::string& name, int64_t ownIdentifier);
};
