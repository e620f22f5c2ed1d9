/*
 * Describes the classes table once, on first use, with no has-many relations and no references to
 * define.
 */
#include "FKDClassGenerated.h"

#include "FKDClass.h"

const FKDEntityDescription& FKDClassGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "classes", "classes",
                                             {FKD_CLASS_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}
