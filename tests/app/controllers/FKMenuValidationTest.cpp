#include "FKMenuValidation.h"

#include <gtest/gtest.h>

namespace {
struct MenuCase {
    const char* action;
    bool withoutDocument, inSyncMode, withDocument, withoutBus;
};

// withoutBus: a document open but no session bus.
const MenuCase kCases[] = {
    {"chooseUser", true, true, true, true},      {"openCloseMainWindow", true, true, true, true},
    {"about", true, true, true, true},           {"showHelp", true, true, true, true},
    {"terminate", true, true, true, true},       {"exitSyncMode", false, true, false, false},
    {"enterSyncMode", false, true, true, false}, {"setOrChangePassword", false, false, true, true},
    {"viewDatabase", false, false, true, true},  {"showPayees", false, false, true, true},
    {"importQif", false, false, true, true},
};

TEST(FKMenuValidation, WithoutADocumentOnlyTheItemsThatNeedNoneStayOn) {
    for (const MenuCase& c : kCases) {
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {false, false, true}), c.withoutDocument) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {false, true, true}), c.inSyncMode) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {true, false, true}), c.withDocument) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {true, false, false}), c.withoutBus) << c.action;
    }
}
TEST(FKMenuValidation, PrintNeedsADocumentWhoseActiveTabPrints) {
    EXPECT_TRUE(FKMenuValidation::isEnabled("printSpecial", {true, false, true, true}));
    EXPECT_FALSE(FKMenuValidation::isEnabled("printSpecial", {true, false, true, false}));
    EXPECT_FALSE(FKMenuValidation::isEnabled("printSpecial", {false, false, true, true}));
    EXPECT_TRUE(FKMenuValidation::isEnabled("runPageLayout", {true, false, true, false}));
}
} // namespace
