/*
 * Keeps the report tab's settings in the user defaults and recalculates the report for one account
 * or for all. The setters note a change with remember and then hand the value to
 * PVPeriodGroupController. The first report restores the settings and then calls
 * updateForNewDatabase, which fills the account menu; there, as when the user picks an account,
 * updateAccount runs before updateReport so that the calculation uses the right accounts.
 */
#include "PVReportController.h"

#include "FKDAccount.h"
#include "Localized.h"
#include "PVReportView.h"
#include "UserDefaults.h"

#include <algorithm>

PVReportController::PVReportController(UserDefaults& defaults, PVReportView& view)
    : PVPeriodGroupController(defaults, view), _view(view) {}

bool PVReportController::initializeForFirstReport() {
    // Spans the whole restore, so that the report need not follow each setter separately.
    Deferral deferral(*this);
    if (!PVPeriodGroupController::initializeForFirstReport()) return false;
    setAmounts(storedInteger(kAmountsKey));
    setReportType(storedInteger(kTypeKey));
    setGroupBy(storedInteger(kGroupKey));
    setShowEmptyItems(storedInteger(kShowEmptyKey) != 0);
    setPeriod(storedInteger(kPeriodKey));
    // Stored dates matter only for the custom period, so the period has to be restored before this
    // test.
    if (period() == kCustomPeriod) {
        const Value end = defaults().objectForKey(kEndDateKey),
                    start = defaults().objectForKey(kStartDateKey);
        if (end.date()) internalSetEndDate(*end.date());
        if (start.date()) internalSetStartDate(*start.date());
    }
    updateForNewDatabase();
    return true;
}

void PVReportController::updateForNewDatabase() {
    auto accounts = FKDAccount::accounts();
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const auto& a, const auto& b) { return a->compareByName(*b) < 0; });
    // The account is remembered by its uid and matched against the accounts at hand; without a
    // match the choice stays 0, which stands for all accounts.
    const Value stored = defaults().objectForKey(kAccountKey);
    PVReportView::AccountItems items;
    _chosenAccount = 0;
    for (const auto& account : accounts) {
        items.emplace_back(account->name(), account->identifier());
        if (stored.data() && account->uid() == *stored.data()) _chosenAccount = account->identifier();
    }
    _view.setAccountItems(items, _chosenAccount);
    updateAccount();
    updateReport();
}

void PVReportController::accountChanged(int64_t identifier) {
    _chosenAccount = identifier;
    updateAccount();
    updateReport();
}

void PVReportController::updateAccount() {
    auto chosen = account(_chosenAccount);
    if (!chosen) {
        _chosenAccount = 0;
        // An account that is not found is also forgotten, so a later start begins with all
        // accounts.
        defaults().removeObject(kAccountKey);
        setAccounts(FKDAccount::accounts());
        return;
    }
    defaults().setObject(chosen->uid(), kAccountKey);
    setAccount(chosen);
}

std::shared_ptr<FKDAccount> PVReportController::account(int64_t identifier) const {
    if (identifier == 0) return nullptr;
    for (const auto& account : FKDAccount::accounts())
        if (account->identifier() == identifier) return account;
    return nullptr;
}

void PVReportController::updateReport() {
    calculate();
    _view.reportChanged();
}

void PVReportController::setPeriod(int period) {
    // The comparison must come before the base class call, after which the new value would equal
    // the current one and no change would be seen. The other setters keep this order too.
    remember(kPeriodKey, period, period != this->period());
    PVPeriodGroupController::setPeriod(period);
}

void PVReportController::setAmounts(int amounts) {
    remember(kAmountsKey, amounts, amounts != this->amounts());
    PVPeriodGroupController::setAmounts(amounts);
}

void PVReportController::setShowEmptyItems(bool show) {
    // Compares with the base setting, not this class's showEmptyItems, which is false for a chart
    // and would make an unchanged true look like a change.
    remember(kShowEmptyKey, show ? 1 : 0, show != FKReports::showEmptyItems());
    PVPeriodGroupController::setShowEmptyItems(show);
}

void PVReportController::internalSetStartDate(Date date) {
    remember(kStartDateKey, date, date != startDate());
    PVPeriodGroupController::internalSetStartDate(date);
}

void PVReportController::internalSetEndDate(Date date) {
    remember(kEndDateKey, date, date != endDate());
    PVPeriodGroupController::internalSetEndDate(date);
}

void PVReportController::setReportType(int reportType) {
    if (reportType != this->reportType()) {
        remember(kTypeKey, reportType, true);
        // The report follows once, with the new type.
        Deferral deferral(*this);
        // Uses the new type with the current grouping, as reportType() still returns the old one
        // here.
        updateIncludeTotals(groupBy(), reportType);
    }
    PVPeriodGroupController::setReportType(reportType);
}

void PVReportController::setGroupBy(int groupBy) {
    if (groupBy != this->groupBy()) {
        remember(kGroupKey, groupBy, true);
        Deferral deferral(*this);
        updateIncludeTotals(groupBy, reportType());
    }
    PVPeriodGroupController::setGroupBy(groupBy);
}

// Totals are included only when grouping by category outside the chart.
void PVReportController::updateIncludeTotals(int groupBy, int reportType) {
    setIncludeTotals(groupBy == kByCategory && reportType != kChart);
}

bool PVReportController::showEmptyItems() const {
    return reportType() != kChart && FKReports::showEmptyItems();
}

// Sorts a copy, so the order of reportItems(), which the table's rows follow, stays as it is.
FKReportItem::List PVReportController::items() const {
    FKReportItem::List rows = reportItems();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->compareByAmount(*b) < 0; });
    return rows;
}

FKReportItem::Pointer PVReportController::detailItem() const {
    // A wedge number counts in the sorted items() and a table row in reportItems(); swapping the
    // two lists would return another item. A number outside the list, such as -1, gives null.
    if (reportType() == kChart) {
        int wedge = _view.selectedWedge();
        auto wedges = items();
        return wedge >= 0 && wedge < static_cast<int>(wedges.size()) ? wedges[wedge] : nullptr;
    }
    int row = _view.selectedRow(groupBy());
    const auto& rows = reportItems();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : nullptr;
}

std::string PVReportController::accountString() const {
    auto chosen = account(_chosenAccount);
    return chosen ? chosen->name() : localized("All");
}

std::string PVReportController::summary() const {
    return fillIn(localized("Total: %@"), {totalAsString()});
}
