/*
 * Checks money amounts, their conversion between currencies and their way to and from text.
 * Amounts are held as decimals, so results are compared exactly. A conversion goes through the
 * base currency: the amount is divided by its own currency's rate and multiplied by the target's.
 * The fixture supplies a migrated scratch database with a dollar at rate 1 and a pound at 0.8; the
 * tables of formatter cases need no database.
 */
#include "FKMoney.h"

#include "FKDCurrency.h"
#include "FKDMigrationHandler.h"
#include "FKMoneyFormatter.h"
#include "ScratchDatabase.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {
class FKMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must exist before currency() saves into them. A failed assertion here keeps
        // the test body from running.
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        _dollar = currency("$", 1, 1.0);
        _pound = currency("£", 2, 0.8);
    }

    FKDCurrency::Pointer currency(const std::string& symbol, int number, double rate) {
        auto c = FKDCurrency::create({{"symbol", symbol}, {"currencyId", number}, {"conversion", rate}});
        c->save();
        return c;
    }

    // Declared before the currencies, so it is built first and outlives them; each test gets a
    // fixture of its own.
    ScratchDatabase _scratch;
    FKDCurrency::Pointer _dollar, _pound;
};

// The double nearest to 0.1 is not exactly 0.1: the shortest decimal that reads back as the same
// double is taken, not the full binary expansion. NaN has no decimal and becomes 0.
TEST(DecimalNumberFromDoubleTest, TakesTheShortestDecimalOfTheDouble) {
    EXPECT_EQ(DecimalNumberFromDouble(0.1), FKDecimal("0.1"));
    EXPECT_EQ(DecimalNumberFromDouble(-1234.56), FKDecimal("-1234.56"));
    EXPECT_EQ(DecimalNumberFromDouble(1e-7), FKDecimal("0.0000001"));
    EXPECT_EQ(DecimalNumberFromDouble(NAN), FKDecimal(0));
}

// 100 pounds / 0.8 = 125 in the base currency, and 125 * 0.8 = 100 on the way back. A converted
// base amount carries a null currency.
TEST_F(FKMoneyTest, ConvertsThroughTheRatesOfBothCurrencies) {
    FKMoney pounds = FKMoney::moneyWithAmount(100, _pound);
    FKMoney base = pounds.convertToBaseCurrency();
    EXPECT_EQ(base.amount(), FKDecimal(125));
    EXPECT_EQ(base.currency(), nullptr);
    EXPECT_EQ(base.convertToCurrency(_pound).amount(), FKDecimal(100));
    EXPECT_EQ(pounds.convertToCurrency(_dollar).amount(), FKDecimal(125));
    EXPECT_EQ(base.convertToCurrency(_dollar).amount(), base.amount());
}

// A third has no finite decimal, so dividing by 0.8 and multiplying back could change its last
// digits. Conversion to the amount's own currency must skip the arithmetic; a null currency counts
// as the base.
TEST_F(FKMoneyTest, TheSameCurrencyObjectGivesTheAmountUntouched) {
    FKMoney third(FKDecimal(1) / 3, _pound);
    EXPECT_EQ(third.convertToCurrency(_pound).amount(), third.amount());
    FKMoney none(FKDecimal(1) / 3, nullptr);
    EXPECT_EQ(none.convertToBaseCurrency().amount(), none.amount());
}

// A rate of zero or below counts as 1: 50 XX stay 50 in the base currency, 80 pounds / 0.8 = 100
// stay 100 in XX, and 50 YY become 50 XX.
TEST_F(FKMoneyTest, RatesThatAreNotPositiveNeverDivideByZero) {
    auto broken = currency("XX", 3, 0.0);
    auto negative = currency("YY", 4, -2.0);
    FKMoney amount = FKMoney::moneyWithAmount(50, broken);
    EXPECT_EQ(amount.convertToBaseCurrency().amount(), FKDecimal(50));
    EXPECT_EQ(FKMoney::moneyWithAmount(80, _pound).convertToCurrency(broken).amount(), FKDecimal(100));
    EXPECT_EQ(FKMoney::moneyWithAmount(50, negative).convertToCurrency(broken).amount(), FKDecimal(50));
}

// 25 dollars are 25 * 0.8 = 20 pounds, and 10 + 20 = 30. The sum keeps the currency of the amount
// added to.
TEST_F(FKMoneyTest, AddConvertsTheOtherAmountAndLeavesItAlone) {
    FKMoney total = FKMoney::moneyWithAmount(10, _pound);
    FKMoney dollars = FKMoney::moneyWithAmount(25, _dollar);
    total.add(dollars);
    EXPECT_EQ(total.amount(), FKDecimal(30));
    EXPECT_EQ(total.currency(), _pound);
    EXPECT_EQ(dollars.amount(), FKDecimal(25));
    EXPECT_EQ(dollars.currency(), _dollar);
}

TEST(FKMoneyFormatterTest, FormatsSymbolBlankSignAndGroupedDigits) {
    struct Case {
        const char* symbol;
        bool decimals;
        int numberFormat;
        const char* amount;
        const char* text;
    };
    // Ties round away from zero, 0.125 to 0.13 and -2.5 to -3, and a carry can open a new group,
    // 999.995 to 1,000.00. A value that rounds to zero loses its minus sign. The yen shows no
    // decimals even when they are switched on.
    const Case cases[] = {
        {"$", true, 0, "1234.5", "$ 1,234.50"},
        {"$", true, 0, "0", "$ 0.00"},
        {"$", true, 0, "-3", "$ -3.00"},
        {"$", true, 0, "-1234567.891", "$ -1,234,567.89"},
        {"$", true, 0, "999.995", "$ 1,000.00"},
        {"$", true, 0, "-0.004", "$ 0.00"},
        {"$", true, 0, "0.125", "$ 0.13"},
        {"€", true, 1, "1234567.891", "€ 1.234.567,89"},
        {"€", true, 1, "0", "€ 0,00"},
        {"$", false, 0, "1234.5", "$ 1,235"},
        {"$", false, 0, "0", "$ 0"},
        {"$", false, 0, "-2.5", "$ -3"},
        {"¥", true, 0, "123456.7", "¥ 123,457"},
        {"¥", true, 0, "0", "¥ 0"},
        {"", true, 0, "5", "$ 5.00"},
        {"$", true, 0, "100", "$ 100.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            FKMoneyFormatter(c.symbol, c.decimals, c.numberFormat).stringFromDecimal(FKDecimal(c.amount)),
            c.text)
            << c.symbol << " " << c.amount;
}

TEST(FKMoneyFormatterTest, ParsesTypedAmountsAndRefusesTheRest) {
    struct Case {
        const char* text;
        int numberFormat;
        std::optional<double> amount;
    };
    // Rounding works on the typed decimal: 1.005 gives 1.01 although the nearest double lies just
    // below 1.005. The limit applies after rounding, so 9999999999999.995 is refused because it
    // would become 10000000000000.00. A group after a separator needs three digits, and digits
    // outside ASCII are refused.
    const Case cases[] = {
        {"1,234.50", 0, 1234.5},
        {"-3", 0, -3.0},
        {"$ 12", 0, 12.0},
        {"1.234,50", 1, 1234.5},
        {"1.005", 0, 1.01},
        {"-1.005", 0, -1.01},
        {"1.0049", 0, 1.0},
        {"$ -3.00", 0, -3.0},
        {"-$3", 0, -3.0},
        {" 0.5 ", 0, 0.5},
        {".25", 0, 0.25},
        {"12.", 0, 12.0},
        {"€ 1.234.567,89", 1, 1234567.89},
        {"12a", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"$", 0, std::nullopt},
        {".", 0, std::nullopt},
        {"1,23", 0, std::nullopt},
        {"1234,567", 0, std::nullopt},
        {"1,234,", 0, std::nullopt},
        {"1.234,50", 0, std::nullopt},
        {"--3", 0, std::nullopt},
        {"1.2.3", 0, std::nullopt},
        {"99999999999999999999", 0, std::nullopt},
        // Within the range a database holds to the cent, and nothing beyond it.
        {"9,999,999,999,999.99", 0, 9999999999999.99},
        {"-9999999999999.99", 0, -9999999999999.99},
        {"9999999999999.995", 0, std::nullopt},
        {"10000000000000", 0, std::nullopt},
        {"99999999999999.99", 0, std::nullopt},
        {"123456789012345678901234", 0, std::nullopt},
        {"1e30", 0, std::nullopt},
        {"1,2,3", 0, std::nullopt},
        {"inf", 0, std::nullopt},
        {"-inf", 0, std::nullopt},
        {"nan", 0, std::nullopt},
        {"\u0661\u0662\u0663", 0, std::nullopt},
        {"\uFF11\uFF12", 0, std::nullopt},
        {"1\u0662", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKMoneyFormatter::parse(c.text, c.numberFormat), c.amount) << c.text;
}

// Unlike parse, parseRate does not round to cents: 0,92345 would shrink to 0.92 there. Grouping
// and refusals work as for amounts.
TEST(FKMoneyFormatterRates, RatesKeepAllTheirDecimals) {
    struct Case {
        const char* text;
        int numberFormat;
        std::optional<double> rate;
    } cases[] = {
        {"1.0870", 0, 1.087}, {"0,92345", 1, 0.92345},    {"1,234.5", 0, 1234.5},     {"2", 0, 2.0},
        {"-0.5", 0, -0.5},    {"1.0.8", 0, std::nullopt}, {"1.08x", 0, std::nullopt}, {"", 0, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(FKMoneyFormatter::parseRate(c.text, c.numberFormat), c.rate) << c.text;
}

TEST_F(FKMoneyTest, TheFormatterFollowsTheUserDefaults) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    FKMoneyFormatter fresh = FKMoneyFormatter::formatterForCurrency(_pound, defaults);
    EXPECT_EQ(fresh.decimals(), 2);
    EXPECT_EQ(fresh.decimalSeparator(), '.');
    // Number format 1 swaps the separators, so the point that marked the decimals before now
    // groups the digits.
    defaults.setObject(false, "showDecimals");
    defaults.setObject(1, "numberFormat");
    FKMoneyFormatter chosen = FKMoneyFormatter::formatterForCurrency(_pound, defaults);
    EXPECT_EQ(chosen.decimals(), 0);
    EXPECT_EQ(chosen.groupingSeparator(), '.');
    EXPECT_EQ(chosen.currencySymbol(), "£");
    EXPECT_EQ(FKMoneyFormatter::formatterForCurrency(nullptr, defaults).currencySymbol(), "$");
}

// An omitted currency is filled in with the current base currency, so the money holds the pound
// itself, not a null currency as convertToBaseCurrency leaves.
TEST_F(FKMoneyTest, MoneyWithoutCurrencyShowsAndKeepsTheBaseCurrency) {
    _pound->becomeBase();
    FKMoney money = FKMoney::moneyWithAmount(-1234.5);
    EXPECT_EQ(money.description(), "£ -1,234.50");
    EXPECT_EQ(money.currency(), _pound);
    EXPECT_EQ(FKMoney::moneyWithAmount(7, _dollar).stringValue(), "$ 7.00");
}
} // namespace
