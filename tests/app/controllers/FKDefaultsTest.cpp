/*
 * Checks the application's defaults and the readers on top of them: which values are stored and
 * which are merely registered, how display preferences fall back, and how colours are written as
 * text. Each test works on a defaults file in a scratch folder, and some open it a second time to
 * see what reached the disk.
 */
#include "FKDefaults.h"
#include "FKColorText.h"
#include "FKDisplayPreferences.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {
class FKDefaultsTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string path = folder.file("defaults.plist");
};

TEST_F(FKDefaultsTest, AFreshUserGetsShowDecimalsStoredAndTheBundleDefaultsRegistered) {
    {
        // The scope ends this object before the file is read again below.
        UserDefaults defaults(path);
        FKDefaults::registerDefaults(defaults);
        EXPECT_TRUE(defaults.boolForKey("showDecimals"));
        EXPECT_EQ(defaults.doubleForKey("fontSize"), 13.0);
    }
    UserDefaults reread(path); // nothing registered: only what was stored
    EXPECT_TRUE(reread.boolForKey("showDecimals"));
    EXPECT_TRUE(reread.objectForKey("fontSize").isNull());
}

TEST_F(FKDefaultsTest, AUserValueWins) {
    {
        UserDefaults defaults(path);
        // False is the telling value here, since a fresh user gets true.
        defaults.setObject(false, "showDecimals");
        defaults.setObject(15.0, "fontSize");
    }
    UserDefaults defaults(path);
    FKDefaults::registerDefaults(defaults);
    EXPECT_FALSE(defaults.boolForKey("showDecimals"));
    EXPECT_EQ(defaults.doubleForKey("fontSize"), 15.0);
}

struct PreferencesCase {
    const char* name;
    Value::Dictionary stored;
    std::string fontName;
    double fontSize;
    std::optional<uint32_t> rowColor;
};

TEST_F(FKDefaultsTest, DisplayPreferencesReadTheDefaults) {
    // An absent size and a size of 0 both give 13.0, `fontName` wins over `font`, and a row colour
    // that is a number instead of text counts as none.
    const PreferencesCase cases[] = {
        {"nothing stored", {}, "", 13.0, std::nullopt},
        {"size 0", {{"fontSize", Value(0.0)}}, "", 13.0, std::nullopt},
        {"size 15", {{"fontSize", Value(15.0)}}, "", 15.0, std::nullopt},
        {"font alone", {{"font", Value("Courier")}}, "Courier", 13.0, std::nullopt},
        {"fontName before font",
         {{"font", Value("Courier")}, {"fontName", Value("DejaVu Serif")}},
         "DejaVu Serif",
         13.0,
         std::nullopt},
        {"row colour", {{"rowColor", Value("#FF336699")}}, "", 13.0, 0xFF336699u},
        {"row colour without data", {{"rowColor", Value(int64_t{7})}}, "", 13.0, std::nullopt},
    };
    for (const PreferencesCase& c : cases) {
        // A folder for each case keeps the values stored by one from reaching the next.
        ScratchFolder own;
        UserDefaults defaults(own.file("defaults.plist"));
        for (const auto& [key, value] : c.stored)
            defaults.setObject(value, key);
        FKDisplayPreferences preferences = FKDisplayPreferences::read(defaults);
        EXPECT_EQ(preferences.fontName, c.fontName) << c.name;
        EXPECT_EQ(preferences.fontSize, c.fontSize) << c.name;
        EXPECT_EQ(preferences.rowColor, c.rowColor) << c.name;
    }
}

TEST_F(FKDefaultsTest, AColourRoundTripsAndAKeyWithoutOneGivesNone) {
    UserDefaults defaults(path);
    // Zero is a colour like the others and must not be taken for a missing one.
    for (uint32_t color : {0x00000000u, 0xFF336699u, 0x80FFFFFFu}) {
        FKColorText::setColor(defaults, color, "rowColor");
        EXPECT_EQ(FKColorText::colorForKey(defaults, "rowColor"), color);
    }
    // The last colour of the loop is what remains stored: a hash sign and eight upper-case hex
    // digits.
    EXPECT_EQ(defaults.stringForKey("rowColor"), "#80FFFFFF");
    EXPECT_EQ(FKColorText::colorForKey(defaults, "gradient"), std::nullopt);
    // In turn: nothing at all, too few digits, no hash sign, letters that are not hex, and nine
    // digits.
    for (const char* text : {"", "#123", "FF336699", "#GG336699", "#FF3366991"})
        EXPECT_EQ(FKColorText::colorFromText(text), std::nullopt) << text;
}
} // namespace
