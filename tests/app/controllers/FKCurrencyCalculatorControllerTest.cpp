/*
 * Checks the currency calculator through a fake view: rounding, the choice of currency and rate,
 * and what OK hands back. A test sets the original amount or rate on the view, calls the
 * controller, then reads the view's text or the target amount. Opened from the editor, the
 * calculator hides that panel and reports to a target on OK; opened from the menu it has no
 * target.
 */
#include "EditorFixture.h"
#include "FKAmountRefusal.h"
#include "FKCurrencyTarget.h"
#include "FKDCurrency.h"

namespace {
class FKCurrencyCalculatorControllerTest : public EditorFixture {
protected:
    // Saves a currency under a free identifier; `rate` is stored as its conversion, and the
    // calculator shows the reciprocal.
    static FKDCurrency::Pointer currency(const std::string& symbol, double rate) {
        auto made = FKDCurrency::createWithFreeCurrencyId();
        made->setSymbol(symbol);
        made->setConversion(rate);
        made->save();
        return made;
    }
};

TEST(FKCurrencyCalculatorRounding, HundredthsRoundHalfAwayFromZeroIn64Bits) {
    struct Case {
        double amount, rounded;
    } cases[] = {{2.346, 2.35}, {-2.346, -2.35}, {-2.34, -2.34}, {30000000.0, 30000000.0}, {0.005, 0.01}};
    for (const Case& c : cases)
        EXPECT_EQ(FKCurrencyCalculatorController::roundToCents(c.amount), c.rounded) << c.amount;
}

TEST_F(FKCurrencyCalculatorControllerTest, FromTheMenuANewDatabaseStartsOnTheBaseCurrency) {
    _calculator.show();
    EXPECT_EQ(_calculator.targetCurrency(), FKDCurrency::baseCurrency());
    EXPECT_EQ(_calculatorView.selected, FKDCurrency::baseCurrency()->identifier());
    EXPECT_EQ(_calculatorView.rate, 1.0);
    EXPECT_FALSE(_calculatorView.rateEnabled);
    EXPECT_EQ(_calculatorView.items.size(), FKDCurrency::currencies().size());
    _calculatorView.original = 30000000.0;
    _calculator.calculate();
    EXPECT_EQ(_calculatorView.calculated, "$ 30,000,000.00");
    // Calculating again takes the rate from the view, not from the currency: 30,000,000 at 0.5
    // gives 15,000,000.
    _calculatorView.rate = 0.5;
    _calculator.calculate();
    EXPECT_EQ(_calculatorView.calculated, "$ 15,000,000.00") << "a typed rate";
    _calculator.closePanel();
    EXPECT_EQ(_calculator.targetCurrency(), nullptr) << "cleared on OK";
}

TEST_F(FKCurrencyCalculatorControllerTest, ARateNotAboveZeroCountsAsOne) {
    auto euro = FKDCurrency::findFirstBySymbol("€");
    // Puts the zero straight into the table, so the calculator meets a rate that is not above
    // zero.
    ZuSqlite::defaultDatabase()->execute("UPDATE currencies SET conversion = 0 WHERE identifier = " +
                                         std::to_string(euro->identifier()));
    FKDCurrency::currencies();
    _calculator.show();
    _calculatorView.original = 8.0;
    _calculator.changeCurrency(euro->identifier());
    EXPECT_EQ(_calculatorView.rate, 1.0);
    EXPECT_TRUE(_calculatorView.rateEnabled);
    // 8.0 at the substituted rate of 1 stays 8.0, where the stored zero would have given nothing.
    EXPECT_EQ(_calculator.targetAmount(), 8.0);
}

TEST_F(FKCurrencyCalculatorControllerTest, CurrenciesOfOneSymbolAreToldApartByIdentifier) {
    currency("", 2.0);
    auto second = currency("", 4.0);
    _calculator.show();
    _calculator.changeCurrency(second->identifier());
    EXPECT_EQ(_calculator.sourceCurrency(), second);
    // The second currency's conversion of 4 gives 1 / 4 = 0.25, and so 10.0 becomes 2.5. Had the
    // first one been picked by its equal symbol, these would be 0.5 and 5.0.
    EXPECT_EQ(_calculatorView.rate, 0.25);
    _calculatorView.original = 10.0;
    EXPECT_EQ(_calculator.targetAmount(), 2.5);
}

TEST_F(FKCurrencyCalculatorControllerTest, OkTellsTheTargetAndTheMenuGetsNothing) {
    struct Target : FKCurrencyTarget {
        void setOriginalCurrency(const std::shared_ptr<FKDCurrency>& c, double original,
                                 double target) override {
            currency = c;
            amounts = {original, target};
        }
        std::shared_ptr<FKDCurrency> currency;
        std::vector<double> amounts;
    } target;
    FakeEditorPanel editorPanel(&_editor);
    _editor.setPanel(&editorPanel);
    // The editor's panel has to be up first, or its being hidden by openFrom could not be seen.
    editorPanel.beginSheet();
    auto euro = FKDCurrency::findFirstBySymbol("€");
    _calculator.openFrom(_editor, target, FKDCurrency::baseCurrency(), 20.0);
    EXPECT_FALSE(editorPanel.visible);
    _calculator.changeCurrency(euro->identifier());
    EXPECT_EQ(_calculatorView.calculated, "$ 21.74");
    _calculator.closePanel();
    EXPECT_EQ(target.currency, euro);
    // The target gets the amount as rounded to cents, the same 21.74 that the view shows.
    EXPECT_EQ(target.amounts, (std::vector<double>{20.0, 21.74}));
    EXPECT_TRUE(editorPanel.visible) << "the editor comes back";

    // Cleared so that a target still remembered from the first opening would show itself by
    // setting it again.
    target.currency = nullptr;
    _calculator.show();
    _calculator.closePanel();
    EXPECT_EQ(target.currency, nullptr);
}

// The editor would take 0.00, or an amount it cannot hold, without a word.
TEST_F(FKCurrencyCalculatorControllerTest, OkRefusesNoAmountAndAConversionBeyondTheRange) {
    struct Target : FKCurrencyTarget {
        void setOriginalCurrency(const std::shared_ptr<FKDCurrency>&, double, double target) override {
            amounts.push_back(target);
        }
        std::vector<double> amounts;
    } target;
    FakeEditorPanel editorPanel(&_editor);
    _editor.setPanel(&editorPanel);
    editorPanel.beginSheet();
    _calculator.openFrom(_editor, target, FKDCurrency::baseCurrency(), 20.0);
    // A missing amount is refused under the name of the amount field. 9e12 at a rate of 2 makes
    // 1.8e13, which is refused under the name of the converted amount.
    const struct {
        std::optional<double> original;
        double rate;
        const char* field;
    } refused[] = {{std::nullopt, 1.0, "Amount"}, {9e12, 2.0, "Converted amount"}};
    for (const auto& c : refused) {
        _calculatorView.alerts.clear();
        _calculatorView.original = c.original;
        _calculatorView.rate = c.rate;
        _calculator.closePanel();
        EXPECT_EQ(_calculatorView.alerts, std::vector<std::string>{FKAmountRefusal(c.field)});
        // A refusal leaves the panel open, so the entry can be corrected.
        EXPECT_TRUE(_calculatorView.panel.visible);
        EXPECT_TRUE(target.amounts.empty());
    }
    // The rate is still 2.0 from the last refused case, so 4e12 becomes 8e12, which is within the
    // range.
    _calculatorView.original = 4e12;
    _calculator.closePanel();
    EXPECT_EQ(target.amounts, std::vector<double>{8e12});
}
} // namespace
