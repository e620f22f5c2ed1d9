#pragma once

#include "FKDTransactionTypeGenerated.h"
#include "FKError.h"

#include <optional>
#include <string>

// A transaction type: a debit or a credit type, possibly one that carries a check number. Byte 6 of
// its UID carries the flags (0x80 debit, 0x40 check), as the handheld reads them. The built-in types
// come with a new database and refuse edits.
class FKDTransactionType : public FKDTransactionTypeGenerated {
public:
    static constexpr uint8_t kDebitFlag = 0x80;
    static constexpr uint8_t kCheckFlag = 0x40;

    using FKDTransactionTypeGenerated::FKDTransactionTypeGenerated;

    // The built-in types of a new database, from the resource "transaction_types".
    static void loadDefaults();
    // InternalInconsistencyException when the database lacks them.
    static Pointer withdrawal();
    static Pointer deposit();
    // Nothing for an empty name; else the first type of that name, or a new unsaved one.
    static Pointer findOrCreateByName(const std::string& name);

    // A non-zero well-known number gives the well-known UID of that number; otherwise a new UID.
    void postCreate(const Value::Dictionary& initialValues) override;
    // The position in the editors' credit/debit pop-up: 1 debit, 0 credit.
    int typeIndex() const { return debitType() ? 1 : 0; }
    void setTypeIndex(int index);
    // Puts the debit and check flags into byte 6 of the UID.
    void updateUid();

    // The validations of the type editor: nothing when the value is acceptable, else the error to show.
    // A built-in type refuses every edit.
    std::optional<FKError> validateName(const std::optional<std::string>& name) const;
    std::optional<FKError> validateDebitType(bool debitType) const;
    std::optional<FKError> validateCheckType(bool checkType) const;
    bool containsText(const std::string& text) const;

private:
    std::optional<FKError> refusalOfBuiltIn() const;
};
