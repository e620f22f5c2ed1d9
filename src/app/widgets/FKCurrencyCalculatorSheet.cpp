/*
 * Shows the calculator's values in a form and passes what the user does there to the controller,
 * which works through this sheet as its view. Picking a currency, pressing the button or finishing
 * an edit calls the controller as a user action; the controller can then read the typed numbers
 * and set the results through the view's methods. The number format preference governs both the
 * writing and the reading of amounts and rates.
 */
#include "FKCurrencyCalculatorSheet.h"

#include "ui_CurrencyCalculator.h"

#include "FKCurrencyCalculatorController.h"
#include "FKMoneyFormatter.h"
#include "FKOkAlert.h"
#include "FKPreferencesCenter.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>

FKCurrencyCalculatorSheet::FKCurrencyCalculatorSheet(QWidget* mainWindow,
                                                     FKCurrencyCalculatorController& controller,
                                                     FKPreferencesCenter& preferences,
                                                     FKWorkInProgress* guard)
    : PVSheet(mainWindow, &controller, guard), _form(std::make_unique<Ui::CurrencyCalculator>()),
      _controller(controller), _preferences(preferences) {
    _form->setupUi(this);
    setObjectName("currencyCalculator");
    setWindowTitle(tr("Currency Calculator"));
    // `activated` comes from a pick by the user, not from setCurrentIndex, so selectCurrency
    // doesn't call the controller back.
    connect(_form->currency, &QComboBox::activated, this, [this](int index) {
        qint64 identifier = _form->currency->itemData(index).toLongLong();
        UserAction::run(this, [this, identifier] { _controller.changeCurrency(identifier); });
    });
    auto calculate = [this] { UserAction::run(this, [this] { _controller.calculate(); }); };
    connect(_form->calculateButton, &QPushButton::clicked, this, calculate);
    // editingFinished comes with Enter and when the field loses the focus, so moving on to another
    // field calculates too.
    connect(_form->originalAmount, &QLineEdit::editingFinished, this, calculate);
    connect(_form->conversion, &QLineEdit::editingFinished, this, calculate);
    _form->buttonRow->addWidget(makeButtonBox());
    setMinimumWidth(340);
    // Comes last, when the form's widgets exist for whatever the controller sets through the view.
    _controller.setView(this);
}

FKCurrencyCalculatorSheet::~FKCurrencyCalculatorSheet() {
    // The controller outlives the sheet, and is detached while the form still exists.
    _controller.setView(nullptr);
}

void FKCurrencyCalculatorSheet::setCurrencies(const std::vector<Item>& items) {
    QSignalBlocker blocker(_form->currency);
    _form->currency->clear();
    for (const auto& [identifier, symbol] : items)
        _form->currency->addItem(symbol.empty() ? tr("(no symbol)") : toQString(symbol),
                                 QVariant::fromValue<qint64>(identifier));
}

void FKCurrencyCalculatorSheet::selectCurrency(int64_t identifier) {
    QSignalBlocker blocker(_form->currency);
    // findData gives -1 for an identifier that isn't in the list, which leaves the combo box with
    // no selection.
    _form->currency->setCurrentIndex(_form->currency->findData(QVariant::fromValue<qint64>(identifier)));
}

QString FKCurrencyCalculatorSheet::numberText(double value, int decimals) const {
    // QString::number writes a point in any locale and no grouping, so one replacement is enough:
    // 1234.5 with two decimals is "1234.50", and "1234,50" under format 1.
    QString text = QString::number(value, 'f', decimals);
    return _preferences.numberFormat() == 1 ? text.replace('.', ',') : text;
}

void FKCurrencyCalculatorSheet::setOriginalAmount(double amount) {
    _form->originalAmount->setText(numberText(amount, 2));
}

std::optional<double> FKCurrencyCalculatorSheet::originalAmount() const {
    return FKMoneyFormatter::parse(toStdString(_form->originalAmount->text()), _preferences.numberFormat());
}

void FKCurrencyCalculatorSheet::setConversion(double rate, bool enabled) {
    // Rates get four decimals where amounts get two: 1.23456 is shown as 1.2346.
    _form->conversion->setText(numberText(rate, 4));
    _form->conversion->setEnabled(enabled);
}

std::optional<double> FKCurrencyCalculatorSheet::conversion() const {
    return FKMoneyFormatter::parseRate(toStdString(_form->conversion->text()), _preferences.numberFormat());
}

void FKCurrencyCalculatorSheet::setCalculatedAmount(const std::string& text) {
    _form->calculatedAmount->setText(toQString(text));
}

void FKCurrencyCalculatorSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}
