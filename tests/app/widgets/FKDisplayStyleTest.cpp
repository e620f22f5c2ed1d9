/*
 * Checks how display preferences become a font and a pair of row colours, and what is used when
 * the font is not installed or no row colour is chosen.
 */
#include "FKDisplayStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
TEST(FKDisplayStyleTest, TheChosenFontWhenTheSystemHasIt) {
    FKDisplayPreferences preferences;
    preferences.fontName = "DejaVu Sans";
    preferences.fontSize = 15;
    // Without this font installed the checks below would meet the fallback instead, so the test
    // stops here.
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans")); // fonts-dejavu-core
    QFont chosen = FKDisplayStyle::preferredFont(preferences);
    EXPECT_EQ(chosen.family(), "DejaVu Sans");
    EXPECT_EQ(chosen.pointSizeF(), 15.0);

    preferences.fontName = "No Such Font";
    preferences.fontSize = FKDisplayPreferences::kDefaultFontSize;
    QFont fallback = FKDisplayStyle::preferredFont(preferences);
    EXPECT_EQ(fallback.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(fallback.pointSizeF(), 13.0);
}

TEST(FKDisplayStyleTest, RowColoursAreWhiteAndTheChosenOneElseThePalettes) {
    // The two colours differ from white and from each other, so a mix-up shows.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::AlternateBase, QColor(4, 5, 6));
    FKDisplayPreferences preferences;
    EXPECT_EQ(FKDisplayStyle::rowColors(preferences, palette),
              std::make_pair(QColor(1, 2, 3), QColor(4, 5, 6)));
    // Read as ARGB this is opaque, with red 0x33, green 0x66 and blue 0x99; choosing it also
    // replaces the palette's base colour with white.
    preferences.rowColor = 0xFF336699;
    EXPECT_EQ(FKDisplayStyle::rowColors(preferences, palette),
              std::make_pair(QColor(Qt::white), QColor::fromRgba(0xFF336699)));
}
} // namespace
