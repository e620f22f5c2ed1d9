/*
 * Writes the categories columns once and expands them into the enum, the accessors and, in the
 * source file, the description and the reference definitions. The order of the list fixes the
 * order of the columns and the parameter numbers in the SQL, so a new column shifts what follows
 * it. parent_uid is a plain number, while parent_id is the link to the row that children() goes
 * by.
 */
#pragma once

#include "FKDRecordClass.h"

class FKDCategory;

// clang-format off
#define FKD_CATEGORY_COLUMNS(X)                                      \
    X(IDENTIFIER, Identifier, identifier, "identifier", PLAIN)       \
    X(DATA, Uid, uid, "uid", FINDER)                                 \
    X(TEXT, Name, name, "name", FINDER)                              \
    X(INTEGER, ParentUid, parentUid, "parent_uid", FINDER)           \
    X(INTEGER, WellKnownUid, wellKnownUid, "well_known_uid", PLAIN)  \
    X(INTEGER, IconIndex, iconIndex, "icon_index", PLAIN)            \
    X(REAL, BudgetAmount, budgetAmount, "budget_amount", PLAIN)      \
    X(INTEGER, PalmRecordId, palmRecordId, "palm_record_id", FINDER) \
    X(RECORD_FLAG, Deleted, deleted, "deleted", PLAIN)               \
    X(RECORD_FLAG, Modified, modified, "modified", PLAIN)            \
    X(PARENT_LINK, Parent, parent, "parent_id", FINDER, FKDCategory)
// clang-format on

// The persistence of the categories table; a category's children are the categories whose parent it is.
class FKDCategoryGenerated : public FKDRecordClass<FKDCategory> {
public:
    static constexpr const char* kEntityName = "Category";
    enum Column : int { FKD_CATEGORY_COLUMNS(FKD_COLUMN_ENUMERATOR) };
    static const FKDEntityDescription& entityDescription();

    static List categories() { return findAll(); }
    static List categoriesWithDeleted() { return findAllWithDeleted(); }
    FKD_CATEGORY_COLUMNS(FKD_COLUMN_ACCESSORS)

    std::vector<std::shared_ptr<FKDCategory>> children();
    std::vector<std::shared_ptr<FKDCategory>> childrenWithDeleted();
    // The link is stored in the child's parent_id, so it is the child's row that changes, not this
    // one's.
    void addChild(const std::shared_ptr<FKDCategory>& child);
    void removeChild(const std::shared_ptr<FKDCategory>& child);

    int compareByName(const FKDCategoryGenerated& other) const;
};
