#pragma once

#include "Date.h"
#include "TRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FKDSplit;
class FKDTransaction;

// The conversions between the records of the data model and the fixed-size records of the file
// formats: dates as local wall-clock seconds since 1904, amounts as hundredths.

// Cut to the 32 bits of the record format at both ends.
uint32_t AsPalmDate(Date date);
// The date as a record holds it: local seconds since 1904 in 32 bits, from 1904-01-01 to 2040-02-06.
// None for any other date, which the record would hold as another.
std::optional<uint32_t> RecordDate(Date date);
Date AsDate(uint32_t palmDate);
double AmountAsDouble(int64_t hundredths);
// Rounded half away from zero to hundredths.
int64_t AmountAsValue64(double amount);

// A record's flags byte: the status in its two high bits, the pending reconcile in its low bit.
uint8_t RecordFlags(int status, bool pendingReconcile);
// Whether a record holds the amount: one within the range a database holds, which an import reads
// back. Any other (infinite, not a number, or beyond the range) would be written as a wrong number.
bool FitsRecord(double amount);
// Why the transaction of that date, payee and identifier cannot be exported: the amount does not fit.
std::string UnfitAmountText(const std::optional<Date>& date, std::string_view payee, int64_t identifier,
                            double amount);
// The same for a date that RecordDate refuses.
std::string UnfitDateText(Date date, std::string_view payee, int64_t identifier);
// The record's emptied split item at the split's index, the record's category then the split one; an
// index outside 0 to 9 is an InternalInconsistencyException.
SplitItem& SplitItemAt(TRecord& record, int index);

// Fills `record` from the transaction; a split index outside 0 to 9 is an
// InternalInconsistencyException.
void CopyTo(FKDTransaction& transaction, TRecord& record);
// The same with the transaction's splits already at hand.
void CopyTo(const FKDTransaction& transaction, const std::vector<std::shared_ptr<FKDSplit>>& splits,
            TRecord& record);
void CopyTo(const FKDSplit& split, SplitItem& item);
TRecord AsTRecord(FKDTransaction& transaction);
