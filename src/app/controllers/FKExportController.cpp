/*
 * Runs an export in two steps: the save dialog's answer stores the path and opens the panel, and
 * the panel's end gathers the transactions and has the exporter write them. _useCsv and _path
 * carry the choice from the first step to the second.
 */
#include "FKExportController.h"

#include "FKExporter.h"
#include "FKFileFormats.h"
#include "LocalCalendar.h"
#include "Localized.h"

#include <cstring>
#include <fmt/format.h>

FKExportController::FKExportController(FKExportView& view, const UserDefaults& defaults)
    : PVPanelController(&view.panelView()), _view(view), _defaults(defaults) {}

void FKExportController::exportFile(bool useCsv) {
    _useCsv = useCsv;
    _view.chooseFileToSave(useCsv ? FKFileType::Csv : FKFileType::Qif,
                           [this](const std::optional<std::string>& path) {
                               // After Cancel no panel appears and _path keeps its earlier value,
                               // though _useCsv has already changed.
                               if (!path) return;
                               _path = *path;
                               setup();
                               showPanel();
                           });
}

void FKExportController::setup() {
    PVDateRange month = PVDateRange::currentMonth();
    _view.setDays(LocalCalendar::components(month.start()), LocalCalendar::components(month.end()));
}

PVDateRange FKExportController::dateRange(const DateComponents& from, const DateComponents& to) {
    return PVDateRange::dateRangeWithStart(PVDateRange::startOfDayOn(from.year, from.month, from.day),
                                           PVDateRange::endOfDayOn(to.year, to.month, to.day));
}

std::string FKExportController::alertMessage(int error) {
    return fmt::format(fmt::runtime(localized("The file could not be written: {}.")), std::strerror(error));
}

FKDAccount::TransactionList FKExportController::transactions() const {
    // The register's selection needs no account, so it is answered before the account is looked
    // up.
    if (_view.option() == kSelectedTransactions) return _view.selectedTransactions();
    FKDAccount::Pointer account = _view.selectedAccount();
    // Without an account the list is empty, and aboutToEnd still hands it to the exporter.
    if (!account) return {};
    if (_view.option() == kDateRange)
        return account->transactionsInDateRange(dateRange(_view.fromDay(), _view.toDay()));
    // An option other than the two tested above takes the whole account.
    return account->transactions();
}

void FKExportController::aboutToEnd(bool ok) {
    if (!ok) return;
    FKExporter exporter(_path, _useCsv, transactions());
    int result = exporter.exportTransactions(FKFileFormats::fromUserDefaults(_defaults));
    // Zero is success; otherwise the exporter's own message goes before the text for the error
    // number.
    if (result == 0) return;
    _view.alert(exporter.failure() ? *exporter.failure() : alertMessage(result));
}
