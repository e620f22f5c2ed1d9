#pragma once

#include "FKDRecordClass.h"

class FKDCategory;

// The persistence of the categories table; a category's children are the categories whose parent it is.
class FKDCategoryGenerated : public FKDRecordClass<FKDCategory> {
public:
    static constexpr const char* kEntityName = "Category";
    enum Column : int {
        kIdentifier,
        kUid,
        kName,
        kParentUid,
        kWellKnownUid,
        kIconIndex,
        kBudgetAmount,
        kPalmRecordId,
        kDeleted,
        kModified,
        kParent,
    };
    static const FKDEntityDescription& entityDescription();

    static List categories() { return findAll(); }
    static List categoriesWithDeleted() { return findAllWithDeleted(); }
    FKD_FINDERS(Uid, Value::Data, kUid)
    FKD_FINDERS(Name, std::string, kName)
    FKD_FINDERS(ParentUid, int, kParentUid)
    FKD_FINDERS(PalmRecordId, int, kPalmRecordId)
    FKD_FINDERS(ParentId, int64_t, kParent)

    FKD_DATA(uid, Uid, kUid)
    FKD_TEXT(name, Name, kName)
    FKD_INTEGER(parentUid, ParentUid, kParentUid)
    FKD_INTEGER(wellKnownUid, WellKnownUid, kWellKnownUid)
    FKD_INTEGER(iconIndex, IconIndex, kIconIndex)
    FKD_REAL(budgetAmount, BudgetAmount, kBudgetAmount)
    FKD_INTEGER(palmRecordId, PalmRecordId, kPalmRecordId)
    FKD_REFERENCE(parent, Parent, FKDCategory)

    std::vector<std::shared_ptr<FKDCategory>> children();
    std::vector<std::shared_ptr<FKDCategory>> childrenWithDeleted();
    void addChild(const std::shared_ptr<FKDCategory>& child);
    void removeChild(const std::shared_ptr<FKDCategory>& child);

    int compareByName(const FKDCategoryGenerated& other) const;
};
