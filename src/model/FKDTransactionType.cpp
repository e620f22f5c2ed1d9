/*
 * Looks up or creates transaction types, keeps the debit and check flags of a type mirrored in its
 * UID, and turns down edits of built-in types. withdrawal() and deposit() both go through
 * existingType(), each with its own remembered record. updateUid() reads the flags from the
 * columns, so these have to be set before it runs.
 */
#include "FKDTransactionType.h"

#include "CUID.h"
#include "FKBundle.h"
#include "FKDNameComparison.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"

namespace {
constexpr int kFlagsByte = 6;

// Every transfer asks for a built-in type: the one found last serves again while it is still the
// live, undeleted record of its row in the default database and keeps its uid.
FKDTransactionType::Pointer existingType(const CUID& uid, const char* missing,
                                         std::weak_ptr<FKDTransactionType>& last) {
    // The remembered record is held weakly, so this cache alone keeps no record alive. Once it is
    // gone, lock() gives null and the search by UID runs again.
    auto data = UID_ToData(uid);
    if (auto type = last.lock(); type && !type->newRecord() && !type->deleted() && type->uid() == data &&
                                 FKDTransactionType::find(type->identifier()) == type)
        return type;
    auto type = FKDTransactionType::findFirstByUid(data);
    // Checked before the assignment to last, so a missing type is not remembered.
    assertThat(type != nullptr, missing);
    last = type;
    return type;
}
} // namespace

void FKDTransactionType::loadDefaults() {
    load(FKBundle::requirePath("transaction_types", "plist", "Can't find path to default transaction types"));
}

FKDTransactionType::Pointer FKDTransactionType::withdrawal() {
    static std::weak_ptr<FKDTransactionType> last;
    return existingType(kTransTypeWithdrawalUID, "Withdrawal transaction type should always exist", last);
}

FKDTransactionType::Pointer FKDTransactionType::deposit() {
    static std::weak_ptr<FKDTransactionType> last;
    return existingType(kTransTypeDepositUID, "Deposit transaction type should always exist", last);
}

FKDTransactionType::Pointer FKDTransactionType::findOrCreateByName(const std::string& name) {
    if (name.empty()) return nullptr;
    if (Pointer type = findFirstByName(name)) return type;
    return create({{"name", name}});
}

void FKDTransactionType::postCreate(const Value::Dictionary& /*initialValues*/) {
    // The cast keeps 16 bits, so well-known numbers have to lie between 0 and 65535.
    setUid(UID_ForWellKnownNumber(static_cast<uint16_t>(wellKnownUid())));
}

void FKDTransactionType::setTypeIndex(int index) {
    // Set before updateUid(), which reads debitType() back; the other way round the UID would
    // carry the old side.
    setDebitType(index != 0);
    updateUid();
}

void FKDTransactionType::updateUid() {
    CUID bytes;
    UID_CopyFromData(bytes, uid());
    // Clears both flags, then sets those that hold, and leaves the other six bits alone: 0x43 on a
    // debit type without check numbers becomes 0x03, then 0x83. The cast is needed because the bit
    // operations work in int.
    bytes[kFlagsByte] = static_cast<uint8_t>((bytes[kFlagsByte] & ~(kDebitFlag | kCheckFlag)) |
                                             (debitType() ? kDebitFlag : 0) | (checkType() ? kCheckFlag : 0));
    setUid(UID_ToData(bytes));
}

std::optional<FKError> FKDTransactionType::refusalOfBuiltIn() const {
    if (!builtIn()) return std::nullopt;
    return FKError::invalidValue(localized("You can not edit the built-in transaction types."));
}

// The proposed value plays no part in this or the two validations below; only builtIn() decides.
std::optional<FKError> FKDTransactionType::validateName(const std::optional<std::string>& /*name*/) const {
    return refusalOfBuiltIn();
}

std::optional<FKError> FKDTransactionType::validateDebitType(bool /*debitType*/) const {
    return refusalOfBuiltIn();
}

std::optional<FKError> FKDTransactionType::validateCheckType(bool /*checkType*/) const {
    return refusalOfBuiltIn();
}

bool FKDTransactionType::containsText(const std::string& text) const {
    return FKDContainsText(name(), text);
}
