/*
 * Keeps a transaction, its splits and its transfer partners consistent while they are created,
 * edited, deleted or purged. The two ends of a transfer hold each other's UID, so an edit looks
 * the partner up, changes it and saves it, while the edited transaction itself is often left for
 * the caller to save. In a split transfer the split holds the partner's UID, but the partner
 * points to the whole source transaction and finds its split by index. Amounts cross between
 * accounts through convertAmount. A map of known UIDs per thread spares repeated queries for
 * partners.
 */
#include "FKDTransaction.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransactionType.h"
#include "FKDownloadMatcher.h"
#include "FKMoney.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "PVDateRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {
std::optional<std::string> textOf(const Value& value) {
    if (auto text = value.string()) return *text;
    return std::nullopt;
}

std::string uidKey(std::span<const uint8_t> uid) {
    return std::string(uid.begin(), uid.end());
}

// Transactions by UID as they were last found; an entry answers only while its record is still the
// held, undeleted record of that UID in the default database. One map per thread, as connections are.
std::unordered_map<std::string, std::weak_ptr<FKDTransaction>>& knownUids() {
    thread_local std::unordered_map<std::string, std::weak_ptr<FKDTransaction>> known;
    return known;
}

// The first eight bytes of a UID, zero-padded: a cheap first test of a row against a set of UIDs.
uint64_t leadOf(std::span<const uint8_t> uid) {
    // A UID of three bytes fills three bytes and leaves five zero. Different UIDs can share a
    // lead, so a match here still needs the full key.
    uint64_t lead = 0;
    std::memcpy(&lead, uid.data(), std::min(uid.size(), sizeof lead));
    return lead;
}

// Checks the remembered record again before answering: it must be alive, undeleted and saved, its
// present UID must equal the one asked for, and the identity map must hold this very object under
// its identifier. An entry that fails is erased, and the caller's query can then fill it anew.
FKDTransaction::Pointer knownTransaction(std::span<const uint8_t> uid) {
    auto& known = knownUids();
    auto entry = known.find(uidKey(uid));
    if (entry == known.end()) return nullptr;
    auto transaction = entry->second.lock();
    auto bytes = transaction ? transaction->uidBytes() : std::span<const uint8_t>();
    bool answers = transaction && !transaction->deleted() && !transaction->newRecord() &&
                   std::equal(bytes.begin(), bytes.end(), uid.begin(), uid.end());
    if (answers) {
        answers = FKDTransaction::existingObjects().find(MakeKeyForIdentifier(transaction->identifier())) ==
                  transaction;
    }
    if (answers) return transaction;
    known.erase(entry);
    return nullptr;
}

// The type a transfer partner takes opposite a transaction of `type`; no type counts as a credit.
std::shared_ptr<FKDTransactionType> partnerTypeFor(const std::shared_ptr<FKDTransactionType>& type) {
    return type && type->debitType() ? FKDTransactionType::deposit() : FKDTransactionType::withdrawal();
}
} // namespace

// Class operations

FKDTransaction::Pointer FKDTransaction::createTransaction(const std::shared_ptr<FKDAccount>& account) {
    // The account must not be null, as its currency and default type are read without a test.
    auto transaction = createTransaction(account, {{"date", Date::now()}});
    transaction->setOriginalCurrency(account->currency());
    transaction->setType(account->defaultTransactionType());
    return transaction;
}

FKDTransaction::Pointer FKDTransaction::createTransaction(const std::shared_ptr<FKDAccount>& account,
                                                          const Value::Dictionary& values) {
    auto transaction = create(values);
    account->addTransaction(transaction);
    return transaction;
}

FKDTransaction::Pointer FKDTransaction::transferTransactionFor(const Pointer& transaction) {
    // Index 0 and false stand for a transfer of the whole transaction, with no split as its
    // source.
    return transferTransactionFor(transaction, transaction->category(), 0, false);
}

FKDTransaction::Pointer FKDTransaction::transferTransactionFor(const Pointer& transaction,
                                                               const std::shared_ptr<FKDCategory>& category,
                                                               int splitIndex, bool splitTransfer) {
    return transaction->createTransferTarget(category, splitIndex, splitTransfer,
                                             transaction->transactionClass(), transaction->amount());
}

FKDTransaction::List FKDTransaction::transactionsInDateRange(const PVDateRange& range) {
    List result;
    for (const auto& transaction : transactions())
        if (transaction->isInDateRange(range)) result.push_back(transaction);
    return result;
}

bool FKDTransaction::isInDateRange(const PVDateRange& range) const {
    auto date = this->date();
    // A transaction without a date lies in no range.
    return date && range.isInRange(*date);
}

FKDTransaction::Pointer FKDTransaction::transactionWithUid(const Value::Data& uid) {
    // An empty UID means no link, so it is answered before any look-up.
    if (uid.empty()) return nullptr;
    if (auto known = knownTransaction(uid)) return known;
    auto found = findFirstByUid(uid);
    if (found) knownUids()[uidKey(found->uidBytes())] = found;
    return found;
}

// Only a row without category or splits shows its partner, as its category. The table is scanned once
// whatever the number of partners, each row's UID tested in memory: a statement per batch of UIDs
// would scan it once per batch, which grows with the account as the table does. Rows come by
// identifier, so that of two rows with one UID the first is remembered, as the finder answers.
void FKDTransaction::readTransferPartners(FKDAccount& account) {
    std::unordered_set<std::string> missing;
    std::unordered_set<uint64_t> leads;
    // Both sets are filled together: the leads reject rows of the scan without building a string,
    // and the full keys decide on the rows that pass. UIDs already known are left out, so the scan
    // is skipped when nothing is missing.
    auto needs = [&](std::span<const uint8_t> uid) {
        if (uid.empty() || knownTransaction(uid)) return;
        missing.insert(uidKey(uid));
        leads.insert(leadOf(uid));
    };
    // Loaded up front because showsTransferPartner asks each record whether it has splits.
    account.loadTransactionSplits();
    for (const auto& record : account.transactionRecords()) {
        auto& transaction = static_cast<FKDTransaction&>(*record);
        if (transaction.showsTransferPartner()) needs(transaction.transferUidBytes());
    }
    if (missing.empty()) return;
    auto statement = requireDefaultDatabase()->cachedStatement(entityDescription().allText);
    int uidColumn = statement->selectIndexForProperty("uid");
    while (statement->step()) {
        auto uid = statement->bytesView(uidColumn);
        // The tests run from cheap to costly; a record is built just for a row whose whole UID is
        // wanted.
        if (!uid || uid->empty() || !leads.count(leadOf(*uid)) || !missing.count(uidKey(*uid))) continue;
        auto partner = createWithStatement(*statement, true);
        if (!knownTransaction(partner->uidBytes())) knownUids()[uidKey(partner->uidBytes())] = partner;
    }
}

namespace {
// No currency is the base one, which money takes at rate 1, so a currency at that rate is the same
// to it.
bool sameCurrency(const FKMoney::Currency& currency, const FKMoney::Currency& target) {
    // If one side is null, this is the other one, and its rate decides. If both are null, this is
    // null too, but the equality test answers first and it is not dereferenced.
    const auto& known = currency ? currency : target;
    return currency == target ||
           (currency && target ? !currency->newRecord() && currency->identifier() == target->identifier()
                               : known->conversion() == 1.0);
}

FKMoney::Currency currencyOf(const FKDAccount* account) {
    return account ? account->currency() : nullptr;
}
} // namespace

// Within one currency money only takes the amount's shortest decimal text, which reads back as the
// same double; zero is left to it for its sign.
double FKDTransaction::convertAmount(double amount, const FKDAccount* from, const FKDAccount* to) {
    // A null account counts as one in the base currency, as does an account without a currency.
    // Amounts that are zero or not finite go through money even within one currency.
    auto currency = currencyOf(from), target = currencyOf(to);
    if (sameCurrency(currency, target) && std::isfinite(amount) && amount != 0.0) return amount;
    return FKMoney::moneyWithAmount(amount, currency).convertToCurrency(target).doubleValue();
}

double FKDTransaction::conversionDivisor(const FKDAccount* from, const FKDAccount* to) {
    auto currency = currencyOf(from), target = currencyOf(to);
    // Uses the same test as convertAmount, so accounts between which amounts pass unchanged get a
    // divisor of exactly 1.
    return sameCurrency(currency, target) ? 1.0 : FKMoney::conversionFactor(currency, target);
}

// Amounts and status

double FKDTransaction::realAmount() const {
    // A stored amount of 40 gives -40 for a debit type; a transaction without a type counts as a
    // credit and gives 40.
    return isDebitType() ? -amount() : amount();
}

FKMoney FKDTransaction::realAmountAsMoney() const {
    auto account = this->account();
    return FKMoney::moneyWithAmount(realAmount(), account ? account->currency() : nullptr);
}

double FKDTransaction::realAmountInBaseCurrency() const {
    auto account = this->account();
    // Without an account or a currency the amount is taken as being in the base currency already.
    // Below, the null target stands for that currency.
    if (!account || !account->currency() || account->currency()->isBase()) return realAmount();
    return convertAmount(realAmount(), account.get(), nullptr);
}

// One look-up of the type each: the register asks this of every transaction on every change.
bool FKDTransaction::isDebitType() const {
    auto type = typeRecord();
    return type && type->debitType();
}

bool FKDTransaction::isCheckType() const {
    auto type = typeRecord();
    return type && type->checkType();
}

const FKDTransactionType* FKDTransaction::typeRecord() const {
    // The plain pointer does not own the type, so it is meant to be used at once and not kept.
    return static_cast<const FKDTransactionType*>(heldReferenceAt(kType));
}

void FKDTransaction::setReconciled() {
    setPendingReconcile(false);
    setStatus(kStatusReconciled);
}

// A void transaction stays void: reconciling it would bring its amount back into the balances.
void FKDTransaction::clearPendingReconcile() {
    if (!pendingReconcile()) return;
    if (isVoid())
        setPendingReconcile(false);
    else
        setReconciled();
    save();
}

void FKDTransaction::setPendingReconcileAndSave(bool pending) {
    setPendingReconcile(pending);
    save();
}

// Check numbers and order

int FKDTransaction::checkNumber() const {
    // The number is read from the text in `specific`, so callers that may hold another type have
    // to ask isCheckType first, as typeAsString does.
    assertThat(isCheckType(), "check number only valid for checking transactions");
    return FKDAccount::checkNumberValue(specific());
}

void FKDTransaction::setCheckNumber(int number) {
    setSpecific(std::to_string(number));
    // The check number has no column of its own, so its change is announced under its own name
    // besides the change of `specific`.
    announce("checkNumber");
}

void FKDTransaction::forgetCheckNumber() {
    setSpecific(std::string());
    announce("checkNumber");
}

std::string FKDTransaction::typeNameOrCheckNumber() const {
    if (isCheckType()) return specific();
    return type() ? type()->name() : std::string();
}

// A check without a number shows its type, not "0".
std::string FKDTransaction::typeAsString() const {
    if (!type()) return std::string();
    return isCheckType() && checkNumber() != 0 ? std::to_string(checkNumber()) : type()->name();
}

int FKDTransaction::compareByDate(const FKDTransaction& other) const {
    return FKDCompareValues(date(), other.date());
}

double FKDTransaction::dateKey() const {
    auto d = date();
    // Minus infinity puts an undated transaction before the dated ones.
    return d ? d->timeIntervalSinceReferenceDate() : -std::numeric_limits<double>::infinity();
}

// Same-day transactions mostly share a type that is no check type; their names are then equal, and
// equal texts need no collation.
int FKDTransaction::compareForBalanceOrder(const FKDTransaction& other) const {
    if (int result = compareByDate(other)) return result;
    auto type = this->type();
    if (type != other.type() || (type && type->checkType())) {
        std::string name = typeNameOrCheckNumber(), otherName = other.typeNameOrCheckNumber();
        if (int result = name == otherName ? 0 : FKDCompareNames(name, otherName)) return result;
    }
    // The UID breaks the remaining ties, so that transactions alike in date and type name do not
    // change places between two sorts and shift the running balances.
    return FKDCompareValues(uid(), other.uid());
}

// Splits

FKDTransaction::SplitList FKDTransaction::sortedSplits() {
    // Sorts its own list, and splits with the same index keep their relative order.
    auto list = splits();
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->compareBySplitIndex(*b) < 0; });
    return list;
}

FKDTransaction::SplitPointer FKDTransaction::splitAtIndex(int index, bool create) {
    for (const auto& split : splits())
        if (split->splitIndex() == index) return split;
    // A free slot answers nullptr unless a split may be made for it.
    if (!create) return nullptr;
    auto split = FKDSplit::create();
    addSplit(split);
    split->setSplitIndex(index);
    return split;
}

// Templates never make transfers: their categories are set plainly.
void FKDTransaction::updateSplitAtIndex(int index, const std::shared_ptr<FKDCategory>& category,
                                        const std::shared_ptr<FKDClass>& splitClass,
                                        const std::optional<std::string>& memo, double amount) {
    // The splits carry the categories, so the transaction's own one goes first. If it has one, the
    // second branch also removes the existing splits and ends a whole transfer. If it has none,
    // that call returns at once, and the slots written before this one survive.
    if (kind() == kKindMemorized)
        setCategory(nullptr);
    else
        setCategoryAndAdjustTransfer(nullptr);
    auto split = splitAtIndex(index, true);
    split->setSplitClass(splitClass);
    split->setMemo(memo);
    split->setAmount(amount);
    // An existing partner gets the new amount before the category is set. With an unchanged
    // category the call below returns early and would leave the old amount standing; with a
    // changed one the new partner is made from the class and amount set just above.
    split->updateTransferAmount();
    if (kind() == kKindRegister)
        split->setCategoryAndAdjustTransfer(category);
    else
        split->setCategory(category);
}

void FKDTransaction::dropSplit(const SplitPointer& split) {
    // The split leaves the list first, then its partner is deleted, and last its own row, which
    // exists just for a split that was saved.
    removeSplit(split);
    if (auto partner = split->transferTransaction()) partner->deleteTransaction();
    if (!split->newRecord()) split->deleteRecord();
}

void FKDTransaction::deleteSplitAtIndex(int index) {
    if (auto split = splitAtIndex(index)) dropSplit(split);
}

void FKDTransaction::deleteAllSplits() {
    for (const auto& split : splits())
        dropSplit(split);
}

void FKDTransaction::copySplits(const SplitList& splits) {
    // Slots that the source does not use end up empty. The source's transfer UIDs are not copied:
    // in a register transaction each account category leads to a new partner.
    deleteAllSplits();
    for (const auto& split : splits)
        updateSplitAtIndex(split->splitIndex(), split->category(), split->splitClass(), split->memo(),
                           split->amount());
}

void FKDTransaction::removeEmptySplits() {
    auto list = splits();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->amount() == 0.0) dropSplit(*it);
}

Value::Dictionary FKDTransaction::dictionaryForInitialSplit() {
    // Presents the whole transaction as one row, from which split editing can start.
    return FKDSplit::editingRow(amount(), memo(), transactionClass(), category());
}

std::vector<Value::Dictionary>
FKDTransaction::listOfDictionariesForEditingSplits(const Value::Dictionary& initial) {
    // A row's position is its slot. Splits in slots 0 and 3 fill rows 0 and 3 and leave the rows
    // between them as empty dictionaries; without splits, the initial row takes slot 0.
    std::vector<Value::Dictionary> rows(kSplitSlots);
    if (!hasSplits()) {
        rows[0] = initial;
        return rows;
    }
    for (int index = 0; index < kSplitSlots; ++index)
        if (auto split = splitAtIndex(index)) rows[index] = split->dictionaryForEditing();
    return rows;
}

// Empty rows become splits of amount 0 too; the editor drops them with removeEmptySplits.
void FKDTransaction::updateSplitsFromList(const std::vector<Value::Dictionary>& rows) {
    // The position in the list becomes the split index, so rows made by
    // listOfDictionariesForEditingSplits return to the slots they came from.
    for (size_t index = 0; index < rows.size(); ++index) {
        Value row(rows[index]);
        auto splitClass = FKDClass::findOrCreateByName(row[FKSplitClassNameKey].stringValue());
        auto category = FKDCategory::findOrCreateByFullName(row[FKSplitCategoryNameKey].stringValue());
        updateSplitAtIndex(static_cast<int>(index), category, splitClass, textOf(row[FKSplitMemoKey]),
                           row[FKSplitAmountKey].doubleValue());
    }
}

// Transfers

FKDTransaction::Pointer FKDTransaction::transferTransaction() const {
    return transactionWithUid(transferUid());
}

// Writes one end of the link. Unlike the method of this name in FKDSplit it also sets the
// category, to that of the partner's account, or to none when the partner or its account is
// missing. The other end has to be set by a call on the partner.
void FKDTransaction::setTransferTransaction(const Pointer& partner) {
    if (!partner) {
        setTransferUid(std::nullopt);
        setCategory(nullptr);
        return;
    }
    setTransferUid(partner->uid());
    auto account = partner->account();
    setCategory(account ? account->category() : nullptr);
}

FKDTransaction::Pointer
FKDTransaction::createTransferTarget(const std::shared_ptr<FKDCategory>& category, int splitIndex,
                                     bool splitTransfer, const std::shared_ptr<FKDClass>& transactionClass,
                                     double amount) {
    // Without a category there is no target account, which makeTransferPartner treats as the end
    // of the transfer.
    return makeTransferPartner(category ? category->accountForCategory() : nullptr, splitIndex, splitTransfer,
                               transactionClass, amount);
}

// Makes the other end of a transfer in the target account and links it; the caller saves it. This
// transaction's type, amount, payee and date should be set beforehand, as the partner copies or
// derives its own from them.
FKDTransaction::Pointer FKDTransaction::makeTransferPartner(const std::shared_ptr<FKDAccount>& target,
                                                            int splitIndex, bool splitTransfer,
                                                            const std::shared_ptr<FKDClass>& transactionClass,
                                                            double amount) {
    if (!target) {
        // For a split the link belongs to the split, so this transaction's own link and category
        // are left alone.
        if (!splitTransfer) setTransferTransaction(nullptr);
        return nullptr;
    }
    // Made without the account's default type, which the partner type replaces at once; dated now
    // only to be given this transaction's date below.
    auto partner =
        date() ? createTransaction(target, {}) : createTransaction(target, {{"date", Date::now()}});
    partner->setOriginalCurrency(target->currency());
    if (!splitTransfer) setTransferTransaction(partner);
    // The opposite type turns the direction while the amount keeps its sign: a withdrawal of 50
    // becomes a deposit of 50 in an account of the same currency.
    partner->setType(partnerTypeFor(type()));
    partner->setAmount(convertAmount(amount, account().get(), target.get()));
    partner->setPayeeName(payeeName());
    partner->setDate(date());
    partner->setSplitTransfer(splitTransfer);
    // The way back leads to this whole transaction, also for a split, and gives the partner this
    // account's category. The index set below then tells which split is the source.
    partner->setTransferTransaction(self());
    partner->setTransactionClass(transactionClass);
    partner->setSplitTransferIndex(splitIndex);
    return partner;
}

void FKDTransaction::setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category) {
    // Choosing the same category again must not replace the partner, so it stops here.
    if (category == this->category()) return;
    bool transfer = category && category->isAccountCategory();
    setCategoryAndAdjustTransfer(category, transfer ? category->accountForCategory() : nullptr);
}

void FKDTransaction::setCategoryAndAdjustTransfer(const std::shared_ptr<FKDCategory>& category,
                                                  const std::shared_ptr<FKDAccount>& target) {
    if (category == this->category()) return;
    // A transaction with a category of its own has no splits, so they go, together with their
    // partners.
    if (hasSplits()) deleteAllSplits();
    // The old transfer has to end before the new category is set, because leaveTransfer clears the
    // category and would wipe it out.
    if (auto current = this->category(); current && current->isAccountCategory()) leaveTransfer();
    setCategory(category);
    if (!category || !category->isAccountCategory()) return;
    auto partner = makeTransferPartner(target, 0, false, transactionClass(), amount());
    if (partner) partner->save();
    // A missing target account leaves the partner null, and this call then clears the category set
    // above, so no account category remains without a transfer.
    setTransferTransaction(partner);
}

// A split-transfer partner changing its type unlinks its source split: the source transaction's type
// belongs to all its splits.
void FKDTransaction::setTypeAndAdjustTransfer(const std::shared_ptr<FKDTransactionType>& type) {
    // Compared before the new type is set, since afterwards the two would be equal.
    bool changed = type != this->type();
    setType(type);
    if (splitTransfer()) {
        if (changed) releaseSourceSplit();
        return;
    }
    auto opposite = partnerTypeFor(type);
    // Turning a withdrawal into a deposit makes each partner a withdrawal, the split partners
    // included. Their amounts need no change, as the direction lies in the type.
    auto follow = [&](const Pointer& partner) {
        if (!partner) return;
        partner->setType(opposite);
        partner->save();
    };
    follow(transferTransaction());
    for (const auto& split : splits())
        follow(split->transferTransaction());
}

// A split-transfer partner whose amount no longer matches its source split unlinks it, rather than
// rewriting the source transaction's amount.
void FKDTransaction::updateTransferAmount() {
    if (splitTransfer()) {
        auto split = sourceSplit();
        // Within one currency convertAmount hands a nonzero amount back unchanged, so the exact
        // comparison works: 30.0 against a split of 30.0 keeps the link, 35.0 releases it.
        if (split && amount() != convertAmount(split->amount(), split->transaction()->account().get(),
                                               account().get()))
            releaseSourceSplit();
        return;
    }
    auto partner = transferTransaction();
    if (!partner) return;
    partner->setAmount(convertAmount(amount(), account().get(), partner->account().get()));
    partner->save();
}

void FKDTransaction::saveTransaction() {
    // Covers the partner of a whole transfer; partners of splits are not saved here.
    if (auto partner = transferTransaction()) partner->save();
    save();
}

void FKDTransaction::assertSaved() const {
    assertThat(!newRecord(), "a transaction that was never saved is discarded, not deleted");
}

// Deletes the transaction with its splits and their partners. Partners are removed with
// deleteTransaction, which follows no transfer links; calling this method on them would lead back
// here and delete this transaction from the other end.
void FKDTransaction::deleteWithTransfer() {
    assertSaved();
    if (!transferUid().empty()) leaveTransfer();
    for (const auto& split : splits()) {
        if (auto partner = split->transferTransaction()) partner->deleteTransaction();
        // The link is cleared before the split is deleted, so the deleted row names no partner.
        split->setTransferTransaction(nullptr);
        split->deleteRecord();
    }
    deleteTransaction();
}

// A download that goes leaves the hand-entered transaction it was matched with free for another.
void FKDTransaction::deleteTransaction() {
    assertSaved();
    if (wasDownloaded()) FKDownloadMatcher::unmatch(*this);
    deleteRecord();
}

void FKDTransaction::discardNew() {
    assertThat(newRecord(), "only a transaction that was never saved is discarded");
    // setCategoryAndAdjustTransfer saves partners at once, so they can have rows while this
    // transaction has none. They are deleted before it is taken out of its account and the new
    // objects.
    if (!transferUid().empty()) leaveTransfer();
    deleteAllSplits();
    if (auto account = this->account()) account->removeTransaction(self());
    newObjects().erase(self());
}

void FKDTransaction::purge() {
    assertSaved();
    if (auto account = this->account(); account && !isVoid()) {
        // The amount moves into the beginning balance, so that the account's balance stays the
        // same without the row: 100 less a withdrawal of 30 becomes 70. A void transaction is not
        // in the balances and adds nothing.
        account->setBeginningBalance(account->beginningBalance() + realAmount());
        account->save();
    }
    if (splitTransfer()) {
        // Purging unlinks the other end instead of deleting it, since the partner still counts in
        // its own account.
        releaseSourceSplit();
    } else if (auto partner = transferTransaction()) {
        partner->detachFromTransfer();
        partner->save();
    }
    for (const auto& split : splits())
        split->purge();
    deleteTransaction();
}

void FKDTransaction::detachFromTransfer() {
    // Clears the link and the category together. The caller saves, as purge does for the partner.
    setTransferTransaction(nullptr);
    if (!splitTransfer()) return;
    setSplitTransfer(false);
    // No slot has the index -1, so a later search by it finds no split.
    setSplitTransferIndex(-1);
}

// A whole transfer takes its partner with it; a split-transfer partner only unlinks its source split.
void FKDTransaction::leaveTransfer() {
    if (splitTransfer()) {
        releaseSourceSplit();
        return;
    }
    if (auto partner = transferTransaction()) partner->deleteTransaction();
    setTransferTransaction(nullptr);
}

FKDTransaction::SplitPointer FKDTransaction::sourceSplit() {
    // Follows the UID to the source transaction and the index to its split. The split must also
    // point back to this transaction, because its slot may have been given another partner since.
    // A break anywhere on the way answers nullptr.
    auto source = splitTransfer() ? transferTransaction() : nullptr;
    auto split = source ? source->splitAtIndex(splitTransferIndex()) : nullptr;
    return split && split->transferUid() == uid() ? split : nullptr;
}

void FKDTransaction::releaseSourceSplit() {
    // The split has to be found before detachFromTransfer clears the link and index that lead to
    // it. The split is saved here, this transaction's own change is not.
    if (auto split = sourceSplit()) {
        split->setTransferTransaction(nullptr);
        split->setCategory(nullptr);
        split->save();
    }
    detachFromTransfer();
}

// Forgetting deleted records

void FKDTransaction::forgetCategory(const std::shared_ptr<FKDCategory>& category) {
    // The splits come first, as the early return below would skip them when the transaction's own
    // category is another one. The announcement goes out in either case.
    for (const auto& split : splits())
        split->forgetCategory(category);
    announce("category");
    if (!category || this->category() != category) return;
    setCategory(nullptr);
    save();
}

void FKDTransaction::forgetTransactionClass(const std::shared_ptr<FKDClass>& transactionClass) {
    for (const auto& split : splits())
        split->forgetSplitClass(transactionClass);
    announce("transactionClass");
    if (!transactionClass || this->transactionClass() != transactionClass) return;
    setTransactionClass(nullptr);
    save();
}

void FKDTransaction::forgetTransactionType(const std::shared_ptr<FKDTransactionType>& type) {
    if (!type || this->type() != type) return;
    // The replacement keeps the direction, so a debit of 20 still counts as -20; without a type it
    // would turn into 20.
    setType(type->debitType() ? FKDTransactionType::withdrawal() : FKDTransactionType::deposit());
    save();
}

// Display

bool FKDTransaction::isInAccount(const FKDAccount& account) const {
    // Accounts are compared as objects, by address, and templates are in no account's register
    // even if they refer to it.
    return kind() == kKindRegister && this->account().get() == &account;
}

// A match in one split counts for the whole transaction. A category shown merely through the
// transfer partner is not searched.
bool FKDTransaction::containsText(const std::string& text) {
    if (FKDContainsText(payeeName(), text) || FKDContainsText(memo(), text)) return true;
    if (auto category = this->category(); category && category->containsText(text)) return true;
    if (auto transactionClass = this->transactionClass();
        transactionClass && transactionClass->containsText(text))
        return true;
    // The loaded splits as they are held: no list of them is made for each row the filter reads.
    const Records& list = loadedChildren();
    return std::any_of(list.begin(), list.end(), [&](const auto& split) {
        return static_cast<const FKDSplit&>(*split).containsText(text);
    });
}

std::string FKDTransaction::classNameForDisplay() {
    // In a split transaction the classes belong to the splits, so the transaction shows none.
    if (hasSplits() || !transactionClass()) return std::string();
    return transactionClass()->name();
}

bool FKDTransaction::showsTransferPartner() {
    // Has to match the cases in which categoryFullNameForDisplay goes on to the partner.
    // readTransferPartners picks the partners to read ahead by it, and a row it missed would need
    // a query of its own.
    return !hasSplits() && !deleted() && !category();
}

std::string FKDTransaction::categoryFullNameForDisplay() {
    if (hasSplits()) return localized("-SPLIT-");
    if (deleted()) return "DELETED";
    if (auto category = this->category()) return category->fullName();
    // A row without a category of its own shows that of the partner's account. The partner, its
    // account or that category may be missing, and the text is then empty.
    auto partner = transferTransaction();
    auto partnerAccount = partner ? partner->account() : nullptr;
    auto partnerCategory = partnerAccount ? partnerAccount->category() : nullptr;
    return partnerCategory ? partnerCategory->fullName() : std::string();
}
