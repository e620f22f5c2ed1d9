#pragma once

#include "FKDTransactionGenerated.h"

#include <optional>
#include <string>
#include <vector>

class FKMoney;
class PVDateRange;

// The keys of the split editor's rows.
inline constexpr const char* FKSplitMemoKey = "memo";
inline constexpr const char* FKSplitAmountKey = "amount";
inline constexpr const char* FKSplitClassNameKey = "splitClassName";
inline constexpr const char* FKSplitCategoryNameKey = "splitCategoryName";

// The rules of transactions: signed amounts, balance order, check numbers, transfers kept in step with
// their partner in another account, the ten split slots and the split editor's rows. A rule saves the
// partners it changes at once and leaves the transaction itself to its caller, unless it says otherwise.
class FKDTransaction : public FKDTransactionGenerated {
public:
    using FKDTransactionGenerated::FKDTransactionGenerated;
    using SplitPointer = std::shared_ptr<FKDSplit>;
    using SplitList = std::vector<SplitPointer>;

    enum Kind : int { kKindRegister = 0, kKindScheduled = 1, kKindMemorized = 2 };
    enum Status : int { kStatusNotCleared = 0, kStatusCleared = 1, kStatusReconciled = 2, kStatusVoid = 3 };
    static constexpr int kSplitSlots = 10;

    // A new, unsaved transaction of the account: dated now, in its currency, of its default type.
    static Pointer createTransaction(const std::shared_ptr<FKDAccount>& account);
    static Pointer createTransaction(const std::shared_ptr<FKDAccount>& account,
                                     const Value::Dictionary& values);
    // The partner of a whole-transaction transfer, unsaved; nullptr when the category names no account.
    static Pointer transferTransactionFor(const Pointer& transaction);
    static Pointer transferTransactionFor(const Pointer& transaction,
                                          const std::shared_ptr<FKDCategory>& category, int splitIndex,
                                          bool splitTransfer);
    // Every undeleted transaction of any kind dated in the range.
    static List transactionsInDateRange(const PVDateRange& range);
    // The undeleted transaction with that UID; nullptr for none or an empty UID. A transaction found
    // once is answered from memory while it is still the held, undeleted record of that UID.
    static Pointer transactionWithUid(const Value::Data& uid);
    // Loads the splits of the account's transactions (one query, none when all are loaded), then reads
    // the partners whose account category those transactions show (categoryFullNameForDisplay) and
    // that transactionWithUid cannot answer from memory yet: one query for all of them, none when it
    // can answer all.
    static void readTransferPartners(FKDAccount& account);
    // An amount of `from`'s currency in `to`'s currency; a missing account stands for the base currency.
    static double convertAmount(double amount, const FKDAccount* from, const FKDAccount* to);
    // For many amounts at one rate: the divisor that takes them from `from`'s currency into `to`'s as
    // convertAmount does, 1 for the same currency. A quotient in doubles may differ from convertAmount's
    // decimal one in its last bit.
    static double conversionDivisor(const FKDAccount* from, const FKDAccount* to);

    // The amount, negative for a debit type.
    double realAmount() const;
    FKMoney realAmountAsMoney() const;
    double realAmountInBaseCurrency() const;
    bool isDebitType() const;
    bool isCheckType() const;
    // The type without a share of it, for a loop over many transactions; valid while the type stays.
    const FKDTransactionType* typeRecord() const;
    bool isCleared() const { return status() == kStatusCleared; }
    bool isReconciled() const { return status() == kStatusReconciled; }
    bool isVoid() const { return status() == kStatusVoid; }
    bool wasDownloaded() const { return accepted() == 1; }
    // Dated, and the date lies in the range.
    bool isInDateRange(const PVDateRange& range) const;

    void setReconciled();
    // A transaction ticked in the reconciliation becomes reconciled (a void one only loses the tick),
    // and is saved.
    void clearPendingReconcile();
    void setPendingReconcileAndSave(bool pending);

    int checkNumber() const;
    void setCheckNumber(int number);
    void forgetCheckNumber();
    std::string typeNameOrCheckNumber() const;
    std::string typeAsString() const;

    int compareByDate(const FKDTransaction& other) const;
    // The date as a number that orders as compareByDate does: -infinity, first, for none.
    double dateKey() const;
    // Date, then check number or type name (digit runs by value), then UID bytes.
    int compareForBalanceOrder(const FKDTransaction& other) const;

    bool hasSplits() { return !splits().empty(); }
    SplitList sortedSplits();
    SplitPointer splitAtIndex(int index, bool create = false);
    // Fills one slot; the transaction loses its category (and a register transaction its transfer).
    void updateSplitAtIndex(int index, const std::shared_ptr<FKDCategory>& category,
                            const std::shared_ptr<FKDClass>& splitClass,
                            const std::optional<std::string>& memo, double amount);
    void deleteSplitAtIndex(int index);
    void deleteAllSplits();
    void copySplits(const SplitList& splits);
    void removeEmptySplits();

    // The split editor's rows: the transaction's own values as a first split, and ten rows to edit.
    Value::Dictionary dictionaryForInitialSplit();
    std::vector<Value::Dictionary> listOfDictionariesForEditingSplits(const Value::Dictionary& initial);
    void updateSplitsFromList(const std::vector<Value::Dictionary>& rows);

    Pointer transferTransaction() const;
    // Links to the partner (its UID, and its account's category as this category); nullptr unlinks.
    void setTransferTransaction(const Pointer& partner);
    Pointer createTransferTarget(const std::shared_ptr<FKDCategory>& category, int splitIndex,
                                 bool splitTransfer, const std::shared_ptr<FKDClass>& transactionClass,
                                 double amount);
    void setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category);
    // The same with `target`, the account that an account category names, already looked up.
    void setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category,
                                      const std::shared_ptr<FKDAccount>& target);
    void setTypeAndAdjustTransfer(const std::shared_ptr<FKDTransactionType>& type);
    void updateTransferAmount();
    // Saves the partner, then the transaction.
    void saveTransaction();
    // The deletions and the purge refuse a transaction that was never saved
    // (InternalInconsistencyException): such a transaction is discarded instead.
    void deleteWithTransfer();
    void deleteTransaction();
    // Folds the amount into the account's beginning balance, unlinks partners and deletes.
    void purge();
    // A new transaction that is given up: it leaves its account, so that no later save writes it,
    // and the transfer partners it made already are deleted.
    void discardNew();
    // Ends this transaction's part in a transfer: no partner, no category, no split link.
    void detachFromTransfer();

    // What a deleted category, class or type leaves behind; the changed records are saved.
    void forgetCategory(const std::shared_ptr<FKDCategory>& category);
    void forgetTransactionClass(const std::shared_ptr<FKDClass>& transactionClass);
    void forgetTransactionType(const std::shared_ptr<FKDTransactionType>& type);

    bool isInAccount(const FKDAccount& account) const;
    bool containsText(const std::string& text);
    std::string classNameForDisplay();
    std::string categoryFullNameForDisplay();
    // The category shown is the transfer partner's account's: no splits, no category, not deleted.
    bool showsTransferPartner();

private:
    void leaveTransfer();
    void assertSaved() const;
    Pointer makeTransferPartner(const std::shared_ptr<FKDAccount>& target, int splitIndex, bool splitTransfer,
                                const std::shared_ptr<FKDClass>& transactionClass, double amount);
    // The split whose transfer made this transaction, when it still points here.
    SplitPointer sourceSplit();
    void releaseSourceSplit();
    void dropSplit(const SplitPointer& split);
};
