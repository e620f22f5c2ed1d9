#include "FKDClassGenerated.h"

#include "FKDClass.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDClassGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "classes", "classes",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("uid", T::Blob, true),
                                                 column("name", T::Text, true),
                                                 column("well_known_uid", T::Integer),
                                                 column("budget_amount", T::Real),
                                                 column("palm_record_id", T::Integer, true),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
                                             &make);
    return entity;
}
