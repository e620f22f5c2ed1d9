#pragma once

#include "FKDRecordClass.h"

class FKDScheduledTransaction;
class FKDTransaction;

// The persistence of the scheduled_transactions table; the transaction is the template.
class FKDScheduledTransactionGenerated : public FKDRecordClass<FKDScheduledTransaction> {
public:
    static constexpr const char* kEntityName = "ScheduledTransaction";
    enum Column : int {
        kIdentifier,
        kUid,
        kPalmRecordId,
        kDate,
        kNextDate,
        kFrequency,
        kRepeatCount,
        kEntryType,
        kAlarmDaysBefore,
        kTransaction,
        kDeleted,
        kModified,
    };
    static const FKDEntityDescription& entityDescription();

    static List scheduledTransactions() { return findAll(); }
    static List scheduledTransactionsWithDeleted() { return findAllWithDeleted(); }

    FKD_DATA(uid, Uid, kUid)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
    FKD_DATE(date, Date, kDate)
    FKD_DATE(nextDate, NextDate, kNextDate)
    FKD_INTEGER(frequency, Frequency, kFrequency)
    FKD_INTEGER(repeatCount, RepeatCount, kRepeatCount)
    FKD_INTEGER(entryType, EntryType, kEntryType)
    FKD_INTEGER(alarmDaysBefore, AlarmDaysBefore, kAlarmDaysBefore)
    FKD_REFERENCE(transaction, Transaction, FKDTransaction)

    int compareByNextDate(const FKDScheduledTransactionGenerated& other) const;
};
