/*
 * Builds the pair of formats from the user defaults, each narrowed to int.
 */
#include "FKFileFormats.h"

#include "UserDefaults.h"

FKFileFormats FKFileFormats::fromUserDefaults(const UserDefaults& defaults) {
    return {static_cast<int>(defaults.integerForKey("dateFormat")),
            static_cast<int>(defaults.integerForKey("numberFormat"))};
}
