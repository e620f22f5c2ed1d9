#pragma once

#include "FKDClass.h"
#include "FKShimWithCache.h"

#include <string>
#include <string_view>

// The classes as the importers and exporters reach them, by name and by UID.
class CClassList : public FKShimWithCache<FKDClass> {
public:
    // Empty for none.
    std::string GetClassName(const CUID& uid);
    // The UID of the class of that name, found or created and saved; nil for an empty name.
    CUID GetOrCreateClassID(std::string_view name);
};
