#pragma once

#include "FKDRecordClass.h"

class FKDAccount;
class FKDCategory;
class FKDCurrency;
class FKDTransaction;

// The persistence of the accounts table. Every attribute from name to dt_end, and the two
// references, have a change flag that their setters raise.
class FKDAccountGenerated : public FKDRecordClass<FKDAccount> {
public:
    static constexpr const char* kEntityName = "Account";
    enum Column : int {
        kIdentifier,
        kUid,
        kName,
        kNameModified,
        kTypeIndex,
        kTypeIndexModified,
        kBank,
        kBankModified,
        kNumber,
        kNumberModified,
        kSpecific,
        kSpecificModified,
        kBeginningBalance,
        kBeginningBalanceModified,
        kIconIndex,
        kIconIndexModified,
        kIncludeInMasterBalance,
        kIncludeInMasterBalanceModified,
        kOnline,
        kOnlineModified,
        kLastEndingBalance,
        kLastEndingBalanceModified,
        kLastStatementClosingDate,
        kLastStatementClosingDateModified,
        kCurrentBeginningBalance,
        kCurrentBeginningBalanceModified,
        kCurrentEndingBalance,
        kCurrentEndingBalanceModified,
        kCurrentOnlineEndingBalance,
        kCurrentOnlineEndingBalanceModified,
        kCurrentStatementDate,
        kCurrentStatementDateModified,
        kOnlineLogin,
        kOnlineLoginModified,
        kFiUid,
        kFiUidModified,
        kBankId,
        kBankIdModified,
        kDtEnd,
        kDtEndModified,
        kCurrency,
        kCurrencyModified,
        kCategory,
        kCategoryModified,
        kDeleted,
        kModified,
    };
    static const FKDEntityDescription& entityDescription();

    static List accounts() { return findAll(); }
    static List accountsWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Uid, Value::Data, kUid)
    FKD_FINDERS(Name, std::string, kName)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_FLAG(nameModified, NameModified, kNameModified)
    FKD_INTEGER(typeIndex, TypeIndex, kTypeIndex)
    FKD_FLAG(typeIndexModified, TypeIndexModified, kTypeIndexModified)
    FKD_TEXT(bank, Bank, kBank)
    FKD_FLAG(bankModified, BankModified, kBankModified)
    FKD_TEXT(number, Number, kNumber)
    FKD_FLAG(numberModified, NumberModified, kNumberModified)
    FKD_TEXT(specific, Specific, kSpecific)
    FKD_FLAG(specificModified, SpecificModified, kSpecificModified)
    FKD_REAL(beginningBalance, BeginningBalance, kBeginningBalance)
    FKD_FLAG(beginningBalanceModified, BeginningBalanceModified, kBeginningBalanceModified)
    FKD_INTEGER(iconIndex, IconIndex, kIconIndex)
    FKD_FLAG(iconIndexModified, IconIndexModified, kIconIndexModified)
    FKD_FLAG(includeInMasterBalance, IncludeInMasterBalance, kIncludeInMasterBalance)
    FKD_FLAG(includeInMasterBalanceModified, IncludeInMasterBalanceModified, kIncludeInMasterBalanceModified)
    FKD_FLAG(online, Online, kOnline)
    FKD_FLAG(onlineModified, OnlineModified, kOnlineModified)
    FKD_REAL(lastEndingBalance, LastEndingBalance, kLastEndingBalance)
    FKD_FLAG(lastEndingBalanceModified, LastEndingBalanceModified, kLastEndingBalanceModified)
    FKD_DATE(lastStatementClosingDate, LastStatementClosingDate, kLastStatementClosingDate)
    FKD_FLAG(lastStatementClosingDateModified, LastStatementClosingDateModified,
             kLastStatementClosingDateModified)
    FKD_REAL(currentBeginningBalance, CurrentBeginningBalance, kCurrentBeginningBalance)
    FKD_FLAG(currentBeginningBalanceModified, CurrentBeginningBalanceModified,
             kCurrentBeginningBalanceModified)
    FKD_REAL(currentEndingBalance, CurrentEndingBalance, kCurrentEndingBalance)
    FKD_FLAG(currentEndingBalanceModified, CurrentEndingBalanceModified, kCurrentEndingBalanceModified)
    FKD_REAL(currentOnlineEndingBalance, CurrentOnlineEndingBalance, kCurrentOnlineEndingBalance)
    FKD_FLAG(currentOnlineEndingBalanceModified, CurrentOnlineEndingBalanceModified,
             kCurrentOnlineEndingBalanceModified)
    FKD_DATE(currentStatementDate, CurrentStatementDate, kCurrentStatementDate)
    FKD_FLAG(currentStatementDateModified, CurrentStatementDateModified, kCurrentStatementDateModified)
    FKD_DATA(onlineLogin, OnlineLogin, kOnlineLogin)
    FKD_FLAG(onlineLoginModified, OnlineLoginModified, kOnlineLoginModified)
    FKD_INTEGER(fiUid, FiUid, kFiUid)
    FKD_FLAG(fiUidModified, FiUidModified, kFiUidModified)
    FKD_TEXT(bankId, BankId, kBankId)
    FKD_FLAG(bankIdModified, BankIdModified, kBankIdModified)
    FKD_TEXT(dtEnd, DtEnd, kDtEnd)
    FKD_FLAG(dtEndModified, DtEndModified, kDtEndModified)
    FKD_REFERENCE(currency, Currency, FKDCurrency)
    FKD_FLAG(currencyModified, CurrencyModified, kCurrencyModified)
    FKD_REFERENCE(category, Category, FKDCategory)
    FKD_FLAG(categoryModified, CategoryModified, kCategoryModified)

    // The account's undeleted transactions, loaded once and kept current.
    std::vector<std::shared_ptr<FKDTransaction>> transactions();
    // The same list of FKDTransaction records, not copied: for loops over every transaction.
    const Records& transactionRecords() { return loadedChildren(); }
    std::vector<std::shared_ptr<FKDTransaction>> transactionsWithDeleted();
    void addTransaction(const std::shared_ptr<FKDTransaction>& transaction);
    void removeTransaction(const std::shared_ptr<FKDTransaction>& transaction);

    int compareByIdentifier(const FKDAccountGenerated& other) const;
    int compareByName(const FKDAccountGenerated& other) const;
};
