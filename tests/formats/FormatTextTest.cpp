/*
 * Runs ContainsNoCase over a table of texts, parts and expected answers, printing both strings of
 * a row that fails.
 */
#include "FormatText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {
TEST(FormatText, ContainsNoCaseFindsThePartInAnyCaseAnywhere) {
    struct Case {
        std::string_view text, part;
        bool contained;
    };
    // An empty part is found in "abc" but not in an empty text. "aaAB" needs a search that starts
    // again at each letter of a repeated run.
    const Case cases[] = {
        {"!Type:Bank\n!ACCOUNT\nNSavings", "!Account", true},
        {"x!account", "!Account", true},
        {"!Acc!Account", "!Account", true}, // a partial match before the whole one
        {"!Type:Bank\n!Accoun", "!Account", false},
        {"!Accoun", "!Account", false},
        {"aaAB", "ab", true},
        {"aaAc", "ab", false},
        {"TYPE", "type", true},
        {"Caf\xC3\xA9", "\xC3\xA9", true},
        {"", "!Account", false},
        {"abc", "", true},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsNoCase(c.text, c.part), c.contained) << c.text << " / " << c.part;
}
} // namespace
