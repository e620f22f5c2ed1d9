/*
 * Loads the bundled property list, sets the decimals entry in a copy of it and registers that
 * copy, then stores the same value for a user who had none.
 */
#include "FKDefaults.h"

#include "FKBundle.h"
#include "FKMoneyFormatter.h"
#include "InternalInconsistencyException.h"
#include "PropertyList.h"
#include "UserDefaults.h"

void FKDefaults::registerDefaults(UserDefaults& defaults) {
    std::string path =
        FKBundle::requirePath("application_defaults", "plist", "application_defaults.plist missing");
    std::optional<Value> list = PropertyList::readFile(path);
    // Guards the dereference below, for an unread file and for a list whose root is another type.
    assertThat(list && list->dictionary(), "application_defaults.plist is not a dictionary");
    // Asked before registering, which would answer for the user.
    bool userHasShowDecimals = !defaults.objectForKey(FKMoneyFormatter::kShowDecimalsKey).isNull();
    Value::Dictionary registered = *list->dictionary();
    // Set after the copy, so it overrides whatever the file holds under this key.
    registered[FKMoneyFormatter::kShowDecimalsKey] = true;
    defaults.registerDefaults(registered);
    if (!userHasShowDecimals) defaults.setObject(true, FKMoneyFormatter::kShowDecimalsKey);
}
