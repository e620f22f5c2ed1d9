/*
 * Builds the description of the payees table and the definitions of its reference accessors from
 * the one column list.
 */
#include "FKDPayeeGenerated.h"

#include "FKDNameComparison.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"

const FKDEntityDescription& FKDPayeeGenerated::entityDescription() {
    // One static object, since the identity map is asked for by its address.
    static const FKDEntityDescription entity(kEntityName, "payees", "payees",
                                             {FKD_PAYEE_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}

#define FKD_PAYEE_REFERENCE(...) FKD_COLUMN_REFERENCE_DEFINITIONS(FKDPayeeGenerated, __VA_ARGS__)
FKD_PAYEE_COLUMNS(FKD_PAYEE_REFERENCE)

int FKDPayeeGenerated::compareByName(const FKDPayeeGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
