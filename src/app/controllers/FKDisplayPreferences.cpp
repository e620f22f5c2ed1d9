/*
 * Collects the table settings from the user defaults into one value, with fallbacks for the font's
 * name and size.
 */
#include "FKDisplayPreferences.h"

#include "FKColorText.h"
#include "FKMoneyFormatter.h"
#include "UserDefaults.h"

FKDisplayPreferences FKDisplayPreferences::read(const UserDefaults& defaults) {
    FKDisplayPreferences preferences;
    preferences.fontName = defaults.stringForKey("fontName");
    if (preferences.fontName.empty()) preferences.fontName = defaults.stringForKey("font");
    double size = defaults.doubleForKey("fontSize");
    // A negative size falls back too: -4 gives 13, while 9 stays 9.
    preferences.fontSize = size > 0 ? size : kDefaultFontSize;
    preferences.rowColor = FKColorText::colorForKey(defaults, "rowColor");
    preferences.showDecimals = defaults.boolForKey(FKMoneyFormatter::kShowDecimalsKey);
    return preferences;
}
