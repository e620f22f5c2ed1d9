#include "FKDScheduledTransactionGenerated.h"

#include "FKDNameComparison.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDScheduledTransactionGenerated::entityDescription() {
    static const FKDEntityDescription entity(
        kEntityName, "scheduled_transactions", "scheduledTransactions",
        {
            column("identifier", T::Identifier),
            column("uid", T::Blob),
            column("palm_record_id", T::Integer),
            column("date", T::Date),
            column("next_date", T::Date),
            column("frequency", T::Integer),
            column("repeat_count", T::Integer),
            column("entry_type", T::Integer),
            column("alarm_days_before", T::Integer),
            reference("transaction_id", &FKDTransaction::entityDescription),
            column("deleted", T::Flag),
            column("modified", T::Flag),
        },
        &make);
    return entity;
}

FKD_REFERENCE_IMPL(FKDScheduledTransactionGenerated, transaction, Transaction, FKDTransaction, kTransaction)

int FKDScheduledTransactionGenerated::compareByNextDate(const FKDScheduledTransactionGenerated& other) const {
    return FKDCompareValues(nextDate().value_or(Date()), other.nextDate().value_or(Date()));
}
