#include "FKDSettingGenerated.h"

#include "FKDSetting.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDSettingGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "settings", "settings",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("name", T::Text, true),
                                                 column("value", T::Blob),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
                                             &make);
    return entity;
}
