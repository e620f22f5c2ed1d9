/*
 * Declares the typed record over the scheduled_transactions table from a single column list. The
 * list is expanded here into the column enumerators and the accessors, and in the .cpp into the
 * table description and the reference definitions, so a column is added or removed in one place.
 * The base class takes the derived class as its parameter, which is how the finders can answer
 * FKDScheduledTransaction records.
 */
#pragma once

#include "FKDRecordClass.h"

// Naming the classes is enough here; the .cpp includes the full types, which the reference
// definitions need.
class FKDScheduledTransaction;
class FKDTransaction;

// clang-format off
#define FKD_SCHEDULED_TRANSACTION_COLUMNS(X)                                        \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)                      \
    X(DATA, Uid, uid, "uid", PLAIN)                                                 \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", PLAIN)                 \
    X(DATE, Date, date, "date", PLAIN)                                              \
    X(DATE, NextDate, nextDate, "next_date", PLAIN)                                 \
    X(INTEGER, Frequency, frequency, "frequency", PLAIN)                            \
    X(INTEGER, RepeatCount, repeatCount, "repeat_count", PLAIN)                     \
    X(INTEGER, EntryType, entryType, "entry_type", PLAIN)                           \
    X(INTEGER, AlarmDaysBefore, alarmDaysBefore, "alarm_days_before", PLAIN)        \
    X(REFERENCE, Transaction, transaction, "transaction_id", PLAIN, FKDTransaction) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)                              \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the scheduled_transactions table; the transaction is the template.
class FKDScheduledTransactionGenerated : public FKDRecordClass<FKDScheduledTransaction> {
public:
    static constexpr const char* kEntityName = "ScheduledTransaction";
    // The enumerators come from the same rows as the description, so the two cannot drift apart.
    enum Column : int { FKD_SCHEDULED_TRANSACTION_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List scheduledTransactions() { return findAll(); }
    static List scheduledTransactionsWithDeleted() { return findAllWithDeleted(); }
    FKD_SCHEDULED_TRANSACTION_COLUMNS(FKD_COLUMN_ACCESSORS)

    int compareByNextDate(const FKDScheduledTransactionGenerated& other) const;
};
