/*
 * Adds a base-currency pop-up above the list of FKListWindow and puts the controller's questions
 * to the user. A choice in the pop-up goes to the controller through UserAction::run(), and the
 * items to choose from arrive through setBaseCurrencyItems(). The constructor registers the view
 * once _base exists and only then asks the controller to update the pop-up.
 */
#include "PVEditCurrenciesWindow.h"

#include "PVEditCurrenciesController.h"
#include "QtText.h"
#include "UserAction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

PVEditCurrenciesWindow::PVEditCurrenciesWindow(PVEditCurrenciesController& controller)
    : FKListWindow(controller, {{"symbol", tr("Symbol")},
                                {"currencyId", tr("Number"), false},
                                {"conversion", tr("Conversion Rate")}}),
      _currencies(controller), _base(new QComboBox) {
    setObjectName("currenciesWindow");
    setWindowTitle(tr("Currencies"));
    _base->setObjectName("baseCurrency");
    auto* form = new QFormLayout;
    form->addRow(tr("Base currency:"), _base);
    // Relies on the base class having set a QVBoxLayout; with another kind of layout the cast
    // would be invalid.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, form);
    // Symbol and number as wide as their titles; the rate takes the rest.
    for (int column : {0, 1})
        table()->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    resize(360, 460);
    // activated comes only from the user, so filling the pop-up never sets a base currency.
    connect(_base, &QComboBox::activated, this, [this](int index) {
        int currencyId = _base->itemData(index).toInt();
        UserAction::run(this, [this, currencyId] { _currencies.setBaseCurrency(currencyId); });
    });
    controller.setCurrenciesView(this);
    controller.updateBaseCurrencyPopup();
}

PVEditCurrenciesWindow::~PVEditCurrenciesWindow() {
    _currencies.setCurrenciesView(nullptr);
}

void PVEditCurrenciesWindow::setBaseCurrencyItems(const std::vector<std::pair<std::string, int>>& items,
                                                  int selectedId) {
    QSignalBlocker blocker(_base);
    _base->clear();
    for (const auto& [symbol, currencyId] : items)
        _base->addItem(toQString(symbol), currencyId);
    // An id without an item gives -1, which leaves the pop-up with no choice.
    _base->setCurrentIndex(_base->findData(selectedId));
}

void PVEditCurrenciesWindow::confirm(const std::string& message, std::function<void()> onOk,
                                     std::function<void()> onCancel) {
    auto* alert = new QMessageBox(QMessageBox::Question, windowTitle(), toQString(message),
                                  QMessageBox::NoButton, this);
    alert->setTextFormat(Qt::PlainText);
    QPushButton* cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* ok = alert->addButton(tr("OK"), QMessageBox::AcceptRole);
    alert->setDefaultButton(cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::finished, this,
            [this, alert, ok, onOk = std::move(onOk), onCancel = std::move(onCancel)] {
                // open() returns at once, so the answer arrives here. Only OK runs onOk; Cancel,
                // Escape and closing the box run onCancel.
                UserAction::run(this, alert->clickedButton() == ok ? onOk : onCancel);
            });
    alert->open();
}
