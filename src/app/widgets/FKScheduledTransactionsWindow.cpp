/*
 * Connects the table and form of scheduled transactions to a controller that makes the decisions.
 * Edits, clicks, selection changes and window activation are passed to the controller; it fills
 * the widgets through showForm, showControls and showChoices and reads them back through form().
 * Two flags separate the program's own changes from the user's: _showing while the form is filled,
 * _restoring while a selection is put back after a model reset. The controller must outlive the
 * window, whose destructor still calls it.
 */
#include "FKScheduledTransactionsWindow.h"

#include "ui_ScheduledTransactions.h"

#include "FKConfirmAlert.h"
#include "FKOkAlert.h"
#include "FKScheduledTransactionForm.h"
#include "FKScheduledTransactionsController.h"
#include "FKScheduledTransactionsModel.h"
#include "FKSplitsSheet.h"
#include "FKTransactionComboBoxes.h"
#include "FKVetoingSelectionModel.h"
#include "FKWindowPlacement.h"
#include "PVCompletingComboBox.h"
#include "QtText.h"
#include "UserAction.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSignalBlocker>

#include <cmath>

namespace {
// An identifier that is not in the box gives index -1, which leaves the box without a choice;
// form() then reads its data as 0. The lookup uses qint64, the type that fill() stores.
void selectData(QComboBox* box, qint64 identifier) {
    box->setCurrentIndex(box->findData(QVariant::fromValue(identifier)));
}

// Clearing the box and adding the first item both change the current index. With signals blocked,
// refilling is not reported to the controller as a choice by the user.
void fill(QComboBox* box, const std::vector<FKScheduledTransactionsView::Choice>& choices) {
    QSignalBlocker blocker(box);
    box->clear();
    for (const auto& choice : choices)
        box->addItem(toQString(choice.title), QVariant::fromValue<qint64>(choice.identifier));
}
} // namespace

// The order matters. The table needs its model before the selection model, and connectFields needs
// the final selection model because it connects to that object. The controller gets the view last,
// when the widgets and the splits sheet it may ask for exist.
FKScheduledTransactionsWindow::FKScheduledTransactionsWindow(FKScheduledTransactionsController& controller,
                                                             FKPreferencesCenter& preferences,
                                                             FKWorkInProgress* guard)
    : _form(std::make_unique<Ui::ScheduledTransactions>()), _controller(controller), _guard(guard),
      _model(new FKScheduledTransactionsModel(controller.scheduledTransactions(), this)) {
    _form->setupUi(this);
    setObjectName("scheduledTransactionsWindow");
    _boxes = std::make_unique<FKTransactionComboBoxes>(*_form->payeeLayout, *_form->categoryLayout,
                                                       *_form->classLayout);
    _boxes->setLabels(*_form->payeeLabel, *_form->categoryLabel, *_form->classLabel);
    _payee = _boxes->payee();
    _category = _boxes->category();
    _class = _boxes->transactionClass();
    _form->amount->setPreferences(&preferences);
    _form->table->setPreferences(&preferences);
    table()->setModel(_model);
    // While a selection is being restored, the short circuit answers yes without asking the
    // controller, so its check cannot block the return to a row the user had already chosen.
    table()->setSelectionModel(new FKVetoingSelectionModel(
        _model, [this] { return _restoring || _controller.shouldChangeSelection(); }, _model));
    table()->horizontalHeader()->setSectionResizeMode(FKScheduledTransactionsModel::kPayee,
                                                      QHeaderView::Stretch);
    table()->setMinimumWidth(360);
    // Connected after the table and its selection model have made their own connections to the
    // model. Qt calls slots in connection order, so on a reset they drop the old selection first
    // and the restored one survives.
    keepSelection();
    connectFields();
    connectButtons();
    _splitsSheet = new FKSplitsSheet(this, controller.splits(), preferences, guard);
    _controller.setView(this);
}

FKScheduledTransactionsWindow::~FKScheduledTransactionsWindow() {
    // Deleted by hand because it was built on the controller's splits and this window's parts.
    // Left to QWidget's destructor, it would go only after the members of this class are destroyed
    // and the controller has lost its view.
    delete _splitsSheet;
    _controller.setView(nullptr);
}

// Setters emit the same change signals as the user does. When showForm sets the repeat count from
// 1 to 12, valueChanged arrives here, finds _showing set and stops; otherwise merely showing a
// schedule would count as editing it.
void FKScheduledTransactionsWindow::notice(void (FKScheduledTransactionsController::*action)()) {
    // The controller captured by pointer: with `this` captured, g++ 12 reached `_controller` through the
    // closure's own address here (UBSan caught it).
    if (!_showing) UserAction::run(this, [controller = &_controller, action] { (controller->*action)(); });
}

void FKScheduledTransactionsWindow::connectFields() {
    using C = FKScheduledTransactionsController;
    // One helper covers the different senders and signals. The lambda takes no arguments, so Qt
    // drops the new value, and the controller has to read the fields through form().
    auto on = [this](auto* sender, auto signal, void (C::*action)()) {
        connect(sender, signal, this, [this, action] { notice(action); });
    };
    on(_form->nextDate, &QDateEdit::dateChanged, &C::noticeChange);
    on(_form->frequency, &QComboBox::currentIndexChanged, &C::noticeFrequencyChange);
    on(_form->repeat, &QComboBox::currentIndexChanged, &C::noticeRepeatChange);
    on(_form->repeatCount, &QSpinBox::valueChanged, &C::noticeChange);
    on(_form->enter, &QComboBox::currentIndexChanged, &C::noticeEnterChange);
    on(_form->alarmDays, &QSpinBox::valueChanged, &C::noticeChange);
    on(_form->account, &QComboBox::currentIndexChanged, &C::noticeAccountChange);
    on(_form->type, &QComboBox::currentIndexChanged, &C::noticeChange);
    // textEdited fires only for typing, not for setText. The date, spin box and combo box signals
    // also fire when the program changes the value, so those depend on the _showing check.
    on(_form->amount, &QLineEdit::textEdited, &C::noticeChange);
    on(_form->memo, &QLineEdit::textEdited, &C::noticeChange);
    // The casts give the three boxes one common pointer type, which the braced list needs for its
    // element type to be deduced. The payee, category and class are free text, so the edited text
    // is watched instead of the index.
    for (QComboBox* box : {static_cast<QComboBox*>(_payee), static_cast<QComboBox*>(_category),
                           static_cast<QComboBox*>(_class)})
        on(box, &QComboBox::editTextChanged, &C::noticeChange);
    // Bound to the selection model set in the constructor; replacing that model later would cut
    // this connection.
    connect(table()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!_restoring) UserAction::run(this, [this] { _controller.selectionDidChange(); });
    });
}

void FKScheduledTransactionsWindow::connectButtons() {
    using C = FKScheduledTransactionsController;
    const std::pair<QPushButton*, void (C::*)()> buttons[] = {
        {_form->addButton, &C::add},       {_form->deleteButton, &C::remove}, {_form->applyButton, &C::apply},
        {_form->revertButton, &C::revert}, {_form->splitButton, &C::split},
    };
    // The init-capture copies the member pointer, since a structured binding cannot be captured by
    // plain name before C++20.
    for (auto [button, action] : buttons)
        connect(button, &QPushButton::clicked, this, [this, action = action] { notice(action); });
}

// A reset drops the selection: the schedule selected before is selected again, which is no new choice.
void FKScheduledTransactionsWindow::keepSelection() {
    // The identifier is remembered instead of the row because a refresh may reorder the schedules.
    // If the selected one moves from row 2 to row 0, rowOf finds it at 0 and that row is selected.
    connect(_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        std::optional<size_t> row = selectedRow();
        _selectedBeforeReset = row ? _model->identifierAt(static_cast<int>(*row)) : 0;
    });
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        int row = _model->rowOf(_selectedBeforeReset);
        // The schedule is gone, or nothing was selected before. QItemSelectionModel clears itself
        // on a reset without emitting selectionChanged, so the controller has to be told here.
        if (row < 0) return UserAction::run(this, [this] { _controller.selectionDidChange(); });
        // Selection signals are delivered during selectRow, so the flag needs to cover just this
        // call. It both skips the veto and keeps selectionDidChange from running for an unchanged
        // choice.
        _restoring = true;
        selectRow(static_cast<size_t>(row));
        _restoring = false;
    });
}

QTableView* FKScheduledTransactionsWindow::table() const {
    return _form->table;
}

void FKScheduledTransactionsWindow::reloadTable() {
    _model->refresh();
}

// Rows are those of the model, counted from 0. Without a selection the result is nullopt, which
// callers must tell apart from row 0.
std::optional<size_t> FKScheduledTransactionsWindow::selectedRow() const {
    QModelIndexList rows = table()->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<size_t>(rows.front().row());
}

// An empty value clears the selection. Otherwise the row becomes both current and the only one
// selected, so keyboard movement continues from it, and the table scrolls until it is visible.
void FKScheduledTransactionsWindow::selectRow(std::optional<size_t> row) {
    if (!row) {
        table()->selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = _model->index(static_cast<int>(*row), 0);
    table()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    table()->scrollTo(index);
}

void FKScheduledTransactionsWindow::bringToFront() {
    FKWindowPlacement::bringToFront(*this);
}

// A spin box may hold typed text that has not become its value yet. interpretText settles it, so
// call this before form() reads the two numbers; the line edits are read as text and need no such
// step.
void FKScheduledTransactionsWindow::commitEditing() {
    _form->repeatCount->interpretText();
    _form->alarmDays->interpretText();
}

// Has to run before showForm, which can only select an account or type that is already in the
// boxes.
void FKScheduledTransactionsWindow::showChoices(const std::vector<Choice>& accounts,
                                                const std::vector<Choice>& types) {
    fill(_form->account, accounts);
    fill(_form->type, types);
}

void FKScheduledTransactionsWindow::showForm(const FKScheduledTransactionForm& form,
                                             const std::shared_ptr<FKDCurrency>& currency) {
    _showing = true;
    // The date field shows only the day, so the complete date and time is kept for form() to
    // compare with and to take the time from.
    _shownDate = toQDateTime(form.nextDate);
    _form->nextDate->setDate(_shownDate.date());
    _form->frequency->setCurrentIndex(form.frequency);
    _form->repeat->setCurrentIndex(form.repeatItem);
    _form->repeatCount->setValue(form.repeatCount);
    _form->enter->setCurrentIndex(form.entryType);
    _form->alarmDays->setValue(form.alarmDays);
    selectData(_form->account, form.account);
    _payee->setEditText(toQString(form.payee));
    selectData(_form->type, form.type);
    _form->amount->setCurrency(currency);
    _form->amount->setAmount(form.amount);
    _category->setEditText(toQString(form.category));
    _class->setEditText(toQString(form.transactionClass));
    _form->memo->setText(toQString(form.memo));
    _showing = false;
}

// The date keeps its time of day until the user picks another day.
FKScheduledTransactionForm FKScheduledTransactionsWindow::form() const {
    FKScheduledTransactionForm form;
    QDate picked = _form->nextDate->date();
    // With 3 May 14:30 shown, leaving the day alone returns exactly that value, while picking 5
    // May returns 5 May 14:30.
    form.nextDate = toDate(picked == _shownDate.date() ? _shownDate : QDateTime(picked, _shownDate.time()));
    form.frequency = _form->frequency->currentIndex();
    form.repeatItem = _form->repeat->currentIndex();
    form.repeatCount = _form->repeatCount->value();
    form.entryType = _form->enter->currentIndex();
    form.alarmDays = _form->alarmDays->value();
    form.account = _form->account->currentData().toLongLong();
    form.payee = toStdString(_payee->currentText().trimmed());
    form.type = _form->type->currentData().toLongLong();
    // The sign is dropped: -25 is returned as 25. If the field yields no amount, form.amount keeps
    // its default, and amountTyped tells a blank field from one holding text that gave no number.
    if (std::optional<double> amount = _form->amount->amount()) form.amount = std::abs(*amount);
    form.amountTyped = !_form->amount->text().trimmed().isEmpty();
    form.category = toStdString(_category->currentText().trimmed());
    form.transactionClass = toStdString(_class->currentText().trimmed());
    form.memo = toStdString(_form->memo->text());
    return form;
}

void FKScheduledTransactionsWindow::showControls(const Controls& controls) {
    // The element type is spelled out because the fields are of different widget classes. The add
    // button is not in the list, so it stays enabled when editing is off; the repeat, category and
    // class boxes follow flags of their own below.
    for (QWidget* field :
         std::initializer_list<QWidget*>{_form->deleteButton, _form->nextDate, _form->frequency,
                                         _form->repeatCount, _form->enter, _form->alarmDays, _form->account,
                                         _payee, _form->type, _form->amount, _form->memo, _form->splitButton})
        field->setEnabled(controls.editable);
    _form->repeat->setEnabled(controls.repeatEnabled);
    _form->repeatCount->setVisible(controls.countShown);
    _form->alarmDays->setVisible(controls.alarmShown);
    _form->alarmDaysLabel->setVisible(controls.alarmShown);
    _category->setEnabled(controls.categoryAndClassEnabled);
    _class->setEnabled(controls.categoryAndClassEnabled);
    _form->applyButton->setEnabled(controls.applyRevertEnabled);
    _form->revertButton->setEnabled(controls.applyRevertEnabled);
}

void FKScheduledTransactionsWindow::focus(Field field) {
    switch (field) {
    case Field::Amount:
        return _form->amount->setFocus();
    case Field::RepeatCount:
        return _form->repeatCount->setFocus();
    case Field::AlarmDays:
        return _form->alarmDays->setFocus();
    }
}

void FKScheduledTransactionsWindow::alert(const std::string& message) {
    FKOkAlert::open(this, message, _guard);
}

void FKScheduledTransactionsWindow::confirm(const std::string& message, const std::string& action,
                                            std::function<void()> onConfirm) {
    FKConfirmAlert::open(this, message, action, std::move(onConfirm), _guard);
}

// Qt sends ActivationChange both when the window gains and when it loses activation, so
// isActiveWindow decides which of the two the controller hears about.
void FKScheduledTransactionsWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    UserAction::run(this, [this] {
        if (isActiveWindow())
            _controller.windowDidBecomeKey();
        else
            _controller.windowDidResignKey();
    });
}

void FKScheduledTransactionsWindow::closeEvent(QCloseEvent* event) {
    bool close = true;
    // The local is captured by reference and read as soon as run returns, so the action has to run
    // synchronously. windowWillClose is called only after a yes; after a no, the ignored event
    // keeps the window open.
    UserAction::run(this, [this, &close] {
        close = _controller.windowShouldClose();
        if (close) _controller.windowWillClose();
    });
    if (close)
        event->accept();
    else
        event->ignore();
}
