/*
 * Checks that an amount field formats its amount as the preferences say and reads typed text back
 * as an amount, or as nothing. The standard defaults outlive the test, so it removes each key it
 * has set.
 */
#include "PVTextField.h"

#include "FKDMigrationHandler.h"
#include "FKPreferencesCenter.h"
#include "ScratchDatabase.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {
TEST(PVTextFieldTest, ShowsTheAmountAsPreferredAndReadsOnlyAmounts) {
    ScratchDatabase database;
    ASSERT_TRUE(FKDMigrationHandler::migrate());
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    FKPreferencesCenter preferences(defaults);
    PVTextField field;
    field.setPreferences(&preferences);
    field.setAmount(1234.5);
    EXPECT_EQ(field.text(), "$ 1,234.50");
    defaults.setObject(false, "showDecimals");
    preferences.updateForPrefs();
    // Without decimals 1234.5 rounds up to 1,235.
    EXPECT_EQ(field.text(), "$ 1,235");
    defaults.removeObject("showDecimals");

    field.setText("12a");
    EXPECT_EQ(field.amount(), std::nullopt); // never 0
    field.setText("$ -3.005");
    // The half cent rounds away from zero: -3.005 becomes -3.01.
    EXPECT_EQ(field.amount(), -3.01);
    defaults.setObject(1, "numberFormat");
    field.setText("1.234,50");
    EXPECT_EQ(field.amount(), 1234.5);
    defaults.removeObject("numberFormat");
}
} // namespace
