/*
 * Exercises the currency model against a freshly migrated scratch database, covering numbering,
 * the base currency, validation and the merging of duplicates. The fixture's helper saves
 * currencies through the model, while raw SQL reads back what reached the tables, so a test can
 * compare live objects with stored rows. Currency numbers (currencyId) and row identifiers are
 * separate keys: settings refer to the number, whereas accounts and transactions refer to the
 * identifier.
 */
#include "FKDCurrency.h"

#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "FKDSetting.h"
#include "FKDTransaction.h"
#include "ScratchDatabase.h"
#include "ZuTransaction.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {
class FKDCurrencyTest : public ::testing::Test {
protected:
    // The scratch database is a member, so it is constructed before this runs. A failed assertion
    // here makes GoogleTest skip the test body, so no test works on a missing schema.
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    // Saves at once, because numbering and lookups are tested against stored currencies. Neither
    // the symbol nor the number is checked for uniqueness here, which lets tests build duplicates
    // on purpose.
    FKDCurrency::Pointer currency(const std::string& symbol, int number, double rate = 1.0) {
        auto c = FKDCurrency::create({{"symbol", symbol}, {"currencyId", number}, {"conversion", rate}});
        c->save();
        return c;
    }
    void numbered(std::initializer_list<int> numbers) {
        for (int n : numbers)
            currency("C" + std::to_string(n), n);
    }
    // Joins fields and rows alike with a trailing semicolon, so two rows of one field read "1;2;"
    // and an empty result reads "".
    std::string rows(const std::string& sql) {
        std::string text;
        for (const auto& row : _scratch.database()->createStatement(sql)->execute())
            for (const auto& field : row)
                text += field + ";";
        return text;
    }

    ScratchDatabase _scratch;
};

TEST_F(FKDCurrencyTest, DefaultCurrenciesAreNumberedFromOne) {
    FKDCurrency::loadDefaults();
    auto all = FKDCurrency::currencies();
    // The defaults take 1 to 42 in list order, which is why the next free number below is 43.
    ASSERT_EQ(all.size(), 42u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->currencyId(), static_cast<int>(i + 1));
    EXPECT_EQ(all[0]->symbol(), "$");
    EXPECT_EQ(all[0]->conversion(), 1.0);
    EXPECT_EQ(FKDCurrency::getNextFreeCurrencyId(), 43);
}

TEST_F(FKDCurrencyTest, NextFreeNumberAfterTheLargestElseTheSmallestGap) {
    struct Case {
        std::vector<int> numbers;
        int next;
    };
    // With {5, 2} the largest is 5, so 6 follows although 1, 3 and 4 are free. With 250 present
    // nothing may follow it, so the smallest gap is used: 3 for {2, 250, 1}. The numbers 300, 0
    // and -4 lie outside the range and leave 1 free.
    const Case cases[] = {
        {{}, 1}, {{1, 2, 3}, 4}, {{5, 2}, 6}, {{2, 250, 1}, 3}, {{250, 4, 1, 2, 3}, 5}, {{300, 0, -4}, 1},
    };
    for (const Case& c : cases) {
        _scratch.database()->execute("DELETE FROM currencies");
        // The raw DELETE bypasses the model, so objects of the previous case would stay registered
        // for rows that are gone.
        FKDCurrency::existingObjects().clear();
        for (int n : c.numbers)
            currency("C" + std::to_string(n), n);
        EXPECT_EQ(FKDCurrency::getNextFreeCurrencyId(), c.next) << ::testing::PrintToString(c.numbers);
    }
}

TEST_F(FKDCurrencyTest, DeletedCurrenciesFreeTheirNumbers) {
    numbered({1, 2});
    FKDCurrency::findFirstByCurrencyId(2)->deleteRecord();
    EXPECT_EQ(FKDCurrency::getNextFreeCurrencyId(), 2);
    auto made = FKDCurrency::createWithFreeCurrencyId();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->currencyId(), 2);
    // The new currency is handed out unsaved; its number is not taken in the table until the
    // caller saves it.
    EXPECT_TRUE(made->newRecord());
}

TEST_F(FKDCurrencyTest, AFullDatabaseHasNoFreeNumber) {
    {
        ZuTransaction transaction;
        // One currency gets 400 in place of 17, so 17 is unused while the number of rows equals
        // the maximum. The expected 0 shows that the row count decides, not the gap.
        for (int n = 1; n <= FKDCurrency::sMaxCurrencyId; ++n)
            currency("C" + std::to_string(n), n == 17 ? 400 : n);
    }
    EXPECT_EQ(FKDCurrency::getNextFreeCurrencyId(), 0);
    EXPECT_FALSE(FKDCurrency::canAddCurrency());
    EXPECT_EQ(FKDCurrency::createWithFreeCurrencyId(), nullptr);
}

TEST_F(FKDCurrencyTest, BaseCurrencyNumberIsStoredForDesktopAndHandheld) {
    // With nothing stored the base number reads as 1, and a stored 0 reads the same way at the end
    // of the test.
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), 1);
    int posted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(kBaseCurrencyChangedNotification, nullptr,
                                                                 [&](const Notification&) { ++posted; });
    FKDCurrency::setBaseCurrencyId(12);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), 12);
    // The second setting holds the number as text bytes, so 12 becomes the characters '1' and '2'.
    EXPECT_EQ(FKDSetting::valueForName("baseCurrencyIdPlain"), (Value::Data{'1', '2'}));
    FKDSetting::setIntValue(0, "baseCurrencyId");
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), 1);
}

TEST_F(FKDCurrencyTest, BaseCurrencyFallsBackToTheDollarThenTheFirst) {
    // No currency has the default base number 1, so the fallbacks apply: the euro wins as the
    // first one until a currency with the symbol "$" exists.
    auto euro = currency("€", 2, 0.9);
    EXPECT_EQ(FKDCurrency::baseCurrency(), euro);
    auto dollar = currency("$", 3);
    EXPECT_EQ(FKDCurrency::baseCurrency(), dollar);
    auto pound = currency("£", 7, 0.8);
    pound->becomeBase();
    EXPECT_EQ(FKDCurrency::baseCurrency(), pound);
    EXPECT_TRUE(pound->isBase());
    EXPECT_FALSE(dollar->isBase());
    // Reading the table shows that becoming the base also stored the rate, changing 0.8 to 1.0.
    EXPECT_EQ(rows("SELECT conversion FROM currencies WHERE symbol = '£'"), "1.0;");
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), 7);
}

TEST_F(FKDCurrencyTest, SymbolsAreUniqueAmongCurrencies) {
    auto euro = currency("EUR", 2);
    auto franc = currency("CHF", 3);
    const auto refused = FKError::duplicate("A currency with that symbol already exists.");
    EXPECT_EQ(franc->validateSymbol(std::nullopt), std::nullopt);
    EXPECT_EQ(franc->validateSymbol(std::string("CHF")), std::nullopt);
    EXPECT_EQ(franc->validateSymbol(std::string("SFr")), std::nullopt);
    EXPECT_EQ(franc->validateSymbol(std::string("EUR")), refused);
    EXPECT_EQ(franc->validateSymbol(std::string("eur")), refused);
    // The underscore is a wildcard in SQL LIKE, so a pattern match would wrongly refuse "E_R"
    // because of "EUR". Letter case is still ignored, as "eur" shows.
    EXPECT_EQ(franc->validateSymbol(std::string("E_R")), std::nullopt);
    // This one carries the euro's number 2, and sharing a number lifts the refusal of its symbol.
    auto twin = FKDCurrency::create({{"currencyId", 2}});
    EXPECT_EQ(twin->validateSymbol(std::string("EUR")), std::nullopt);
}

TEST_F(FKDCurrencyTest, RatesMustBePositiveAndTheBaseRateOne) {
    auto dollar = currency("$", 1);
    auto euro = currency("€", 2, 0.9);
    const auto notPositive = FKError::invalidValue("The conversion rate must be more than 0.");
    const auto notOne = FKError::invalidValue("The conversion rate of the base currency must be 1.0.");
    struct Case {
        const FKDCurrency::Pointer& currency;
        std::optional<double> rate;
        std::optional<FKError> result;
    };
    // The dollar is the base through the default number 1. Its rate may miss 1.0 by a rounding
    // error such as 0.00000001 but not by 0.01, and 0.0 reports the positive rule first. NaN and
    // infinity are refused too, so a plain test for "0 or less" would not be enough.
    const Case cases[] = {
        {euro, std::nullopt, std::nullopt}, {euro, 0.5, std::nullopt},
        {euro, 1e6, std::nullopt},          {euro, 0.0, notPositive},
        {euro, -1.2, notPositive},          {euro, NAN, notPositive},
        {euro, INFINITY, notPositive},      {dollar, 1.0, std::nullopt},
        {dollar, 1.00000001, std::nullopt}, {dollar, 1.01, notOne},
        {dollar, 0.0, notPositive},         {dollar, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.currency->validateConversion(c.rate), c.result)
            << c.currency->symbol() << " " << c.rate.value_or(-99);
}

TEST_F(FKDCurrencyTest, RemovingDuplicatesMovesTheirReferencesFirst) {
    auto dollar = currency("$", 1);
    // These three share number 2 but differ as "E_R", "EUR" and "e_r". All must survive, so
    // duplicates are matched on the exact symbol, without wildcards and, unlike in validation,
    // with letter case.
    auto pattern = currency("E_R", 2);
    auto duplicate = currency("$", 1);
    auto euro = currency("EUR", 2);
    auto lower = currency("e_r", 2);
    auto account = FKDAccount::create({{"name", "Checking"}});
    account->setCurrency(duplicate);
    account->save();
    auto transaction = FKDTransaction::create({{"amount", 5.0}});
    transaction->setOriginalCurrency(duplicate);
    transaction->save();

    FKDCurrency::removeDupCurrency(dollar);
    FKDCurrency::removeDupCurrency(pattern);

    EXPECT_EQ(rows("SELECT identifier FROM currencies ORDER BY identifier"),
              fmt::format("{};{};{};{};", dollar->identifier(), pattern->identifier(), euro->identifier(),
                          lower->identifier()));
    EXPECT_EQ(rows("SELECT currency_id FROM accounts"), std::to_string(dollar->identifier()) + ";");
    EXPECT_EQ(rows("SELECT original_currency_id FROM transactions"),
              std::to_string(dollar->identifier()) + ";");
    // The objects already in memory must follow the move as well, or a later save could write the
    // removed identifier back.
    EXPECT_EQ(account->currency(), dollar);
    EXPECT_EQ(transaction->originalCurrency(), dollar);
    EXPECT_FALSE(FKDCurrency::existingObjects().contains(duplicate->identifier()));
}
} // namespace
