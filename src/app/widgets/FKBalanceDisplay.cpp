/*
 * Shows one figure of a balance manager and lets a pop-up choose which. A choice goes to the
 * manager through setIndex(); the manager's "balance" notification comes back to refresh(), which
 * reads the figure anew. Without a manager the amount is blank and choices go nowhere.
 */
#include "FKBalanceDisplay.h"

#include "FKBalanceManager.h"
#include "QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

struct FKBalanceDisplay::Observer {
    ObserverToken token;
};

FKBalanceDisplay::FKBalanceDisplay(QWidget* parent)
    : QWidget(parent), _caption(new QLabel(this)), _popUp(new QComboBox(this)), _amount(new QLabel(this)) {
    _popUp->addItems({tr("Balance"), tr("Cleared Balance"), tr("Online Balance")});
    _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _amount->setTextFormat(Qt::PlainText);
    _amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The figure goes under its pop-up, so that the accounts pane can stay narrow beside the register.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_caption, 0, 0);
    layout->addWidget(_popUp, 0, 1);
    layout->addWidget(_amount, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // Connected after the items are added, so that filling the pop-up does not count as a choice.
    connect(_popUp, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (_manager) _manager->setIndex(index);
    });
}

// Defined here because the unique_ptr needs the complete Observer to delete it.
FKBalanceDisplay::~FKBalanceDisplay() = default;

void FKBalanceDisplay::setBalanceManager(FKBalanceManager* manager) {
    // Set before the pop-up changes below, whose signal writes the index to _manager; otherwise
    // the new index would land in the previous manager.
    _manager = manager;
    _observer.reset();
    if (manager) {
        _observer = std::make_unique<Observer>();
        _observer->token = manager->propertyCenter().addObserver("balance", manager,
                                                                 [this](const Notification&) { refresh(); });
        _popUp->setCurrentIndex(manager->index());
    }
    // Needed even after setCurrentIndex(), which emits nothing when the index stays the same, and
    // to blank the amount when the manager is null.
    refresh();
}

void FKBalanceDisplay::setCaption(const QString& caption) {
    _caption->setText(caption);
    _caption->setVisible(!caption.isEmpty());
}

void FKBalanceDisplay::refresh() {
    if (!_manager) {
        _amount->clear();
        return;
    }
    FKMoney balance = _manager->balanceAsMoney();
    _amount->setText(toQString(balance));
    QPalette palette = _amount->palette();
    // The normal colour comes from this widget, not from the label, whose own palette may still be
    // red: going from -5 to 20 must turn it back. Zero is not red.
    palette.setColor(QPalette::WindowText, balance.doubleValue() < 0
                                               ? QColor(Qt::red)
                                               : this->palette().color(QPalette::WindowText));
    _amount->setPalette(palette);
}
