/*
 * Gives the record data source what it needs for categories: the full name to display, the list of
 * records, and a comparison by that same name.
 */
#pragma once

#include "FKDCategory.h"
#include "PVRecordDataSource.h"

// The categories by fullName, for combo boxes.
class PVCategoriesDataSource : public PVRecordDataSource<FKDCategory> {
public:
    PVCategoriesDataSource()
        : PVRecordDataSource(
              [](const FKDCategory& r) -> DisplayValue { return r.fullName(); }, &FKDCategory::categories,
              [](const FKDCategory& a, const FKDCategory& b) { return a.compareByFullName(b); }, "fullName") {
    }
};
