#include "FKDCategoryGenerated.h"

#include "FKDCategory.h"
#include "FKDNameComparison.h"

using namespace FKDColumns;
using T = FKDColumnType;

const FKDEntityDescription& FKDCategoryGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "categories", "categories",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("uid", T::Blob, true),
                                                 column("name", T::Text, true),
                                                 column("parent_uid", T::Integer, true),
                                                 column("well_known_uid", T::Integer),
                                                 column("icon_index", T::Integer),
                                                 column("budget_amount", T::Real),
                                                 column("palm_record_id", T::Integer, true),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                                 parentLink("parent_id", &FKDCategory::entityDescription),
                                             },
                                             &make, {{&FKDCategory::entityDescription, "parent_id"}});
    return entity;
}

FKD_REFERENCE_IMPL(FKDCategoryGenerated, parent, Parent, FKDCategory, kParent)

std::vector<std::shared_ptr<FKDCategory>> FKDCategoryGenerated::children() {
    return castAll<FKDCategory>(loadedChildren());
}

std::vector<std::shared_ptr<FKDCategory>> FKDCategoryGenerated::childrenWithDeleted() {
    return castAll<FKDCategory>(loadedChildrenWithDeleted());
}

void FKDCategoryGenerated::addChild(const std::shared_ptr<FKDCategory>& child) {
    child->setParent(self());
}

void FKDCategoryGenerated::removeChild(const std::shared_ptr<FKDCategory>& child) {
    child->setParent(nullptr);
}

int FKDCategoryGenerated::compareByName(const FKDCategoryGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}
