/*
 * Builds the one description of the scheduled_transactions table from the shared column list and
 * expands the same list again for the definitions behind its reference column. The description is
 * made on first use and then shared. The comparison orders schedules by their next date.
 */
#include "FKDScheduledTransactionGenerated.h"

#include "FKDNameComparison.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"

const FKDEntityDescription& FKDScheduledTransactionGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "scheduled_transactions", "scheduledTransactions",
                                             {FKD_SCHEDULED_TRANSACTION_COLUMNS(FKD_COLUMN_DESCRIPTION)},
                                             &make);
    return entity;
}

#define FKD_SCHEDULED_TRANSACTION_REFERENCE(...)                                                             \
    FKD_COLUMN_REFERENCE_DEFINITIONS(FKDScheduledTransactionGenerated, __VA_ARGS__)
FKD_SCHEDULED_TRANSACTION_COLUMNS(FKD_SCHEDULED_TRANSACTION_REFERENCE)

int FKDScheduledTransactionGenerated::compareByNextDate(const FKDScheduledTransactionGenerated& other) const {
    // A schedule without a next date is compared as a default Date, so two such schedules tie.
    return FKDCompareValues(nextDate().value_or(Date()), other.nextDate().value_or(Date()));
}
