/*
 * Builds, on first use, the shared description of the settings table from its column list.
 */
#include "FKDSettingGenerated.h"

#include "FKDSetting.h"

const FKDEntityDescription& FKDSettingGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "settings", "settings",
                                             {FKD_SETTING_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make);
    return entity;
}
