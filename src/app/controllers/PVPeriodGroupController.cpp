/*
 * Links a report's rows to the detail sheet and its choices to the user defaults. A double-click
 * copies the selected row's transactions and title into members, which the view then shows.
 * Printing takes its header lines from the current settings.
 */
#include "PVPeriodGroupController.h"

#include "Clock.h"
#include "LocalDateText.h"
#include "Localized.h"
#include "PVPeriodGroupView.h"
#include "UserDefaults.h"

namespace {
std::string today() {
    return LocalDateText::medium(Clock::now());
}
} // namespace

PVPeriodGroupController::PVPeriodGroupController(UserDefaults& defaults, PVPeriodGroupView& view)
    : _defaults(defaults), _view(view) {}

bool PVPeriodGroupController::initializeForFirstReport() {
    if (_initialized) return false;
    // The engine's own setter: -1 is no choice of the user's and must not be stored.
    FKReports::setPeriod(-1);
    _initialized = true;
    return true;
}

void PVPeriodGroupController::showDetail() {
    if (!updateDetailTransactions()) {
        _view.whine(localized(kSelectItemMessage));
        return;
    }
    // A row without transactions opens no sheet and raises no alert, though the stored list and
    // title have already been replaced.
    if (!_transactions.empty()) _view.showDetailSheet(_detailsTitle, _transactions);
}

bool PVPeriodGroupController::updateDetailTransactions() {
    auto item = detailItem();
    if (!item) return false;
    _transactions = item->transactions();
    // A row with the short name "Rent" gives "Details for Rent:" in the untranslated text.
    _detailsTitle = fillIn(localized("Details for %@:"), {item->shortName()});
    return true;
}

std::vector<std::string> PVPeriodGroupController::titleLines() const {
    return {fillIn(localized("Account: %@   %@"), {accountString(), today()}),
            fillIn(localized("By: %@    Period: %@    Amounts: %@"),
                   {groupString(), periodString(), amountsString()})};
}

void PVPeriodGroupController::remember(const char* key, const Value& value, bool changed) {
    // Each store writes the defaults' file; the first report sets every choice to what is stored.
    if (changed && _defaults.objectForKey(key) != value) _defaults.setObject(value, key);
}

int PVPeriodGroupController::storedInteger(const char* key) const {
    return static_cast<int>(_defaults.integerForKey(key));
}
