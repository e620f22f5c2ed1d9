#include "FKDTransactionTypeGenerated.h"

#include "FKDNameComparison.h"
#include "FKDTransactionType.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDTransactionTypeGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "transaction_types", "transactionTypes",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("uid", T::Blob, true),
                                                 column("name", T::Text, true),
                                                 column("debit_type", T::Flag),
                                                 column("check_type", T::Flag),
                                                 column("built_in", T::Flag),
                                                 column("well_known_uid", T::Integer, true),
                                                 column("palm_record_id", T::Integer, true),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
                                             &make);
    return entity;
}

int FKDTransactionTypeGenerated::compareByName(const FKDTransactionTypeGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
