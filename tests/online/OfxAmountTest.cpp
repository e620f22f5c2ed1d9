/*
 * Tests reading an amount text into whole hundredths, or into nothing when the text is no amount.
 * Separators before the last one only group digits, and a half cent rounds away from zero, so
 * "-0.005" gives -1.
 */
#include "OfxAmount.h"

#include <gtest/gtest.h>

TEST(OfxAmount, TakesTheLastPointOrCommaAsTheDecimalSeparator) {
    struct Case {
        const char* text;
        int64_t hundredths;
    } cases[] = {
        {"-19.78", -1978},
        {"-19,78", -1978},
        {"+150,00", 15000},
        {"1,234.56", 123456},
        {"1.234,56", 123456},
        {"1.234.567,8", 123456780},
        {"120", 12000},
        {"12.", 1200},
        {",5", 50},
        {"-00000000001500.0000", -150000},
        {"197.1063", 19711}, // beyond the cent, rounded
        {"-0.005", -1},
        {"0.004", 0},
        {"-9999999999999.99", -999999999999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadOfxAmount(c.text), c.hundredths) << c.text;
}

TEST(OfxAmount, RefusesTextsThatAreNoAmount) {
    // The last text has thirteen digits before the point like the largest accepted amount, but
    // rounding to the cent would carry it to 10000000000000.00.
    const char* texts[] = {"", "-", ".", "$120", "12x", "1.2x", "1e5", "- 5", "--5", "99999999999999999999",
                           // beyond the range a database holds to the cent
                           "10000000000000", "-99999999999999.99", "9999999999999.995"};
    for (const char* text : texts)
        EXPECT_EQ(ReadOfxAmount(text), std::nullopt) << text;
}
