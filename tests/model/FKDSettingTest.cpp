/*
 * Checks settings as named values in three forms: raw bytes, numbers wrapped in a keyed archive,
 * and objects held by a setting record. The static setters write at once, while a record changed
 * through setValueFromObject waits for save(). Each test starts on its own migrated scratch
 * database, so row counts begin at zero.
 */
#include "FKDSetting.h"

#include "../db/LogCapture.h"
#include "FKDMigrationHandler.h"
#include "KeyedArchive.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {
class FKDSettingTest : public ::testing::Test {
protected:
    // The scratch database is a member and so exists before this runs; a failed migration skips
    // the test body.
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    int rows() { return FKDSetting::count(); }
    Value::Data raw(const std::string& text) { return Value::Data(text.begin(), text.end()); }

    ScratchDatabase _scratch;
};

// Clearing a name that has no row must not create an empty one, and a second value replaces the
// first in the same row.
TEST_F(FKDSettingTest, StoringARawValueCreatesChangesAndRemovesTheRow) {
    FKDSetting::setValue(std::nullopt, "HHDeviceName");
    EXPECT_EQ(rows(), 0);

    FKDSetting::setValue(raw("Anna's phone"), "HHDeviceName");
    EXPECT_EQ(FKDSetting::valueForName("HHDeviceName"), raw("Anna's phone"));
    FKDSetting::setValue(raw("Ben's phone"), "HHDeviceName");
    EXPECT_EQ(rows(), 1);
    auto stored = _scratch.database()->createStatement("SELECT value FROM settings")->execute();
    EXPECT_EQ(stored[0][0], "Ben's phone");

    FKDSetting::setValue(std::nullopt, "HHDeviceName");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(FKDSetting::valueForName("HHDeviceName"), std::nullopt);
}

// In a LIKE pattern the underscore and the percent sign would both match baseCurrencyId.
TEST_F(FKDSettingTest, NamesMatchBlindToCaseButNotAsPatterns) {
    FKDSetting::setIntValue(12, "baseCurrencyId");
    EXPECT_EQ(FKDSetting::intValueForName("BASECURRENCYID"), 12);
    EXPECT_EQ(FKDSetting::valueForName("base_urrencyId"), std::nullopt);
    EXPECT_EQ(FKDSetting::valueForName("baseCurrency%"), std::nullopt);
}

TEST_F(FKDSettingTest, TypedNumbersAreKeyedArchivesUnderValue) {
    FKDSetting::setIntValue(-3, "changeNumber");
    FKDSetting::setDoubleValue(125.5, "UnassignedCategoryKey");
    EXPECT_EQ(FKDSetting::intValueForName("changeNumber"), -3);
    EXPECT_DOUBLE_EQ(FKDSetting::doubleValueForName("UnassignedCategoryKey"), 125.5);
    EXPECT_EQ(KeyedArchive::unarchive(*FKDSetting::valueForName("changeNumber"), "value"),
              Value(int64_t(-3)));

    EXPECT_EQ(FKDSetting::intValueForName("missing"), 0);
    EXPECT_EQ(FKDSetting::doubleValueForName("missing"), 0.0);
}

// An unreadable integer gives 1, whereas a missing one gives 0.
TEST_F(FKDSettingTest, AnIntegerThatIsNoArchiveReadsAsOneAndIsLogged) {
    FKDSetting::setValue(raw("12"), "baseCurrencyId");
    LogCapture log;
    EXPECT_EQ(FKDSetting::intValueForName("baseCurrencyId"), 1);
    EXPECT_NE(log.text().find("keyed archive"), std::string::npos) << log.text();

    // A valid archive holding the text "12" is not converted: the integer reader again falls back
    // to 1, while the double reader throws.
    FKDSetting::setValue(KeyedArchive::archive("12", kValueKey), "baseCurrencyId");
    EXPECT_EQ(FKDSetting::intValueForName("baseCurrencyId"), 1);
    EXPECT_THROW(FKDSetting::doubleValueForName("baseCurrencyId"), KeyedArchive::DecodeError);
}

TEST_F(FKDSettingTest, ObjectValuesAreSetWithoutSaving) {
    auto setting = FKDSetting::create({{"name", "report.title"}});
    EXPECT_EQ(setting->valueAsObject(), Value());
    setting->setValueFromObject("Household");
    EXPECT_EQ(setting->valueAsObject(), Value("Household"));
    EXPECT_EQ(rows(), 0);
    setting->save();
    EXPECT_EQ(FKDSetting::findFirstByName("report.title")->valueAsObject(), Value("Household"));
}
} // namespace
