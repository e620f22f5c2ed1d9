#pragma once

#include "FKDSplitGenerated.h"

#include <cstdint>
#include <optional>
#include <string>

class FKMoney;

// The rules of splits: one slot (0 to 9) of a transaction, with its own category, class and amount,
// and possibly its own transfer partner in another account.
class FKDSplit : public FKDSplitGenerated {
public:
    using FKDSplitGenerated::FKDSplitGenerated;
    using TransactionPointer = std::shared_ptr<FKDTransaction>;

    // A split editor row: "amount" always, the other keys when there is a value.
    static Value::Dictionary editingRow(double amount, const std::string& memo,
                                        const std::shared_ptr<FKDClass>& splitClass,
                                        const std::shared_ptr<FKDCategory>& category);

    std::string payeeName() const;
    // The amount, with the sign of its transaction's type.
    double realAmount() const;
    FKMoney realAmountAsMoney() const;
    std::string categoryFullNameForDisplay() const;
    std::string classNameForDisplay() const;

    TransactionPointer transferTransaction() const;
    // The partner's UID, or none; the category stays as it is.
    void setTransferTransaction(const TransactionPointer& partner);
    void setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category);
    void updateTransferAmount();
    void updateTransfer(const std::string& payeeName, const std::optional<Date>& date, int8_t status);
    // Unlinks the partner, which stays in its account as an ordinary transaction.
    void purge();
    void forgetCategory(const std::shared_ptr<FKDCategory>& category);
    void forgetSplitClass(const std::shared_ptr<FKDClass>& splitClass);

    Value::Dictionary dictionaryForEditing() const;
    bool containsText(const std::string& text) const;
};
