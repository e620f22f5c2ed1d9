/*
 * Declares the typed record over the settings table. One column list yields the enumerators and
 * accessors here and the table description in the .cpp, so they stay in step. The name column is
 * marked FINDER, and FKDSetting looks its rows up through findFirstByName.
 */
#pragma once

#include "FKDRecordClass.h"

class FKDSetting;

// clang-format off
#define FKD_SETTING_COLUMNS(X)                                 \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN) \
    X(TEXT, Name, name, "name", FINDER)                        \
    X(DATA, Value, value, "value", PLAIN)                      \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)         \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)
// clang-format on

// The persistence of the settings table: a named blob.
class FKDSettingGenerated : public FKDRecordClass<FKDSetting> {
public:
    static constexpr const char* kEntityName = "Setting";
    enum Column : int { FKD_SETTING_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List settings() { return findAll(); }
    static List settingsWithDeleted() { return findAllWithDeleted(); }
    FKD_SETTING_COLUMNS(FKD_COLUMN_ACCESSORS)
};
