/*
 * Binds the shared record machinery to the categories table: one description built on first use,
 * the accessors for the parent reference, and child lists cast from the base class's records.
 */
#include "FKDCategoryGenerated.h"

#include "FKDCategory.h"
#include "FKDNameComparison.h"

const FKDEntityDescription& FKDCategoryGenerated::entityDescription() {
    // The self-reference goes in as a function pointer; calling entityDescription() here would
    // re-enter its own initialisation.
    static const FKDEntityDescription entity(kEntityName, "categories", "categories",
                                             {FKD_CATEGORY_COLUMNS(FKD_COLUMN_DESCRIPTION)}, &make,
                                             {{&FKDCategory::entityDescription, "parent_id"}});
    return entity;
}

#define FKD_CATEGORY_REFERENCE(...) FKD_COLUMN_REFERENCE_DEFINITIONS(FKDCategoryGenerated, __VA_ARGS__)
FKD_CATEGORY_COLUMNS(FKD_CATEGORY_REFERENCE)

std::vector<std::shared_ptr<FKDCategory>> FKDCategoryGenerated::children() {
    return castAll<FKDCategory>(loadedChildren());
}

std::vector<std::shared_ptr<FKDCategory>> FKDCategoryGenerated::childrenWithDeleted() {
    return castAll<FKDCategory>(loadedChildrenWithDeleted());
}

void FKDCategoryGenerated::addChild(const std::shared_ptr<FKDCategory>& child) {
    child->setParent(self());
}

// Clears the link whichever parent it names, so pass only a child of this category.
void FKDCategoryGenerated::removeChild(const std::shared_ptr<FKDCategory>& child) {
    child->setParent(nullptr);
}

int FKDCategoryGenerated::compareByName(const FKDCategoryGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
