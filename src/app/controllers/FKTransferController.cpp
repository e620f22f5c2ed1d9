/*
 * Fills the transfer sheet, validates it and makes the transfer when it ends with OK. show() loads
 * both account lists, and a new From account rebuilds the To list without it. closePanel() lets
 * the base class close the sheet only when check() gives Ok, and aboutToEnd() repeats that check
 * before it transfers. Accounts and amount are read from the view each time, so no copy here can
 * differ from what the sheet shows.
 */
#include "FKTransferController.h"

#include "FKAmountRefusal.h"
#include "FKDAccount.h"
#include "FKTransferView.h"
#include "Localized.h"

namespace {
// Null for an absent identifier, one that find() does not know and an account marked deleted, so
// check() reports all three as AccountMissing.
std::shared_ptr<FKDAccount> accountOf(std::optional<int64_t> identifier) {
    auto account = identifier ? FKDAccount::find(*identifier) : nullptr;
    return account && !account->deleted() ? account : nullptr;
}
} // namespace

void FKTransferController::setView(FKTransferView* view) {
    _view = view;
    setPanel(view ? &view->panelView() : nullptr);
}

void FKTransferController::show(const std::shared_ptr<FKDAccount>& selected) {
    auto accounts = FKDAccount::accounts();
    if (accounts.empty()) return;
    std::vector<FKTransferView::Item> items;
    for (const auto& account : accounts)
        items.emplace_back(account->identifier(), account->name());
    auto from = selected ? selected : accounts.front();
    _view->setFromAccounts(items, from->identifier());
    showToAccounts(*from, std::nullopt);
    _view->setDate(Date::now());
    _view->setAmountCurrency(from->currency());
    // check() refuses 0.0, so OK works only after an amount has been entered.
    _view->setAmount(0.0);
    showPanel();
}

void FKTransferController::fromAccountSelectionChanged() {
    auto from = fromAccount();
    if (!from) return;
    _view->setAmountCurrency(from->currency());
    showToAccounts(*from, _view->toAccount());
}

// Without `kept`, or when it is the From account, the first other account is chosen.
void FKTransferController::showToAccounts(const FKDAccount& from, std::optional<int64_t> kept) {
    std::vector<FKTransferView::Item> items;
    for (const auto& account : FKDAccount::accounts())
        if (account->identifier() != from.identifier())
            items.emplace_back(account->identifier(), account->name());
    std::optional<int64_t> selected;
    // The first item is the fallback and a later match replaces it: with items 4, 7 and 9, a
    // `kept` of 7 selects 7, while 3 or none selects 4. Without items nothing is selected.
    for (const auto& [identifier, name] : items)
        if (!selected || identifier == kept) selected = identifier;
    _view->setToAccounts(items, selected);
}

std::shared_ptr<FKDAccount> FKTransferController::fromAccount() const {
    return accountOf(_view->fromAccount());
}

std::shared_ptr<FKDAccount> FKTransferController::toAccount() const {
    return accountOf(_view->toAccount());
}

FKTransferController::Check FKTransferController::check() const {
    auto from = fromAccount(), to = toAccount();
    if (!from || !to) return Check::AccountMissing;
    if (from == to) return Check::SameAccount;
    std::optional<double> amount = _view->amount();
    if (!amount) return Check::AmountUnreadable;
    // The negated comparison refuses NaN as well, which `*amount <= 0.0` would let through.
    if (!(*amount > 0.0)) return Check::AmountNotAboveZero;
    return Check::Ok;
}

void FKTransferController::closePanel() {
    switch (check()) {
    case Check::Ok:
        PVPanelController::closePanel();
        return;
    case Check::SameAccount:
        _view->alert(localized(kSameAccountAlert));
        return;
    case Check::AmountUnreadable:
        _view->refuseAmount(FKAmountRefusal("Amount"));
        return;
    case Check::AmountNotAboveZero:
        _view->refuseAmount(localized(kAmountAlert));
        return;
    case Check::AccountMissing:
        _view->alert(localized(kAccountMissingAlert));
        return;
    }
}

void FKTransferController::aboutToEnd(bool ok) {
    if (!ok || check() != Check::Ok) return;
    fromAccount()->transferTo(toAccount(), _view->date(), *_view->amount(), localized(kPayee),
                              _view->cleared() ? 1 : 0);
    _view->transferMade();
}
