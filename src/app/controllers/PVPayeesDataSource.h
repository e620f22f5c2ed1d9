/*
 * Lists payees by name for combo boxes, handing the base class the displayed text, the source, the
 * order and the key "name".
 */
#pragma once

#include "FKDPayee.h"
#include "PVRecordDataSource.h"

// The payees by name, for combo boxes.
class PVPayeesDataSource : public PVRecordDataSource<FKDPayee> {
public:
    PVPayeesDataSource()
        : PVRecordDataSource([](const FKDPayee& r) -> DisplayValue { return r.name(); }, &FKDPayee::payees,
                             [](const FKDPayee& a, const FKDPayee& b) { return a.compareByName(b); },
                             "name") {}
};
