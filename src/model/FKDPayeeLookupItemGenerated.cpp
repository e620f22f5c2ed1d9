/*
 * Builds the payee_lookup_items description on first use, from the same column list that declares
 * the accessors.
 */
#include "FKDPayeeLookupItemGenerated.h"

#include "FKDPayeeLookupItem.h"

const FKDEntityDescription& FKDPayeeLookupItemGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "payee_lookup_items", "payeeLookupItems",
                                             {FKD_PAYEE_LOOKUP_ITEM_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}
