/*
 * Gives the record data source what it needs for classes: the name to display, the list of records
 * and a comparison by name.
 */
#pragma once

#include "FKDClass.h"
#include "PVRecordDataSource.h"

// The classes by name, for combo boxes.
class PVClassesDataSource : public PVRecordDataSource<FKDClass> {
public:
    PVClassesDataSource()
        : PVRecordDataSource([](const FKDClass& r) -> DisplayValue { return r.name(); }, &FKDClass::classes,
                             [](const FKDClass& a, const FKDClass& b) { return a.compareByName(b); },
                             "name") {}
};
