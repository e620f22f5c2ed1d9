#pragma once

#include "FKDRecordClass.h"

class FKDSetting;

// The persistence of the settings table: a named blob.
class FKDSettingGenerated : public FKDRecordClass<FKDSetting> {
public:
    static constexpr const char* kEntityName = "Setting";
    enum Column : int { kIdentifier, kName, kValue, kDeleted, kModified };
    static const FKDEntityDescription& entityDescription();

    static List settings() { return findAll(); }
    static List settingsWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Name, std::string, kName)

    FKD_TEXT(name, Name, kName)
    FKD_DATA(value, Value, kValue)
};
