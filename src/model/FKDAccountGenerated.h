/*
 * Declares the stored form of an account from a single list of columns. Each row gives a value
 * kind, the capitalised and plain names, the column name and a mark, and REFERENCE rows add the
 * class referred to. The list is expanded several times: into the Column enumerators, into the
 * accessors, and in the source file into the column descriptions and reference definitions, so one
 * row keeps them all in step. FKDAccount derives from the class here and builds its rules on these
 * accessors, while finding and child loading come from the record base.
 */
#pragma once

#include "FKDRecordClass.h"

// Declarations are enough here: FKDAccount is still incomplete when it is passed to its own base
// template, and the others are named only in pointers and signatures. The source file includes the
// full headers, where the references are defined and the children cast.
class FKDAccount;
class FKDCategory;
class FKDCurrency;
class FKDTransaction;

// clang-format off
#define FKD_ACCOUNT_COLUMNS(X)                                                                               \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                                               \
    X(DATA, Uid, uid, "uid", FINDER)                                                                         \
    X(TEXT, Name, name, "name", FINDER)                                                                      \
    X(FLAG, NameModified, nameModified, "name_modified", PLAIN)                                              \
    X(INTEGER, TypeIndex, typeIndex, "type_index", PLAIN)                                                    \
    X(FLAG, TypeIndexModified, typeIndexModified, "type_index_modified", PLAIN)                              \
    X(TEXT, Bank, bank, "bank", PLAIN)                                                                       \
    X(FLAG, BankModified, bankModified, "bank_modified", PLAIN)                                              \
    X(TEXT, Number, number, "number", PLAIN)                                                                 \
    X(FLAG, NumberModified, numberModified, "number_modified", PLAIN)                                        \
    X(TEXT, Specific, specific, "specific", PLAIN)                                                           \
    X(FLAG, SpecificModified, specificModified, "specific_modified", PLAIN)                                  \
    X(REAL, BeginningBalance, beginningBalance, "beginning_balance", PLAIN)                                  \
    X(FLAG, BeginningBalanceModified, beginningBalanceModified, "beginning_balance_modified", PLAIN)         \
    X(INTEGER, IconIndex, iconIndex, "icon_index", PLAIN)                                                    \
    X(FLAG, IconIndexModified, iconIndexModified, "icon_index_modified", PLAIN)                              \
    X(FLAG, IncludeInMasterBalance, includeInMasterBalance, "include_in_master_balance", PLAIN)              \
    X(FLAG, IncludeInMasterBalanceModified, includeInMasterBalanceModified, "include_in_master_balance_modified", PLAIN) \
    X(FLAG, Online, online, "online", PLAIN)                                                                 \
    X(FLAG, OnlineModified, onlineModified, "online_modified", PLAIN)                                        \
    X(REAL, LastEndingBalance, lastEndingBalance, "last_ending_balance", PLAIN)                              \
    X(FLAG, LastEndingBalanceModified, lastEndingBalanceModified, "last_ending_balance_modified", PLAIN)     \
    X(DATE, LastStatementClosingDate, lastStatementClosingDate, "last_statement_closing_date", PLAIN)        \
    X(FLAG, LastStatementClosingDateModified, lastStatementClosingDateModified, "last_statement_closing_date_modified", PLAIN) \
    X(REAL, CurrentBeginningBalance, currentBeginningBalance, "current_beginning_balance", PLAIN)            \
    X(FLAG, CurrentBeginningBalanceModified, currentBeginningBalanceModified, "current_beginning_balance_modified", PLAIN) \
    X(REAL, CurrentEndingBalance, currentEndingBalance, "current_ending_balance", PLAIN)                     \
    X(FLAG, CurrentEndingBalanceModified, currentEndingBalanceModified, "current_ending_balance_modified", PLAIN) \
    X(REAL, CurrentOnlineEndingBalance, currentOnlineEndingBalance, "current_online_ending_balance", DESKTOP_ONLY) \
    X(FLAG, CurrentOnlineEndingBalanceModified, currentOnlineEndingBalanceModified, "current_online_ending_balance_modified", DESKTOP_ONLY) \
    X(DATE, CurrentStatementDate, currentStatementDate, "current_statement_date", PLAIN)                     \
    X(FLAG, CurrentStatementDateModified, currentStatementDateModified, "current_statement_date_modified", PLAIN) \
    X(DATA, OnlineLogin, onlineLogin, "online_login", PLAIN)                                                 \
    X(FLAG, OnlineLoginModified, onlineLoginModified, "online_login_modified", PLAIN)                        \
    X(INTEGER, FiUid, fiUid, "fi_uid", PLAIN)                                                                \
    X(FLAG, FiUidModified, fiUidModified, "fi_uid_modified", PLAIN)                                          \
    X(TEXT, BankId, bankId, "bank_id", PLAIN)                                                                \
    X(FLAG, BankIdModified, bankIdModified, "bank_id_modified", PLAIN)                                       \
    X(TEXT, DtEnd, dtEnd, "dt_end", PLAIN)                                                                   \
    X(FLAG, DtEndModified, dtEndModified, "dt_end_modified", PLAIN)                                          \
    X(REFERENCE, Currency, currency, "currency_id", PLAIN, FKDCurrency)                                      \
    X(FLAG, CurrencyModified, currencyModified, "currency_modified", PLAIN)                                  \
    X(REFERENCE, Category, category, "category_id", PLAIN, FKDCategory)                                      \
    X(FLAG, CategoryModified, categoryModified, "category_modified", PLAIN)                                  \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                                                       \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the accounts table. Every attribute from name to dt_end, and the two
// references, have a change flag that their setters raise.
class FKDAccountGenerated : public FKDRecordClass<FKDAccount> {
public:
    static constexpr const char* kEntityName = "Account";
    // Expanded from the same rows, in the same order, as the column descriptions that
    // entityDescription passes on. Add, move or remove a column in the list itself, so that the
    // two cannot drift apart.
    enum Column : int { FKD_ACCOUNT_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List accounts() { return findAll(); }
    static List accountsWithDeleted() { return findAllWithDeleted(); }
    // The rules in FKDAccount read these values directly, so a change of a row's kind or meaning
    // reaches them. A typeIndex of 0 makes a checking account, and specific is text from which
    // lastCheckNumber takes the leading integer: "1024" gives 1024, and text without a number
    // gives 0. The name also ties an account to its category: an account named Cash has the
    // category name "[Cash]".
    FKD_ACCOUNT_COLUMNS(FKD_COLUMN_ACCESSORS)

    // The account's undeleted transactions, loaded once and kept current.
    std::vector<std::shared_ptr<FKDTransaction>> transactions();
    // The same list of FKDTransaction records, not copied: for loops over every transaction.
    const Records& transactionRecords() { return loadedChildren(); }
    // Returns a vector of its own, as transactions() does, so a caller can change the account's
    // transactions while looping over the result. The reference from transactionRecords() offers
    // no such protection, because it is the kept list itself.
    std::vector<std::shared_ptr<FKDTransaction>> transactionsWithDeleted();
    // Makes this account the transaction's account by calling its setAccount. The transaction must
    // not be null.
    void addTransaction(const std::shared_ptr<FKDTransaction>& transaction);
    // Clears the transaction's account without comparing it with this one, so pass only a
    // transaction that belongs here. The record itself is not deleted by this call.
    void removeTransaction(const std::shared_ptr<FKDTransaction>& transaction);

    int compareByIdentifier(const FKDAccountGenerated& other) const;
    // Compares through FKDCompareNames, the same function that orders categories by full name, so
    // both kinds of list follow one rule.
    int compareByName(const FKDAccountGenerated& other) const;
};
