/*
 * Applies the rules of a single split: its signed amount, its display texts and its link to a
 * transfer partner in another account. The link is a UID, so each operation looks the partner up
 * first and does nothing to it when none is found. Changes to the partner are saved here at once,
 * whereas a changed category or link of the split itself is left for the caller to save, except in
 * the forget methods.
 */
#include "FKDSplit.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "FKMoney.h"

Value::Dictionary FKDSplit::editingRow(double amount, const std::string& memo,
                                       const std::shared_ptr<FKDClass>& splitClass,
                                       const std::shared_ptr<FKDCategory>& category) {
    Value::Dictionary row{{FKSplitAmountKey, amount}};
    if (!memo.empty()) row[FKSplitMemoKey] = memo;
    if (splitClass) row[FKSplitClassNameKey] = splitClass->name();
    if (category) row[FKSplitCategoryNameKey] = category->fullName();
    return row;
}

std::string FKDSplit::payeeName() const {
    return transaction()->payeeName();
}

double FKDSplit::realAmount() const {
    // The sign comes from the parent's type: an amount of 25 counts as -25 in a debit transaction
    // and as 25 otherwise.
    return transaction()->isDebitType() ? -amount() : amount();
}

FKMoney FKDSplit::realAmountAsMoney() const {
    auto account = transaction()->account();
    return FKMoney::moneyWithAmount(realAmount(), account ? account->currency() : nullptr);
}

std::string FKDSplit::categoryFullNameForDisplay() const {
    return category() ? category()->fullName() : "";
}

std::string FKDSplit::classNameForDisplay() const {
    return splitClass() ? splitClass()->name() : "";
}

FKDSplit::TransactionPointer FKDSplit::transferTransaction() const {
    return FKDTransaction::transactionWithUid(transferUid());
}

void FKDSplit::setTransferTransaction(const TransactionPointer& partner) {
    if (partner)
        setTransferUid(partner->uid());
    else
        setTransferUid(std::nullopt);
}

void FKDSplit::setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category) {
    // An unchanged category keeps its partner; going on would delete it and make another.
    if (category == this->category()) return;
    if (auto old = this->category(); old && old->isAccountCategory()) {
        // The old partner goes while the link still leads to it.
        if (auto partner = transferTransaction()) partner->deleteTransaction();
        setTransferTransaction(nullptr);
    }
    setCategory(category);
    if (!category || !category->isAccountCategory()) return;
    // Passing true marks a split transfer, which keeps the parent transaction's own link and
    // category untouched. The class and amount handed over are the split's, so they must be set
    // before the category.
    auto partner = transaction()->createTransferTarget(category, splitIndex(), true, splitClass(), amount());
    // An account category that has no account yields no partner; the split then keeps the category
    // without a link.
    if (!partner) return;
    partner->save();
    setTransferTransaction(partner);
}

void FKDSplit::updateTransferAmount() {
    auto partner = transferTransaction();
    if (!partner) return;
    // The amount goes from the parent's account currency into the partner's.
    partner->setAmount(
        FKDTransaction::convertAmount(amount(), transaction()->account().get(), partner->account().get()));
    partner->save();
}

void FKDSplit::updateTransfer(const std::string& payeeName, const std::optional<Date>& date, int8_t status) {
    auto partner = transferTransaction();
    if (!partner) return;
    partner->setPayeeName(payeeName);
    partner->setDate(date);
    partner->setStatus(status);
    partner->save();
}

void FKDSplit::purge() {
    auto partner = transferTransaction();
    if (!partner) return;
    partner->detachFromTransfer();
    partner->save();
}

void FKDSplit::forgetCategory(const std::shared_ptr<FKDCategory>& category) {
    if (!category || this->category() != category) return;
    setCategory(nullptr);
    save();
}

void FKDSplit::forgetSplitClass(const std::shared_ptr<FKDClass>& splitClass) {
    if (!splitClass || this->splitClass() != splitClass) return;
    setSplitClass(nullptr);
    save();
}

Value::Dictionary FKDSplit::dictionaryForEditing() const {
    return editingRow(amount(), memo(), splitClass(), category());
}

bool FKDSplit::containsText(const std::string& text) const {
    if (FKDContainsText(memo(), text)) return true;
    if (auto category = this->category(); category && category->containsText(text)) return true;
    return splitClass() && splitClass()->containsText(text);
}
