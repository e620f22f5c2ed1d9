#include "CModelAccounts.h"

#include "RecordConversions.h"

CModelAccount* CModelAccounts::Wrap(const FKDAccount::Pointer& account) {
    return _accounts.emplace_back(std::make_unique<CModelAccount>(account)).get();
}

CAccount* CModelAccounts::GetAccountByName(const std::string& name) {
    auto account = FKDAccount::findFirstByName(FKDAccount::sanitizeAccountName(name));
    return account ? Wrap(account) : nullptr;
}

bool CModelAccounts::FindOrCreateTransferAccount(const std::string& name) {
    if (_transferAccounts.contains(name)) return true;
    if (!FKDAccount::findFirstByName(name)) {
        if (!FKDAccount::isValidAccountName(name)) return false;
        auto account = FKDAccount::createNewAccount();
        account->setName(name);
        account->saveAndUpdateCategory();
        _categories.Added(account->category());
        _transferTargets.emplace(account->category(), account);
    }
    _transferAccounts.insert(name);
    return true;
}

// The category is set before the splits and not again after them: setting it clears the splits.
void CModelAccounts::ImportTransaction(CAccount& account, const TRImport& record) {
    AsFKDTransaction(static_cast<CModelAccount&>(account).Account(), record)->save();
}

FKDTransaction::Pointer CModelAccounts::AsFKDTransaction(const FKDAccount::Pointer& account,
                                                         const TRImport& record) {
    // The account's default type is not looked up: the record gives the type.
    auto transaction = account->createTransaction({{"date", DateFor(record.date)}});
    transaction->setOriginalCurrency(account->currency());
    transaction->setStatus(record.status);
    if (record.checkNumber != 0) transaction->setSpecific(std::to_string(record.checkNumber));
    transaction->setPayeeName(std::string(record.payee));
    transaction->setMemo(std::string(record.memo));
    transaction->setTransactionClass(_classes.FindByUid(record.transactionClass));
    transaction->setType(TypeFor(record.type));
    transaction->setAmount(AmountAsDouble(record.amount));
    auto category = _categories.CategoryForUidOrName(record.category, record.categoryName);
    transaction->setCategoryAndAdjustTransfer(category, TransferTargetFor(category));
    ImportSplits(*transaction, record);
    return transaction;
}

// Splits of amount 0 are left out; the others keep their index.
void CModelAccounts::ImportSplits(FKDTransaction& transaction, const TRImport& record) {
    for (size_t i = 0; i < kMaxSplits; ++i) {
        const SplitItem& split = record.splits[i];
        if (split.amount == 0) continue;
        transaction.updateSplitAtIndex(
            static_cast<int>(i),
            _categories.CategoryForUidOrName(split.category, record.splitCategoryNames[i]),
            _classes.FindByUid(split.splitClass), std::string(split.memo), AmountAsDouble(split.amount));
    }
}

FKDTransactionType::Pointer CModelAccounts::TypeFor(const CUID& uid) {
    auto [it, added] = _types.try_emplace(uid);
    if (added) {
        if (UID_IsWellKnown(uid)) it->second = FKDTransactionType::findFirstByUid(UID_ToData(uid));
        if (!it->second) it->second = FKDTransactionType::deposit();
    }
    return it->second;
}

// Only a found account is kept: one missing now may be created by a later record.
FKDAccount::Pointer CModelAccounts::TransferTargetFor(const FKDCategory::Pointer& category) {
    if (!category || !category->isAccountCategory()) return nullptr;
    if (auto it = _transferTargets.find(category); it != _transferTargets.end()) return it->second;
    auto account = category->accountForCategory();
    if (account) _transferTargets.emplace(category, account);
    return account;
}

Date CModelAccounts::DateFor(uint32_t palmDate) {
    auto [it, added] = _dates.try_emplace(palmDate);
    if (added) it->second = AsDate(palmDate);
    return it->second;
}
