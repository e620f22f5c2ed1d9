/*
 * Shows the reconciliation of one account: the statement's balances on top, a sortable list of
 * transactions to tick, and a row of buttons. It is the view of a PVReconciliationController,
 * which it owns: clicks, keys and menu choices run through UserAction into the controller, and the
 * controller's view calls fill the labels, the list, the statement sheet and the alerts. begin has
 * to hand over an account first; refresh and printingView do nothing without one. The current row
 * is remembered by transaction, because a reload resets the model and with it the table's own idea
 * of where the keyboard is.
 */
#include "PVReconciliationPage.h"

#include "FKColumnFitter.h"
#include "FKConfirmAlert.h"
#include "FKDialogGuard.h"
#include "FKDocumentDatabase.h"
#include "FKOkAlert.h"
#include "FKReconciliationModel.h"
#include "FKRegisterPrintingView.h"
#include "FKTransactionMenu.h"
#include "PVReconciliationController.h"
#include "PVStatementSheet.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

PVReconciliationPage::PVReconciliationPage(const FKDocumentDatabase& database,
                                           FKPreferencesCenter* preferences, FKWorkInProgress* guard,
                                           std::function<FKTransactionEditorOpener*()> opener,
                                           QWidget* parent)
    : QWidget(parent), _guard(guard), _sheet(new PVStatementSheet(this, preferences, guard)) {
    setObjectName("reconciliationPage");
    // Made before the table, whose model is built on it; the labels and the table do not exist yet
    // at this point.
    _controller = std::make_unique<PVReconciliationController>(*this);
    _controller->setRegister(database.accountRegister());
    _controller->setTransactionEditorOpener(std::move(opener));
    _sheet->setDelegate(_controller.get());
    // Queued, to come after the reload the statement brings.
    connect(_sheet, &QDialog::accepted, this, &PVReconciliationPage::focusList, Qt::QueuedConnection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeDisplays());
    // Has to come before makeButtons, which takes the status submenu from the menu made here.
    makeTable(database, preferences);
    layout->addWidget(_table, 1);
    layout->addWidget(makeButtons());
    // Gives Edit and Delete their first state, since the selection signal comes only with a
    // change.
    selectionChanged();
}

// The sheet and the alerts go first, telling nothing: their ends would reach a controller already gone.
PVReconciliationPage::~PVReconciliationPage() {
    // Left to QWidget's destructor, the child dialogs would be deleted after the members, and so
    // after _controller. findChildren returns a list of its own, so deleting while looping over it
    // is fine.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        dialog->disconnect(this);
        delete dialog;
    }
}

QWidget* PVReconciliationPage::makeDisplays() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each entry carries the address of a label member, which the loop fills with the new label;
    // showStatement writes to these later.
    for (auto [title, name, display] :
         {std::tuple{tr("Beginning Balance"), "beginningBalanceDisplay", &_beginning},
          std::tuple{tr("Ending Balance"), "endingBalanceDisplay", &_ending},
          std::tuple{tr("Difference"), "differenceDisplay", &_difference}}) {
        layout->addWidget(new QLabel(title, row));
        *display = new QLabel(row);
        (*display)->setObjectName(name);
        QFont bold = (*display)->font();
        bold.setBold(true);
        (*display)->setFont(bold);
        layout->addWidget(*display);
        layout->addSpacing(24);
    }
    layout->addStretch(1);
    return row;
}

void PVReconciliationPage::makeTable(const FKDocumentDatabase& database, FKPreferencesCenter* preferences) {
    _table = new RVGeneralTableView(this);
    _table->setObjectName("reconciliationTable");
    _table->setPreferences(preferences);
    _model = new FKReconciliationModel(*_controller, database.accountRegister(), this);
    _table->setModel(_model);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new FKColumnFitter(_table, {FKReconciliationModel::kPayeeName, FKReconciliationModel::kCategory,
                                FKReconciliationModel::kMemo});
    QHeaderView* header = _table->horizontalHeader();
    // Set before sorting is switched on, because setSortingEnabled sorts at once by the header's
    // indicator: the list starts by date, oldest first.
    header->setSortIndicator(FKReconciliationModel::kDate, Qt::AscendingOrder);
    _table->setSortingEnabled(true);
    _menu = new FKTransactionMenu(this);
    _menu->setMenuSource(&database);
    // Filled each time it is about to open, so its items match the moment and not the time of
    // construction.
    connect(_menu, &QMenu::aboutToShow, _menu, &FKTransactionMenu::fill);
    connect(_menu, &FKTransactionMenu::itemChosen, this, &PVReconciliationPage::menuItemChosen);
    _table->setRowMenu(_menu);
    connect(_table, &QAbstractItemView::doubleClicked, this,
            [this] { UserAction::run(this, [this] { _controller->edit(); }); });
    // The selection model exists only since setModel above; setting another model would replace it
    // and leave this connection and the next one behind.
    connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PVReconciliationPage::selectionChanged);
    // A reload (a tick brings one) keeps the row the keyboard is on, as the controller keeps the
    // selection: the next arrow key goes on from there. A reset of the selection tells nothing.
    connect(_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                _currentTransaction = _model->transactionAt(current.row());
                _currentColumn = current.column();
            });
    // Connected after setModel, so the table has handled the reset itself before the current row
    // is put back.
    connect(_model, &QAbstractItemModel::modelReset, this, &PVReconciliationPage::restoreCurrentRow);
    _table->installEventFilter(this);
}

// Space ticks, before the table takes it for its selection.
bool PVReconciliationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space with a modifier goes on to the table and keeps its usual meaning there.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            UserAction::run(this, [this] { tickSelectedRows(); });
            // True ends the event here; otherwise the table would also change its selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The selected rows all take the opposite of the current row's tick; void rows have none.
void PVReconciliationPage::tickSelectedRows() {
    QModelIndex current =
        _model->index(_table->currentIndex().row(), FKReconciliationModel::kPendingReconcile);
    // Without a current row there is no tick to take the opposite of, so nothing changes.
    if (!current.isValid()) return;
    // With rows ticked, unticked and ticked selected and the current one ticked, all three end up
    // unticked. A current row without a check state reads as 0, which is unchecked, so the others
    // get ticked.
    Qt::CheckState tick =
        current.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (const QModelIndex& row :
         _table->selectionModel()->selectedRows(FKReconciliationModel::kPendingReconcile))
        _model->setData(row, tick, Qt::CheckStateRole);
}

void PVReconciliationPage::restoreCurrentRow() {
    // A transaction that is no longer in the list gives -1, and the table is then left without a
    // restored row.
    int row = _currentTransaction ? _model->rowOf(*_currentTransaction) : -1;
    // NoUpdate moves the keyboard position without touching the selection, which is set separately
    // by setSelectedTransactions.
    if (row >= 0)
        _table->selectionModel()->setCurrentIndex(_model->index(row, _currentColumn),
                                                  QItemSelectionModel::NoUpdate);
}

// The statement entered, ticking begins: the list has the focus, on its first row when none is chosen.
void PVReconciliationPage::focusList() {
    _table->setFocus(Qt::OtherFocusReason);
    if (!_table->currentIndex().isValid() && _model->rowCount() > 0) _table->selectRow(0);
}

// Takes the controller's method as a member pointer, so every button made here gets the same
// wrapping in UserAction::run.
QPushButton* PVReconciliationPage::button(const QString& title, const char* name,
                                          void (PVReconciliationController::*action)()) {
    auto* button = new QPushButton(title, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, action] { UserAction::run(this, [this, action] { ((*_controller).*action)(); }); });
    return button;
}

QWidget* PVReconciliationPage::makeButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // button() makes its button a child of the page; adding it to this layout moves it under the
    // row.
    layout->addWidget(button(tr("Add"), "add", &PVReconciliationController::add));
    _edit = button(tr("Edit"), "edit", &PVReconciliationController::edit);
    _delete = button(tr("Delete"), "remove", &PVReconciliationController::remove);
    layout->addWidget(_edit);
    layout->addWidget(_delete);
    auto* status = new QPushButton(tr("Status"), row);
    status->setObjectName("setStatus");
    // The button shares the submenu object with the table's row menu instead of having a copy.
    status->setMenu(_menu->submenu(FKTransactionMenu::kStatusMenu));
    layout->addWidget(status);
    layout->addSpacing(24);
    layout->addWidget(button(tr("Check All"), "checkAll", &PVReconciliationController::checkAll));
    layout->addWidget(button(tr("Check None"), "checkNone", &PVReconciliationController::checkNone));
    layout->addStretch(1);
    layout->addWidget(button(tr("Done"), "done", &PVReconciliationController::done));
    return row;
}

void PVReconciliationPage::menuItemChosen(int tag, qint64 value) {
    // The lambda borrows tag and value by reference, so it has to run before this call returns.
    UserAction::run(this, [&] { FKTransactionMenu::dispatch(*_controller, tag, value); });
}

void PVReconciliationPage::selectionChanged() {
    bool selected = _table->selectionModel()->hasSelection();
    _edit->setEnabled(selected);
    _delete->setEnabled(selected);
}

bool PVReconciliationPage::begin(int previousPanel, std::shared_ptr<FKDAccount> account) {
    // Recorded before the account is tried, so it is set even when false is returned. A refused
    // account leaves the panel unshown.
    _controller->setOldTabIndex(previousPanel);
    if (!_controller->setAccount(std::move(account))) return false;
    _controller->showPanel();
    return true;
}

void PVReconciliationPage::refresh() {
    // Callable at any time: before an account is set there is nothing to update.
    if (_controller->account()) _controller->updateTransactions();
}

std::unique_ptr<FKPrintingView> PVReconciliationPage::printingView() const {
    // Null tells the caller there is nothing to print; otherwise the caller owns the view.
    if (!_controller->account()) return nullptr;
    auto view = std::make_unique<FKRegisterPrintingView>(
        *_table, _controller->transactions(),
        toQStringList(_controller->printTitleLines(toStdString(FKPrintingView::todayInLocaleFormat()))));
    view->setSummary(toQString(_controller->printSummary()));
    view->setDocumentName(tr("%1 reconciliation").arg(toQString(_controller->account()->name())));
    return view;
}

// Handed out as a plain panel, so the caller can work the sheet without knowing its class.
PVPanelView& PVReconciliationPage::statementSheet() {
    return *_sheet;
}

void PVReconciliationPage::setStatementFields(double beginningBalance, double endingBalance,
                                              Date statementDate,
                                              const std::shared_ptr<FKDCurrency>& currency) {
    _sheet->setFields(beginningBalance, endingBalance, statementDate, currency);
}

// The optional is passed on as the sheet gives it, so the caller has to deal with an empty one;
// the same holds for the ending balance.
std::optional<double> PVReconciliationPage::beginningBalanceField() const {
    return _sheet->beginningBalance();
}

std::optional<double> PVReconciliationPage::endingBalanceField() const {
    return _sheet->endingBalance();
}

Date PVReconciliationPage::statementDateField() const {
    return _sheet->statementDate();
}

void PVReconciliationPage::refuseBalance(Balance balance, const std::string& message) {
    // The refusal is tied to the field it concerns, so the user sees which of the two balances to
    // correct.
    FKOkAlert::refuse(balance == Balance::Beginning ? _sheet->beginningBalanceField()
                                                    : _sheet->endingBalanceField(),
                      message);
}

void PVReconciliationPage::showStatement(const std::string& beginning, const std::string& ending,
                                         const std::string& difference) {
    _beginning->setText(toQString(beginning));
    _ending->setText(toQString(ending));
    _difference->setText(toQString(difference));
}

void PVReconciliationPage::transactionsChanged() {
    // Resets the model, after which restoreCurrentRow runs by signal; the selection is lost in the
    // reset and has to be set again.
    _model->reload();
}

PVReconciliationPage::List PVReconciliationPage::selectedTransactions() const {
    // selectedRows promises no order, so the rows are sorted: 5, 2 and 9 come out as 2, 5 and 9,
    // the order on screen.
    QModelIndexList rows = _table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    List transactions;
    // Rows for which the model has no transaction are left out, so the result holds no nulls.
    for (const QModelIndex& index : rows)
        if (auto transaction = _model->transactionAt(index.row())) transactions.push_back(transaction);
    return transactions;
}

void PVReconciliationPage::setSelectedTransactions(const List& transactions) {
    // Collected first and applied in one step, so the selection changes once and not once per row.
    // Transactions not in the list are skipped, and an empty list clears the selection.
    QItemSelection selection;
    // Each range spans every column, because selectedRows counts only rows selected across their
    // whole width; a single cell would be missed by selectedTransactions.
    for (const auto& transaction : transactions)
        if (int row = _model->rowOf(*transaction); row >= 0)
            selection.select(_model->index(row, 0),
                             _model->index(row, FKReconciliationModel::kColumnCount - 1));
    _table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void PVReconciliationPage::inform(const std::string& message, std::function<void()> then) {
    // A child of the page, so that the page's destructor finds it and removes it before the
    // controller goes.
    auto* alert = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(),
                                  toQString(message), QMessageBox::Ok, this);
    alert->setObjectName("congratulationAlert");
    // Plain text, so characters such as < or & in the message appear as they are and are not read
    // as markup.
    alert->setTextFormat(Qt::PlainText);
    // `finished` comes however the alert is closed, so `then` follows even when it is dismissed
    // without pressing OK. inform itself does not wait for that.
    connect(alert, &QMessageBox::finished, this,
            [this, then = std::move(then)] { UserAction::run(this, then); });
    FKDialogGuard::openAlert(alert, _guard);
}

// Returns at once; the answer arrives later through the callback, so the caller must not count on
// it after the call.
void PVReconciliationPage::ask(const std::string& message, std::function<void(Answer)> answered) {
    auto* alert = new QMessageBox(QMessageBox::Question, QCoreApplication::applicationName(),
                                  toQString(message), QMessageBox::NoButton, this);
    alert->setObjectName("adjustmentAlert");
    alert->setTextFormat(Qt::PlainText);
    QPushButton* yes = alert->addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton* no = alert->addButton(tr("No"), QMessageBox::NoRole);
    // The only button with the reject role, which makes QMessageBox treat the Escape key as
    // Cancel.
    alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(yes);
    connect(alert, &QMessageBox::buttonClicked, this,
            [this, yes, no, answered = std::move(answered)](QAbstractButton* chosen) {
                // Compared by pointer with the two buttons kept above; whatever is neither Yes nor
                // No counts as Cancel.
                Answer answer = chosen == yes ? Answer::Yes : chosen == no ? Answer::No : Answer::Cancel;
                UserAction::run(this, [&] { answered(answer); });
            });
    FKDialogGuard::openAlert(alert, _guard);
}

void PVReconciliationPage::setActivePanel(int panel) {
    // Until a switcher is set, a request to change panels is dropped.
    if (_switcher) _switcher(panel);
}

void PVReconciliationPage::confirm(const std::string& message, const std::string& action,
                                   std::function<void()> onConfirm) {
    // The callback is moved along, as it has to outlive this call and wait for the user's answer.
    FKConfirmAlert::open(this, message, action, std::move(onConfirm), _guard);
}

void PVReconciliationPage::alert(const std::string& message) {
    FKOkAlert::open(this, message, _guard);
}
