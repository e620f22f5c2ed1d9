/*
 * Lets the user pick an existing account from a table or type the name of a new one. The radio
 * buttons report to the controller, which sets the matching state through showUseExistingAccount.
 * Table selections pass through selectionChanged, which either restores the last account or tells
 * the controller about the new one. The _clearing flag marks a deselection made by the program, so
 * that it is neither undone nor reported.
 */
#include "FKSelectAccountSheet.h"

#include "FKAccountsModel.h"
#include "FKDAccount.h"
#include "FKOkAlert.h"
#include "FKSelectAccountController.h"
#include "PVAccountsController.h"
#include "QtText.h"
#include "UserAction.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// _selection is assigned only in the body, after the controller has been constructed with this
// view. The controller's constructor must therefore not ask for or change the selected account.
FKSelectAccountSheet::FKSelectAccountSheet(QWidget* mainWindow, MainWindowSelection mainWindowSelection)
    : PVSheet(mainWindow), _mainWindowSelection(std::move(mainWindowSelection)),
      _accounts(new FKAccountsModel(this)), _table(new QTableView),
      _existing(new QRadioButton(tr("&Existing account:"))), _new(new QRadioButton(tr("&New account"))),
      _nameLabel(new QLabel(tr("N&ame:"))), _name(new QLineEdit),
      _controller(std::make_unique<FKSelectAccountController>(*this)) {
    setObjectName("chooseAccount");
    setWindowTitle(tr("Choose Account"));
    setDelegate(_controller.get());
    auto* intro = new QLabel(tr("Choose the account that takes the imported transactions."));
    intro->setWordWrap(true);

    // The group makes the two buttons exclusive. Their clicked signal comes from user action and
    // not from setChecked, so showUseExistingAccount can set them without calling the controller
    // again.
    auto* ways = new QButtonGroup(this);
    ways->addButton(_existing);
    ways->addButton(_new);
    _existing->setObjectName("useExistingAccount");
    _new->setObjectName("createNewAccount");
    connect(_existing, &QRadioButton::clicked, this,
            [this] { UserAction::run(this, [this] { _controller->useExistingAccount(); }); });
    connect(_new, &QRadioButton::clicked, this,
            [this] { UserAction::run(this, [this] { _controller->createNewAccount(); }); });

    _table->setObjectName("accountsTable");
    _table->setModel(_accounts);
    _table->horizontalHeader()->hide();
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->verticalHeader()->hide();
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setMinimumHeight(180);
    // setModel gives the table a new selection model, so this and the connection below must come
    // after it; otherwise they would watch an object the table no longer uses.
    _selection = new PVAccountsController(*_accounts, *_table->selectionModel(), this);
    connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FKSelectAccountSheet::selectionChanged);

    _name->setObjectName("newAccountName");
    _name->setMaxLength(60);
    // The buddy makes the label's shortcut, Alt+A, move the focus to the name field.
    _nameLabel->setBuddy(_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addSpacing(20);
    nameRow->addWidget(_nameLabel);
    nameRow->addWidget(_name, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(_existing);
    layout->addWidget(_table, 1);
    layout->addWidget(_new);
    layout->addLayout(nameRow);
    layout->addWidget(makeButtonBox());
    setMinimumWidth(360);
}

FKSelectAccountSheet::~FKSelectAccountSheet() = default;

std::string FKSelectAccountSheet::newAccountName() const {
    return toStdString(_name->text());
}

void FKSelectAccountSheet::setNewAccountName(const std::string& name) {
    _name->setText(toQString(name));
}

std::shared_ptr<FKDAccount> FKSelectAccountSheet::selectedAccount() const {
    return _selection->selectedAccount();
}

void FKSelectAccountSheet::selectMainWindowAccounts() {
    // The callback may be empty; nullptr is then passed on, just as when the main window has no
    // account to offer.
    _selection->selectAccount(_mainWindowSelection ? _mainWindowSelection() : nullptr);
}

// clear() emits selectionChanged before it returns, so the flag is up exactly while the slot runs.
// Without it the slot would select the last account again at once.
void FKSelectAccountSheet::clearSelection() {
    _clearing = true;
    _table->selectionModel()->clear();
    _clearing = false;
}

// Only the name field and its label are disabled in the existing-account way; the table stays
// enabled in both. The focus goes to the control the chosen way needs next.
void FKSelectAccountSheet::showUseExistingAccount(bool useExisting) {
    _existing->setChecked(useExisting);
    _new->setChecked(!useExisting);
    _name->setEnabled(!useExisting);
    _nameLabel->setEnabled(!useExisting);
    if (useExisting)
        _table->setFocus();
    else
        _name->setFocus();
}

void FKSelectAccountSheet::refuseNewAccountName(const std::string& message) {
    FKOkAlert::refuse(_name, message);
}

// In the existing-account way a click beside the rows selects the last account again.
void FKSelectAccountSheet::selectionChanged() {
    // Say account A is selected and the user clicks beside the rows. The selection is now empty,
    // so A is selected again, which calls this slot a second time with A; that inner call records
    // it and tells the controller. The outer call returns early so the controller does not hear of
    // the empty state. With no earlier account there is nothing to restore, and the empty
    // selection is reported.
    std::shared_ptr<FKDAccount> selected = selectedAccount();
    if (!selected && !_allowsEmpty && !_clearing && _lastSelected) {
        _selection->selectAccount(_lastSelected);
        return;
    }
    _lastSelected = selected;
    if (!_clearing) UserAction::run(this, [this] { _controller->selectionDidChange(); });
}
