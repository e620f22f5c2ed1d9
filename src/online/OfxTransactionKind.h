#pragma once

#include "CUID.h"
#include "FKDTransactionType.h"

#include <cstdint>
#include <string>

// The built-in type that an OFX statement entry becomes, and its check number (0 unless a Check).
struct OfxTransactionKind {
    const CUID* type;
    int checkNumber = 0;
};

// A deposit for a zero or positive amount (in hundredths); a debit's type follows the bank's
// transaction type text, exactly as sent.
OfxTransactionKind ofxTransactionKind(int64_t hundredths, const std::string& type,
                                      const std::string& checkNumber);
// The built-in type record of that UID (InternalInconsistencyException when the database lacks it).
FKDTransactionType::Pointer builtInTransactionType(const CUID& uid);
