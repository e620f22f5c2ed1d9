/*
 * Orders accounts by id with strcasecmp, reduced to -1, 0 or 1.
 */
#include "FKAccountInfo.h"

#include <strings.h>

int FKAccountInfo::compareByAccountId(const FKAccountInfo& other) const {
    int order = strcasecmp(_accountId.c_str(), other._accountId.c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
