/*
 * Checks the global translation hook: its result replaces the English text, and nullptr takes it
 * out again, so that later tests see English.
 */
#include "Localized.h"

#include <gtest/gtest.h>

TEST(Localized, TheInstalledHookTranslatesAndAnEmptyOneRestoresEnglish) {
    EXPECT_EQ(localized("Delete Account"), "Delete Account");
    setLocalizedHook([](const std::string& english) {
        return english == "Delete Account" ? std::string("Konto löschen") : english;
    });
    EXPECT_EQ(localized("Delete Account"), "Konto löschen");
    EXPECT_EQ(localized("Cancel"), "Cancel");
    setLocalizedHook(nullptr);
    EXPECT_EQ(localized("Delete Account"), "Delete Account");
}
