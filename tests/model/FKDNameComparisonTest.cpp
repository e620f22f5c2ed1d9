/*
 * Tables of name pairs pin down how names are ordered, matched, searched, folded and counted.
 * Ordering and searching fold case, while the sameness check folds ASCII letters alone, so "CAFÉ"
 * is found by a search for "café" yet is not the same name. The folded texts are tied to the
 * search by running both over the same pairs.
 */
#include "FKDNameComparison.h"

#include <gtest/gtest.h>

namespace {
// Brings a comparison result down to -1, 0 or 1, so the table holds whatever its magnitude: 42
// gives 1 - 0 = 1, -3 gives 0 - 1 = -1.
int sign(int value) {
    return (value > 0) - (value < 0);
}
} // namespace

TEST(FKDNameComparisonTest, OrdersBlindToCaseWithDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"9", "10", -1},
                                           {"0012", "12", 0},
                                           {"Check", "check", 0},
                                           {"101", "Deposit", -1},
                                           {"apple", "Banana", -1},
                                           {"Item 2", "item 10", -1},
                                           {"Zebra", "zeb", 1}})
        EXPECT_EQ(sign(FKDCompareNames(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(FKDNameComparisonTest, SameNameIgnoresOnlyAsciiCase) {
    EXPECT_TRUE(FKDSameName("Acme Corp", "ACME corp"));
    EXPECT_FALSE(FKDSameName("Acme", "Acme "));
    EXPECT_FALSE(FKDSameName("café", "CAFÉ"));
}

TEST(FKDNameComparisonTest, ContainsTextFoldsCase) {
    EXPECT_TRUE(FKDContainsText("Groceries", "ROC"));
    EXPECT_TRUE(FKDContainsText("Straße", "STRASSE"));
    EXPECT_FALSE(FKDContainsText("Groceries", "rent"));
    // An empty text is found in no name, whereas std::string::find finds it at 0; the pairs
    // compared with find below therefore include no empty text.
    EXPECT_FALSE(FKDContainsText("Groceries", ""));
    EXPECT_TRUE(FKDContainsText("Café Corner", "CORNER"));
    EXPECT_TRUE(FKDContainsText("CAFÉ", "café"));
}

// A name holds a text exactly when its folded form holds the text's folded form.
TEST(FKDNameComparisonTest, FoldedTextsHoldWhatContainsTextFinds) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Groceries", "ROC"}, {"Straße", "STRASSE"}, {"Straße", "ss"},  {"CAFÉ", "café"},
        {"Café", "É"},        {"Groceries", "rent"}, {"Müller", "mul"}, {"Zürich", "ZÜR"}};
    for (auto [name, text] : pairs)
        EXPECT_EQ(FKDFoldedText(name).find(FKDFoldedText(text)) != std::string::npos,
                  FKDContainsText(name, text))
            << name << " " << text;
    EXPECT_EQ(FKDFoldedText("Corner CAFE"), "corner cafe");
}

TEST(FKDNameComparisonTest, CountsCharactersNotBytes) {
    // In UTF-8 the ü takes two bytes, so the string's size would be 7.
    EXPECT_EQ(FKDCharacterCount("Zürich"), 6u);
    EXPECT_EQ(FKDCharacterCount(""), 0u);
}
