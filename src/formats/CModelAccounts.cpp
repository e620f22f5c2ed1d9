#include "CModelAccounts.h"

#include "CImporter.h"
#include "FKDSplit.h"
#include "RecordConversions.h"
#include "Utf8Text.h"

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
        auto account = FKDAccount::createAccountNamed(name);
        _categories.Added(account->category());
        _transferTargets.emplace(account->category(), account);
    }
    _transferAccounts.insert(name);
    return true;
}

// The category is set before the splits and not again after them: setting it clears the splits. The
// second side of a transfer that both accounts' blocks write makes no second pair: it is the partner
// that the first side made.
void CModelAccounts::ImportTransaction(CAccount& account, const TRImport& record) {
    const FKDAccount::Pointer& model = static_cast<CModelAccount&>(account).Account();
    std::vector<std::string> others = TransferAccountNames(record);
    int64_t amount = CImporterExporter::GetRealValue(record.type, record.amount);
    if (!others.empty()) {
        if (auto partner = _transfers.MatchPartner(model, record.date, amount, others)) {
            TakeSecondSide(*partner, record);
            Count(*model, record, partner);
            return;
        }
    }
    auto transaction = AsFKDTransaction(model, record);
    transaction->save();
    _transfers.Imported(transaction, others);
    Count(*model, record, transaction);
}

void CModelAccounts::Count(const FKDAccount& account, const TRImport& record,
                           const FKDTransaction::Pointer& transaction) {
    _tally.addImported(account.name());
    if (record.payee[0] != '\0') _payees[Utf8Text::asciiLowercased(record.payee)] = transaction.get();
}

std::map<std::string, FKDTransaction::Pointer> CModelAccounts::PayeeTransactions() const {
    std::map<std::string, FKDTransaction::Pointer> payees;
    for (const auto& [name, transaction] : _payees)
        payees.emplace(name, std::static_pointer_cast<FKDTransaction>(transaction->shared_from_this()));
    return payees;
}

std::vector<std::string> CModelAccounts::TransferAccountNames(const TRImport& record) {
    std::vector<std::string> names;
    auto add = [&](const char* category) {
        if (category[0] != '[') return;
        if (std::string name = TransferAccountName(category); !name.empty()) names.push_back(name);
    };
    add(record.categoryName);
    for (const auto& name : record.splitCategoryNames)
        add(name);
    return names;
}

// The partner was made without the memo and status that its own side writes.
void CModelAccounts::TakeSecondSide(FKDTransaction& partner, const TRImport& record) {
    partner.setStatus(record.status);
    if (partner.memo().empty()) partner.setMemo(std::string(record.memo));
    partner.save();
}

FKDTransaction::Pointer CModelAccounts::AsFKDTransaction(const FKDAccount::Pointer& account,
                                                         const TRImport& record) {
    // The account's default type is not looked up: the record gives the type. No dictionary of
    // initial values is built for each record: the date is set as the other fields are.
    auto transaction = FKDTransaction::createTransaction(account, {});
    transaction->setDate(DateFor(record.date));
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
    ImportSplits(transaction, record);
    return transaction;
}

// Splits of amount 0 are left out; the others keep their index. A split transfer whose other side the
// import holds already as a whole transfer takes that side over.
void CModelAccounts::ImportSplits(const FKDTransaction::Pointer& transaction, const TRImport& record) {
    for (size_t i = 0; i < kMaxSplits; ++i) {
        const SplitItem& split = record.splits[i];
        if (split.amount == 0) continue;
        int index = static_cast<int>(i);
        auto category = _categories.CategoryForUidOrName(split.category, record.splitCategoryNames[i]);
        auto partner = SplitPartner(*transaction, record, i);
        transaction->updateSplitAtIndex(index, partner ? nullptr : category,
                                        _classes.FindByUid(split.splitClass), std::string(split.memo),
                                        AmountAsDouble(split.amount));
        if (partner) LinkSplit(transaction, index, category, *partner);
    }
}

FKDTransaction::Pointer CModelAccounts::SplitPartner(const FKDTransaction& transaction,
                                                     const TRImport& record, size_t index) {
    if (record.splitCategoryNames[index][0] != '[') return nullptr;
    std::string other = TransferAccountName(record.splitCategoryNames[index]);
    if (other.empty()) return nullptr;
    int64_t amount = CImporterExporter::GetRealValue(record.type, record.splits[index].amount);
    auto partner = _transfers.MatchPartner(transaction.account(), record.date, amount, {other});
    // A partner of another split cannot become this split's as well.
    return partner && !partner->splitTransfer() ? partner : nullptr;
}

// The partner's source becomes the split's partner, and the partner, which stood for the split, goes.
void CModelAccounts::LinkSplit(const FKDTransaction::Pointer& transaction, int index,
                               const FKDCategory::Pointer& category, FKDTransaction& partner) {
    auto source = partner.transferTransaction();
    auto split = transaction->splitAtIndex(index);
    split->setCategory(category);
    split->setTransferTransaction(source);
    source->setTransferTransaction(transaction);
    source->setSplitTransfer(true);
    source->setSplitTransferIndex(index);
    source->save();
    partner.setTransferTransaction(nullptr);
    partner.save();
    partner.deleteTransaction();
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
    constexpr uint32_t kSecondsPerDay = 86400;
    if (_dates.empty()) _dates.resize(kDateSlots);
    DateSlot& slot = _dates[palmDate / kSecondsPerDay % kDateSlots];
    if (!slot.filled || slot.palmDate != palmDate) slot = {palmDate, AsDate(palmDate), true};
    return slot.date;
}
