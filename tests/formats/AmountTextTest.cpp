/*
 * Checks the conversion of amounts between text and whole hundredths in both directions.
 * ReadAmountText tells by its result whether the text was an amount and hands the value out
 * through its last argument, while SValue64ToStrNoGlobals turns a value back into text.
 */
#include "AmountText.h"
#include "FKAmountRange.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
struct AmountCase {
    const char* text;
    char decimalChar;
    char thousandsChar;
    int64_t hundredths;
};

TEST(AmountText, ReadsAmountsWithEitherNumberFormat) {
    // Further decimals are cut, not rounded: 1.239 gives 123. Empty text counts as zero.
    const AmountCase cases[] = {
        {"1,234.56", '.', ',', 123456}, {"1.234,56", ',', '.', 123456},
        {"12.", '.', ',', 1200},        {"", '.', ',', 0},
        {"12.5", '.', ',', 1250},       {"-12.50", '.', ',', -1250},
        {"+7", '.', ',', 700},          {"$-3", '.', ',', -300},
        {"1.239", '.', ',', 123},       {"12,5", ',', '.', 1250},
        {".05", '.', ',', 5},           {"12.5 ", '.', ',', 1250},
        {"1.23999", '.', ',', 123},
    };
    for (const AmountCase& c : cases) {
        // Starts at -1, so the case that expects 0 proves the value was written.
        int64_t value = -1;
        EXPECT_TRUE(ReadAmountText(c.text, c.decimalChar, c.thousandsChar, value)) << c.text;
        EXPECT_EQ(value, c.hundredths) << c.text;
    }
}

// A number followed by other text is no amount: it would be read as some other number.
TEST(AmountText, RejectsTextsThatGoOnAfterTheNumber) {
    // The sign may follow the dollar sign but not precede it, and a digit from another script ends
    // the number.
    for (const char* text : {"1e308", "0x10", "12.3x", "7 CR", "-$3", "1\u0662"}) {
        int64_t value = 7;
        EXPECT_FALSE(ReadAmountText(text, '.', ',', value)) << text;
        EXPECT_EQ(value, 7) << text;
    }
}

TEST(AmountText, RejectsDigitsBeyondTheLargestAmount) {
    int64_t value = 7;
    EXPECT_TRUE(ReadAmountText("9999999999999.99", '.', ',', value));
    EXPECT_EQ(value, FKAmountRange::kMaxHundredths);
    EXPECT_TRUE(ReadAmountText("-9,999,999,999,999.99", '.', ',', value));
    EXPECT_EQ(value, -FKAmountRange::kMaxHundredths);
    // The first text is just one hundredth above the largest amount.
    for (const char* text : {"10000000000000", "99999999999999.99", "99999999999999999999999999"}) {
        EXPECT_FALSE(ReadAmountText(text, '.', ',', value)) << text;
    }
    // This function has no way to report failure, so it answers 0.
    EXPECT_EQ(StrToSValue64("99999999999999999999999999"), 0);
    EXPECT_EQ(StrToSValue64("-25.00"), -2500);
}

TEST(AmountText, WritesHundredthsWithoutLeadingZero) {
    // The smallest int64_t has no positive counterpart, so simply negating it would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, ".07"},
        {-7, "-.07"},
        {99, ".99"},
        {100, "1.00"},
        {25, ".25"},
        {-250, "-2.50"},
        {-123456, "-1234.56"},
        {INT64_MIN, "-92233720368547758.08"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SValue64ToStrNoGlobals(value, '.'), text) << value;
    EXPECT_EQ(SValue64ToStrNoGlobals(1234, ','), "12,34");
}
} // namespace
