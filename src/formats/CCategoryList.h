#pragma once

#include "FKDCategory.h"
#include "FKShimWithCache.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The categories as the importers and exporters reach them, by full name and by UID.
class CCategoryList : public FKShimWithCache<FKDCategory> {
public:
    // The full name of the category with that UID; empty for none. Remembered: an export asks for the
    // same few names over and over, and building one walks the category's parents.
    std::string GetCategoryFullName(const CUID& uid);
    // The UID of the category of that full name, found or created and saved; nil for an empty name.
    CUID GetOrCreateCategoryID(std::string_view fullName);
    // The category with that UID; else, for a nil UID or none found, the one of that full name, found
    // or created (nullptr for an empty name). kSplitCategoryUID stands for no category.
    Pointer CategoryForUidOrName(const CUID& uid, std::string_view fullName);

    // A category made outside the list during its run (an account's category): later look-ups find it.
    void Added(const Pointer& category);

private:
    Pointer FindOrCreate(std::string_view fullName);

    std::map<CUID, std::string> _fullNames;
    // Read at the first look-up by name: an export never needs it.
    std::optional<FKDCategory::Names> _names;
};
