#include "FKDNameComparison.h"

#include <strings.h>

int FKDCompareNames(const std::string& a, const std::string& b) {
    int result = strcasecmp(a.c_str(), b.c_str());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
