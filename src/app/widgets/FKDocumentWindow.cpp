/*
 * Ties the accounts list, the register with its filters, the balances and printing into one widget
 * over models it is given. Selecting an account drives it: accountSelectionChanged hands the
 * account to the models, announces the change and remembers it for this database's path. Double
 * clicks, keys and menu choices in the register go to the edit controller, which works through
 * this window, while the filter widgets write straight to the register model. Printing finds its
 * source by the active panel.
 */
#include "FKDocumentWindow.h"

#include "FKAccountAndFilter.h"
#include "FKAccountsModel.h"
#include "FKColorText.h"
#include "FKConfirmAlert.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKMainWindowModels.h"
#include "FKOkAlert.h"
#include "FKPreferencesCenter.h"
#include "FKRegister.h"
#include "FKRegisterColumns.h"
#include "FKRegisterPrintingView.h"
#include "FKRegisterView.h"
#include "PVAccountsController.h"
#include "PVEditTransactionsController.h"
#include "QtText.h"
#include "UserAction.h"
#include "UserDefaults.h"
#include "ZuChangeScope.h"
#include "ui_MainWindow.h"

#include <QHeaderView>
#include <QMessageBox>

namespace {
constexpr const char* kGradientKey = "gradient";
// Database path to the identifier of the account selected last in it.
constexpr const char* kSelectedAccountsKey = "FKSelectedAccounts";

// The colour the windows' gradient starts from, stored for the user who has none.
void storeDefaultGradient(UserDefaults& defaults) {
    // A colour already stored is left alone, so this has an effect just once for a user.
    if (FKColorText::colorForKey(defaults, kGradientKey)) return;
    FKColorText::setColor(defaults, QColor::fromRgbF(0.6015625f, 0.66796875f, 0.71484375f, 1.0f).rgba(),
                          kGradientKey);
}
} // namespace

FKDocumentWindow::FKDocumentWindow(FKMainWindowModels& models, FKPreferencesCenter& preferences,
                                   UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), _ui(std::make_unique<Ui::MainWindow>()), _models(models), _defaults(defaults) {
    _ui->setupUi(this);
    storeDefaultGradient(defaults);

    RVGeneralTableView* accounts = _ui->accountsTable;
    // setModel gives the view a new selection model, so it has to come before the controller and
    // the connection below take selectionModel().
    accounts->setModel(&models.accounts());
    accounts->setPreferences(&preferences);
    accounts->horizontalHeader()->hide();
    accounts->horizontalHeader()->setStretchLastSection(true);
    accounts->setSelectionMode(QAbstractItemView::SingleSelection);
    accounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _accountsController = new PVAccountsController(models.accounts(), *accounts->selectionModel(), this);
    connect(accounts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FKDocumentWindow::accountSelectionChanged);

    _ui->accountBalance->setCaption(tr("Account:"));
    _ui->accountBalance->setBalanceManager(&models.accountBalances());
    _ui->masterBalance->setCaption(tr("All accounts:"));
    _ui->masterBalance->setBalanceManager(&models.masterBalances());
    // The balances are redrawn when preferences change, as those can alter how an amount is
    // written.
    connect(&preferences, &FKPreferencesCenter::preferencesChanged, _ui->accountBalance,
            &FKBalanceDisplay::refresh);
    connect(&preferences, &FKPreferencesCenter::preferencesChanged, _ui->masterBalance,
            &FKBalanceDisplay::refresh);

    FKRegisterView* transactions = _ui->transactionsTable;
    // The register's model is set before setupRegisterActions, which connects to the table's
    // selection model.
    transactions->setRegisterModel(&models.transactions());
    transactions->setMenuSource(&models.database());
    transactions->setPreferences(&preferences);
    transactions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    transactions->setupRegisterColumns(defaults);
    setupRegisterActions();
    setupFilters();

    // The source is called at each print, so it takes the account, rows and filter of that moment.
    _printSources[kRegisterPanel] = [this] { return registerPrintingView(); };

    // When the window grows, the extra width goes to the second pane; the accounts pane starts at
    // 200 against 1080.
    _ui->splitter->setStretchFactor(1, 1);
    _ui->splitter->setSizes({200, 1080});
    // Runs last because it sets off accountSelectionChanged, connected above, which fills the
    // register for the account.
    selectLastAccount();
}

// Defaulted here, where Ui::MainWindow is a complete type, as the unique_ptr that deletes it
// requires.
FKDocumentWindow::~FKDocumentWindow() = default;

// One double-click handler: the status cell toggles, any other cell opens the editor.
void FKDocumentWindow::setupRegisterActions() {
    // Must exist before an event reaches the connections below, since their handlers use it
    // without a check.
    _editTransactions = std::make_unique<PVEditTransactionsController>(*this);
    FKRegisterView* table = _ui->transactionsTable;
    connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        UserAction::run(this, [&] {
            _editTransactions->handleDoubleClick(_models.transactions().transactionAt(index.row()),
                                                 index.column() == FKRegisterColumns::kStatusImage);
        });
    });
    // The keys take the menu's path, confirmation included.
    connect(table, &FKRegisterView::deleteRequested, this,
            [this] { UserAction::run(this, [this] { _editTransactions->remove(); }); });
    connect(table, &FKRegisterView::editRequested, this,
            [this] { UserAction::run(this, [this] { _editTransactions->edit(); }); });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FKDocumentWindow::selectionChanged);
    connect(table, &FKRegisterView::menuItemChosen, this, [this](int tag, qint64 value) {
        UserAction::run(this, [&] { FKTransactionMenu::dispatch(*_editTransactions, tag, value); });
    });
}

void FKDocumentWindow::setupFilters() {
    QComboBox* status = _ui->statusFilter;
    // Each item carries its filter code as data, so the filter depends neither on the translated
    // title nor on the item's position.
    for (auto [code, title] : {std::pair{FKAccountAndFilter::kAll, tr("All")},
                               std::pair{FKAccountAndFilter::kCleared, tr("Cleared")},
                               std::pair{FKAccountAndFilter::kNotCleared, tr("Not Cleared")},
                               std::pair{FKAccountAndFilter::kReconciled, tr("Reconciled")},
                               std::pair{FKAccountAndFilter::kNotReconciled, tr("Not Reconciled")},
                               std::pair{FKAccountAndFilter::kAwaitingReview, tr("Awaiting Review")}})
        status->addItem(title, static_cast<int>(code));
    // Connected after the items are added: the first one added to an empty combo box becomes
    // current, and would otherwise set the filter while the window is being built.
    connect(status, &QComboBox::currentIndexChanged, this,
            [this, status] { _models.transactions().setFilterStatus(status->currentData().toInt()); });
    // textChanged comes with every change of the text, so the register is filtered while the user
    // types, without Enter.
    connect(_ui->searchField, &QLineEdit::textChanged, this,
            [this](const QString& text) { _models.transactions().setFilterString(toStdString(text)); });
}

void FKDocumentWindow::setActivePanel(int panel) {
    // Asking for the active panel again does nothing, which keeps _previousPanel from being
    // overwritten with the same panel and no signal is sent.
    if (panel == _activePanel) return;
    _previousPanel = std::exchange(_activePanel, panel);
    // A panel number may lie beyond the tabs: with three tabs, panel 5 becomes active and is
    // announced, but the tab shown stays as it is.
    if (panel < _ui->mainWindowTabView->count()) _ui->mainWindowTabView->setCurrentIndex(panel);
    emit activePanelChanged(panel);
}

std::shared_ptr<FKDAccount> FKDocumentWindow::selectedAccount() const {
    return _accountsController->selectedAccount();
}

void FKDocumentWindow::selectAccount(const std::shared_ptr<FKDAccount>& account) {
    _accountsController->selectAccount(account);
}

QTabWidget* FKDocumentWindow::tabs() const {
    return _ui->mainWindowTabView;
}

RVGeneralTableView* FKDocumentWindow::accountsTable() const {
    return _ui->accountsTable;
}

FKRegisterView* FKDocumentWindow::transactionsTable() const {
    return _ui->transactionsTable;
}

FKBalanceDisplay* FKDocumentWindow::accountBalance() const {
    return _ui->accountBalance;
}

FKBalanceDisplay* FKDocumentWindow::masterBalance() const {
    return _ui->masterBalance;
}

QLineEdit* FKDocumentWindow::searchField() const {
    return _ui->searchField;
}

QComboBox* FKDocumentWindow::statusFilter() const {
    return _ui->statusFilter;
}

FKDocumentWindow::List FKDocumentWindow::selectedTransactions() const {
    List transactions;
    FKRegisterTableModel& model = _models.transactions();
    // Rows are turned into transactions at once, because a row number means something else after
    // the next filtering; rows without a transaction are left out.
    for (int row : _ui->transactionsTable->selectedRowNumbers())
        if (auto transaction = model.transactionAt(row)) transactions.push_back(transaction);
    return transactions;
}

void FKDocumentWindow::setSelectedTransactions(const List& transactions) {
    // The selection is passed on as identifiers, which don't depend on the rows where the
    // transactions stand now.
    QList<qint64> identifiers;
    for (const auto& transaction : transactions)
        identifiers << transaction->identifier();
    _ui->transactionsTable->selectIdentifiers(identifiers);
}

void FKDocumentWindow::refilter() {
    _models.transactions().updateTransactions();
}

void FKDocumentWindow::confirm(const std::string& message, const std::string& action,
                               std::function<void()> onConfirm) {
    // Returns as soon as the alert is open; `onConfirm` runs later, if the user agrees.
    FKConfirmAlert::open(this, message, action, std::move(onConfirm), _guard);
}

void FKDocumentWindow::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}

void FKDocumentWindow::selectLastAccount() {
    FKAccountsModel& accounts = _models.accounts();
    int64_t last = _defaults.objectForKey(kSelectedAccountsKey)[_models.database().path()].intValue();
    // The stored account may no longer exist. With 7 stored and accounts 3 and 7 listed, the
    // second row is selected; with 7 gone, the loop finds nothing and the first row is taken. An
    // empty list selects nothing.
    for (int row = 0; row < accounts.rowCount(); ++row)
        if (accounts.accountAt(row)->identifier() == last) return selectAccount(accounts.accountAt(row));
    if (accounts.rowCount() > 0) selectAccount(accounts.accountAt(0));
}

void FKDocumentWindow::accountSelectionChanged() {
    std::shared_ptr<FKDAccount> account = selectedAccount();
    // The models get the account before the signal goes out, so that listeners already find the
    // register switched to it. A null account is passed on too.
    _models.setAccount(account);
    emit selectionChanged();
    // Losing the selection leaves the stored entry as it was, so the account is still remembered
    // for the next opening.
    if (!account) return;
    Value selected = _defaults.objectForKey(kSelectedAccountsKey);
    // Nothing stored yet, or something other than a dictionary, is replaced by an empty
    // dictionary.
    if (!selected.dictionary()) selected = Value::Dictionary();
    Value& entry = (*selected.dictionary())[_models.database().path()];
    // Spares a write when the account is the stored one, as when selectLastAccount has just
    // restored it.
    if (entry == Value(account->identifier())) return;
    entry = account->identifier();
    // The whole dictionary is stored again, with the entries of other database paths kept beside
    // this one.
    _defaults.setObject(selected, kSelectedAccountsKey);
}

void FKDocumentWindow::removeAccount() {
    std::shared_ptr<FKDAccount> account = selectedAccount();
    if (!account) return;
    // The lambda keeps the account asked about, so that one is deleted even if another is selected
    // by the time the user answers. The name set on the returned alert replaces the general one
    // from FKConfirmAlert.
    FKConfirmAlert::open(
        this, toStdString(tr("Are you sure you want to delete this account?")), toStdString(tr("Delete")),
        [this, account] { deleteAccount(account); }, _guard)
        ->setObjectName("removeAccountAlert");
}

// The records' notifications wait until the account and everything in it are gone, also when the
// deletion fails half-way.
void FKDocumentWindow::deleteAccount(const std::shared_ptr<FKDAccount>& account) {
    {
        // The inner block ends this scope before the selection is looked at again below, so that
        // the notifications held back have been let go by then.
        ZuChangeScope changes;
        _ui->transactionsTable->scrollToTop();
        // The register lets go of its selection before the transactions behind those rows are
        // deleted.
        _ui->transactionsTable->clearSelection();
        account->deleteAccount();
    }
    // If the deletion left no account selected, the first remaining one is taken; with none
    // remaining, the selection stays empty.
    if (!selectedAccount() && _models.accounts().rowCount() > 0)
        selectAccount(_models.accounts().accountAt(0));
}

void FKDocumentWindow::setPrintSource(int panel, PrintSource source) {
    // An empty function takes the panel's source away, after which canPrint answers false for that
    // panel. Storing it instead would make the panel count as printable.
    if (source)
        _printSources[panel] = std::move(source);
    else
        _printSources.erase(panel);
}

// The register prints the selected account's rows: without one there is nothing to print.
bool FKDocumentWindow::canPrint() const {
    if (_activePanel == kRegisterPanel && !selectedAccount()) return false;
    // Other panels can be printed as soon as a source is set for them; their content isn't looked
    // at here.
    return _printSources.count(_activePanel) > 0;
}

std::unique_ptr<FKPrintingView> FKDocumentWindow::printingView() const {
    auto source = _printSources.find(_activePanel);
    // Null means nothing to print: either the panel has no source, or its source returned null, as
    // the register's does without an account.
    return source == _printSources.end() ? nullptr : source->second();
}

// The rows the filter shows are printed: the status and the words they were chosen by.
QString FKDocumentWindow::registerFilterTitle() const {
    QString title = tr("Transactions: %1").arg(_ui->statusFilter->currentText());
    // simplified() trims the ends and joins runs of spaces, so a search of blanks adds nothing to
    // the title. "Cleared" with "  rent   may " gives "Transactions: Cleared   Search: rent may".
    QString words = _ui->searchField->text().simplified();
    return words.isEmpty() ? title : title + tr("   Search: %1").arg(words);
}

// The rows and columns as the register table shows them, under the account and today's date, and the
// account's balance below.
std::unique_ptr<FKPrintingView> FKDocumentWindow::registerPrintingView() const {
    std::shared_ptr<FKDAccount> account = selectedAccount();
    if (!account) return nullptr;
    FKRegisterTableModel& model = _models.transactions();
    FKRegisterPrintingView::Transactions transactions;
    transactions.reserve(static_cast<size_t>(model.rowCount()));
    // The model holds the rows already filtered, so going through it in order gives the printout
    // the table's rows in the same sequence.
    for (int row = 0; row < model.rowCount(); ++row)
        transactions.push_back(model.transactionAt(row));
    QStringList titles{
        tr("Account: %1   %2").arg(toQString(account->name()), FKPrintingView::todayInLocaleFormat()),
        registerFilterTitle()};
    auto view = std::make_unique<FKRegisterPrintingView>(*_ui->transactionsTable, transactions, titles);
    view->setDocumentName(tr("%1 register").arg(toQString(account->name())));
    std::optional<FKMoney> balance = _models.database().accountRegister()->balanceForAccount(*account);
    // An account for which the register has no balance is printed with zero in its own currency,
    // so the line below the rows is there in either case.
    view->setSummary(
        tr("Balance: %1")
            .arg(toQString(balance.value_or(FKMoney::moneyWithAmount(0.0, account->currency())))));
    return view;
}
