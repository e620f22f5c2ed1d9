#pragma once

#include "Date.h"
#include "TRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class FKDSplit;
class FKDTransaction;

// The conversions between the records of the data model and the fixed-size records of the file
// formats: dates as local wall-clock seconds since 1904, amounts as hundredths.

// Cut to the 32 bits of the record format at both ends.
uint32_t AsPalmDate(Date date);
Date AsDate(uint32_t palmDate);
double AmountAsDouble(int64_t hundredths);
// Rounded half away from zero to hundredths.
int64_t AmountAsValue64(double amount);

// Fills `record` from the transaction; a split index outside 0 to 9 is an
// InternalInconsistencyException.
void CopyTo(FKDTransaction& transaction, TRecord& record);
// The same with the transaction's splits already at hand.
void CopyTo(const FKDTransaction& transaction, const std::vector<std::shared_ptr<FKDSplit>>& splits,
            TRecord& record);
void CopyTo(const FKDSplit& split, SplitItem& item);
TRecord AsTRecord(FKDTransaction& transaction);
