#include "FKDPayeeLookupItemGenerated.h"

#include "FKDPayeeLookupItem.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDPayeeLookupItemGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "payee_lookup_items", "payeeLookupItems",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("uid", T::Blob),
                                                 column("name", T::Text, true),
                                                 column("user_name", T::Text),
                                                 column("palm_record_id", T::Integer),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
                                             &make);
    return entity;
}
