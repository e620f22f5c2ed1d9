/*
 * Keeps a template transaction behind a payee and reads the payee's amount, category, class, type,
 * memo and splits through it. A new payee starts with a blank template, and memorize() swaps in a
 * copy of a given transaction.
 */
#include "FKDPayee.h"

#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "InternalInconsistencyException.h"

namespace {
// Takes a replaced template out of the database with its splits, which would otherwise stay behind
// under a row id that SQLite hands out again.
void discardTemplate(const std::shared_ptr<FKDTransaction>& transaction) {
    if (transaction->newRecord()) return;
    // The splits are listed first because deleteRecord() takes each deleted split off its parent's
    // list, so remove() on the transaction would no longer reach them.
    auto splits = transaction->splits();
    if (!transaction->deleted()) transaction->deleteRecord();
    for (const auto& split : splits)
        split->remove();
    transaction->remove();
}
} // namespace

FKDPayee::Pointer FKDPayee::findOrCreateByName(const std::string& name, bool save) {
    if (name.empty()) return nullptr;
    if (auto found = findFirstByName(name)) return found;
    auto payee = create({{"name", name}});
    if (save) payee->save();
    return payee;
}

FKDPayee::Pointer FKDPayee::createUntitledPayee() {
    return create({{"name", "new payee"}});
}

// Runs for payees made by create(), not for those read from a row, so the accessors below still
// check for a missing template. One named in the initial values is kept.
void FKDPayee::postCreate(const Value::Dictionary& /*initialValues*/) {
    if (!memorizedTransaction())
        setMemorizedTransaction(FKDTransaction::create({{"kind", FKDTransaction::kKindMemorized}}));
}

// Payees are found by a name match blind to ASCII case, so a transaction's payee name may differ from
// its payee's in case alone.
void FKDPayee::memorize(const std::shared_ptr<FKDTransaction>& transaction) {
    assertThat(FKDSameName(transaction->payeeName(), name()), "don't memorize another payee's transaction");
    // The copy is finished before the old template goes, so its values and splits are still there
    // to read even if `transaction` is that template.
    auto memorized = FKDTransaction::create({{"amount", transaction->amount()},
                                             {"memo", transaction->memo()},
                                             {"kind", FKDTransaction::kKindMemorized}});
    memorized->setTransactionClass(transaction->transactionClass());
    memorized->setCategory(transaction->category());
    memorized->setType(transaction->type());
    memorized->copySplits(transaction->splits());
    if (auto previous = memorizedTransaction()) discardTemplate(previous);
    setMemorizedTransaction(memorized);
    // Saving writes a referenced record first, so the payee's row gets the new template's row id.
    save();
}

double FKDPayee::amount() const {
    return memorizedTransaction() ? memorizedTransaction()->amount() : 0.0;
}

std::shared_ptr<FKDCategory> FKDPayee::category() const {
    return memorizedTransaction() ? memorizedTransaction()->category() : nullptr;
}

std::shared_ptr<FKDClass> FKDPayee::payeeClass() const {
    return memorizedTransaction() ? memorizedTransaction()->transactionClass() : nullptr;
}

std::shared_ptr<FKDTransactionType> FKDPayee::type() const {
    return memorizedTransaction() ? memorizedTransaction()->type() : nullptr;
}

std::string FKDPayee::memo() const {
    return memorizedTransaction() ? memorizedTransaction()->memo() : "";
}

std::vector<std::shared_ptr<FKDSplit>> FKDPayee::splits() const {
    auto memorized = memorizedTransaction();
    return memorized ? memorized->splits() : std::vector<std::shared_ptr<FKDSplit>>{};
}

// Orders "Store 9" before "Store 10". Zero does not promise a finder match: "É" and "é" compare
// equal here, but the finders fold ASCII letters only.
int FKDPayee::compare(const std::string& text) const {
    return FKDCompareNames(name(), text);
}
