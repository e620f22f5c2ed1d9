/*
 * Checks that the preferences sheet works on its own copy of the settings: setupFromDefaults reads
 * them, the setters change the copy, and aboutToEnd writes it back and runs the apply callback on
 * OK alone. Stored defaults live in a scratch folder, so a test can compare the file itself or
 * read it through a second controller.
 */
#include "PVPreferencesController.h"

#include "FKColorText.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
constexpr uint32_t kSystemRowColor = 0xFFF0F4F8;

// Reads in binary so that a comparison covers the exact bytes; a file that cannot be opened gives
// an empty string.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class PVPreferencesControllerTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    int applied = 0;
    // Declared last because it is built from the defaults and its callback counts in `applied`.
    PVPreferencesController controller{defaults, [this] { ++applied; }, kSystemRowColor};
};

TEST_F(PVPreferencesControllerTest, CancelWritesNothingAndAppliesNothing) {
    defaults.setObject(std::string("DejaVu Serif"), "fontName");
    std::string before = contents(defaults.path());
    controller.setupFromDefaults();
    controller.setFont({"DejaVu Sans", 20});
    controller.setShowDecimals(false);
    controller.aboutToEnd(false);
    EXPECT_EQ(contents(defaults.path()), before);
    EXPECT_EQ(applied, 0);
}

TEST_F(PVPreferencesControllerTest, OkWritesEveryValueThenApplies) {
    controller.setupFromDefaults();
    EXPECT_EQ(controller.rowColor(), kSystemRowColor); // offered while none is stored
    controller.setFont({"DejaVu Sans", 15});
    controller.setDateFormat(3);
    controller.setNumberFormat(1);
    controller.setShowDecimals(false);
    controller.aboutToEnd(true);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(defaults.stringForKey("fontName"), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("fontSize"), 15);
    // The colour was offered, never set, and OK stores it all the same.
    EXPECT_EQ(FKColorText::colorForKey(defaults, "rowColor"), kSystemRowColor);
    EXPECT_EQ(defaults.integerForKey("dateFormat"), 3);
    EXPECT_EQ(defaults.integerForKey("numberFormat"), 1);
    EXPECT_FALSE(defaults.boolForKey("showDecimals"));

    // Built with another system colour, so finding kSystemRowColor below shows that it came from
    // the stored value and not from the fallback.
    PVPreferencesController again(defaults, {}, 0xFF000000);
    again.setupFromDefaults();
    EXPECT_EQ(again.font(), (PVPreferencesController::Font{"DejaVu Sans", 15}));
    EXPECT_EQ(again.rowColor(), kSystemRowColor);
    EXPECT_EQ(again.dateFormat(), 3);
    EXPECT_FALSE(again.showDecimals());
}

TEST_F(PVPreferencesControllerTest, ANameWithoutASizeIsTheThirteenPointSystemFont) {
    defaults.setObject(std::string("DejaVu Serif"), "fontName");
    defaults.setObject(0.0, "fontSize");
    controller.setupFromDefaults();
    EXPECT_EQ(controller.font(), (PVPreferencesController::Font{"", 13.0}));
    // The stored name is still reported as it is, although font() falls back to an empty name at
    // 13 points.
    EXPECT_EQ(controller.fontName(), "DejaVu Serif");
}
} // namespace
