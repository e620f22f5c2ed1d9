/*
 * Shows one transaction's edits in a form and hands the user's changes to the controller. open()
 * fills the types and shows the values; from then on each finished control runs commitEditing(),
 * which reads all controls into the controller and shows the result, including whatever the
 * controller changed itself. Two flags keep these directions apart: _showing ignores control
 * signals while values are being displayed, and _committing holds back the display while controls
 * are being read. Questions and refusals about a single field find its line edit through
 * fieldEdit().
 */
#include "PVEditOneTransactionSheet.h"

#include "ui_EditTransaction.h"

#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKOkAlert.h"
#include "FKQuestion.h"
#include "FKTransactionComboBoxes.h"
#include "PVCompletingComboBox.h"
#include "PVEditOneTransactionController.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

PVEditOneTransactionSheet::PVEditOneTransactionSheet(QWidget* mainWindow,
                                                     PVEditOneTransactionController& controller,
                                                     const FKDocumentDatabase& database,
                                                     FKPreferencesCenter& preferences, Reload reload,
                                                     FKWorkInProgress* guard)
    : PVSheet(mainWindow, &controller, guard), _form(std::make_unique<Ui::EditTransaction>()),
      _controller(controller), _database(database), _reload(std::move(reload)) {
    _form->setupUi(this);
    setObjectName("editTransaction");
    setWindowTitle(tr("Edit Transaction"));
    // The pointers below come from this object, so it must exist before the tab order and
    // connectFields() use them.
    _boxes = std::make_unique<FKTransactionComboBoxes>(*_form->payeeLayout, *_form->categoryLayout,
                                                       *_form->classLayout);
    _boxes->setLabels(*_form->payeeLabel, *_form->categoryLabel, *_form->classLabel);
    _payee = _boxes->payee();
    _category = _boxes->category();
    _class = _boxes->transactionClass();
    setFirstField(_payee->lineEdit()); // typing a payee fills the rest
    QWidget* order[] = {_payee,    _form->date, _form->type, _form->checkNumber, _form->amount,
                        _category, _class,      _form->memo, _form->status};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    _form->amount->setPreferences(&preferences);
    _form->buttonRow->addWidget(makeButtonBox());
    connectFields();
    setMinimumWidth(520);
    _controller.setView(this);
}

PVEditOneTransactionSheet::~PVEditOneTransactionSheet() {
    _controller.setView(nullptr);
}

void PVEditOneTransactionSheet::fillTypes() {
    // clear() and the first addItem() change the current index, to -1 and then to 0; unblocked,
    // each could commit a type nobody chose.
    QSignalBlocker blocker(_form->type);
    _form->type->clear();
    for (const auto& type : _database.transactionTypes())
        _form->type->addItem(toQString(type->name()), QVariant::fromValue<qint64>(type->identifier()));
}

void PVEditOneTransactionSheet::onClick(QWidget* button, std::function<void()> action) {
    auto clicked = [this, action = std::move(action)] { UserAction::run(this, action); };
    if (auto* push = qobject_cast<QAbstractButton*>(button))
        connect(push, &QAbstractButton::clicked, this, clicked);
}

// Each control hands its value over when the user is done with it.
void PVEditOneTransactionSheet::connectFields() {
    auto commit = [this] {
        // currentIndexChanged and dateChanged also fire when valuesChanged() sets the controls;
        // _showing tells those signals from the user's changes.
        if (!_showing) UserAction::run(this, [this] { commitEditing(); });
    };
    connect(_payee->lineEdit(), &QLineEdit::editingFinished, this, commit);
    connect(_payee, &QComboBox::activated, this, commit);
    connect(_form->type, &QComboBox::currentIndexChanged, this, commit);
    connect(_form->status, &QComboBox::currentIndexChanged, this, commit);
    connect(_form->date, &QDateEdit::dateChanged, this, commit);
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{_form->amount, _form->checkNumber, _form->memo,
                                                              _category->lineEdit(), _class->lineEdit()})
        connect(field, &QLineEdit::editingFinished, this, commit);
    onClick(_form->splitButton, [this] { _controller.split(); });
    onClick(_form->currencyCalculator, [this] { _controller.currencyCalculator(); });
    onClick(_form->deleteButton, [this] { _controller.destroy(); });
    onClick(_form->purgeButton, [this] { _controller.purge(); });
}

// The types may have changed in their list window since the last opening.
void PVEditOneTransactionSheet::open() {
    // Refilling loses the chosen type, so valuesChanged() must come after it to select the
    // transaction's own.
    fillTypes();
    valuesChanged();
    PVSheet::open();
}

void PVEditOneTransactionSheet::valuesChanged() {
    // A call from a setter during readControls() is skipped: it would write old values over
    // controls not yet read, such as a memo just typed while the status is handed over.
    // commitEditing() shows the result afterwards.
    if (!_controller.transaction() || _committing) return;
    _showing = true;
    const FKTransactionEdits& edits = _controller.edits();
    QDateTime date = edits.date ? toQDateTime(*edits.date) : QDateTime::currentDateTime();
    _form->date->setDate(date.date());
    _form->type->setCurrentIndex(_form->type->findText(toQString(edits.type)));
    // Refused text wins over the stored number, so "12a" stays for correction even when 12 is
    // stored; with neither, the field is empty.
    _form->checkNumber->setText(edits.refusedCheckNumber ? toQString(*edits.refusedCheckNumber)
                                : edits.checkNumber      ? QString::number(*edits.checkNumber)
                                                         : QString());
    _form->checkNumber->setVisible(_controller.checkNumberShown());
    _form->checkNumberLabel->setVisible(_controller.checkNumberShown());
    if (!edits.amountUnreadable) { // else the field keeps the text that OK refuses
        _form->amount->setCurrency(_controller.account()->currency());
        _form->amount->setAmount(edits.amount);
    }
    _payee->setEditText(toQString(edits.payeeName));
    _payee->setEnabled(_controller.payeeEnabled());
    _category->setEditText(toQString(edits.category));
    _class->setEditText(toQString(edits.transactionClass));
    _category->setEnabled(_controller.categoryAndClassEnabled());
    _class->setEnabled(_controller.categoryAndClassEnabled());
    _form->memo->setText(toQString(edits.memo));
    // The status number is the item's index, here and in readControls(), so the order of the
    // pop-up's items carries meaning.
    _form->status->setCurrentIndex(edits.status);
    _form->deleteButton->setEnabled(_controller.canDelete());
    _form->purgeButton->setEnabled(_controller.canPurge());
    // A return added between setting the flag and this line would leave it set and stop every
    // later commit.
    _showing = false;
}

void PVEditOneTransactionSheet::commitEditing() {
    if (!_controller.transaction() || _committing) return;
    {
        _committing = true; // every control is read before any of them is shown again
        // The guard clears the flag even if a setter throws. The block ends before
        // valuesChanged(), which does nothing while the flag is set.
        auto done = qScopeGuard([this] { _committing = false; });
        readControls();
    }
    valuesChanged();
}

// The payee goes last: a name typed into an empty field fills the other values from memory.
void PVEditOneTransactionSheet::readControls() {
    const FKTransactionEdits& edits = _controller.edits();
    QDateTime date = edits.date ? toQDateTime(*edits.date) : QDateTime::currentDateTime();
    // The field holds only a day, so the time is kept: 5 March 14:30 with 7 March chosen becomes 7
    // March 14:30. A missing date counts as today, so leaving today in place sets none.
    if (date.date() != _form->date->date())
        _controller.setDate(toDate(QDateTime(_form->date->date(), date.time())));
    _controller.setStatus(_form->status->currentIndex());
    _controller.setMemo(toStdString(_form->memo->text()));
    // A typed sign is dropped: -12.50 is handed over as 12.50. Text that gives no amount is only
    // reported as unreadable.
    if (std::optional<double> amount = _form->amount->amount())
        _controller.setAmount(std::abs(*amount));
    else
        _controller.setAmountUnreadable();
    _controller.setCheckNumberText(toStdString(_form->checkNumber->text().trimmed()));
    if (_controller.categoryAndClassEnabled()) {
        _controller.setCategory(toStdString(_category->currentText().trimmed()));
        _controller.setTransactionClass(toStdString(_class->currentText().trimmed()));
    }
    _controller.setType(toStdString(_form->type->currentText()));
    // Handed over earlier, the payee would have its filled values overwritten by the old contents
    // of the controls still to be read.
    if (_payee->isEnabled()) _controller.setPayeeName(toStdString(_payee->currentText().trimmed()));
}

void PVEditOneTransactionSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}

void PVEditOneTransactionSheet::refuse(Field field, const std::string& message) {
    FKOkAlert::refuse(fieldEdit(field), message);
}

void PVEditOneTransactionSheet::confirmField(Field field, const std::string& message,
                                             const std::string& action, std::function<void()> onConfirm) {
    // The last callback leads back to the field with its text selected; confirm() passes none.
    FKQuestion::open(this, message, action, std::move(onConfirm), [this, field] { selectField(field); });
}

QLineEdit* PVEditOneTransactionSheet::fieldEdit(Field field) const {
    // A Field other than CheckNumber and Category ends at the class box, so a new value needs its
    // own case here.
    return field == Field::CheckNumber ? _form->checkNumber
           : field == Field::Category  ? _category->lineEdit()
                                       : _class->lineEdit();
}

void PVEditOneTransactionSheet::selectField(Field field) {
    QLineEdit* edit = fieldEdit(field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void PVEditOneTransactionSheet::confirm(const std::string& message, const std::string& action,
                                        std::function<void()> onConfirm) {
    FKQuestion::open(this, message, action, std::move(onConfirm));
}
