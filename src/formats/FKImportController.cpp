#include "FKImportController.h"

#include "CCSVImporter.h"
#include "CModelAccounts.h"
#include "CQIFImporter.h"
#include "CSelectImportAccountShim.h"
#include "Localized.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

namespace {
constexpr int kCancelled = -128;

void applyFormats(CImporter& importer, const FKFileFormats& formats) {
    importer.State().SetDateFormat(formats.dateFormat);
    importer.State().SetNumberFormat(formats.numberFormat);
}
} // namespace

int FKImportController::importCsv(const std::string& path, const FKFileFormats& formats) {
    if (!_chooser.createOrSelectAccount("") || !_chooser.account()) return 0;
    return doWithChangesHeld([&] { return importCsvFile(path, formats); });
}

int FKImportController::importQif(const std::string& path, const FKFileFormats& formats) {
    return doWithChangesHeld([&] { return importQifFile(path, formats); });
}

std::optional<std::string> FKImportController::alertMessage(int result) {
    if (result == 0 || result == kCancelled) return std::nullopt;
    return localized("Import could not complete because of an error.");
}

// The changes reach observers merged when the import ends, and the transactions are reloaded, also
// after an exception.
int FKImportController::doWithChangesHeld(const std::function<int()>& action) {
    int result = 0;
    try {
        ZuChangeScope changes;
        result = action();
    } catch (...) {
        _document.updateTransactions();
        throw;
    }
    _document.updateTransactions();
    return result;
}

int FKImportController::importCsvFile(const std::string& path, const FKFileFormats& formats) {
    FKDAccount::Pointer account = _chooser.account();
    CModelAccounts accounts;
    CCSVImporter importer;
    applyFormats(importer, formats);
    importer.State().SetAccounts(&accounts);
    importer.State().SetActiveAccount(accounts.Wrap(account));
    int result = importer.ProcessFile(path);
    account->save();
    _document.selectAccount(account);
    _document.updateClassesAndCategories();
    return result;
}

// An exception rolls back the whole file.
int FKImportController::importQifFile(const std::string& path, const FKFileFormats& formats) {
    ZuTransaction transaction;
    CModelAccounts accounts;
    CQIFImporter importer;
    applyFormats(importer, formats);
    importer.State().SetAccounts(&accounts);
    CSelectImportAccountShim chooser(_chooser, accounts);
    importer.SetAccountChooser(&chooser);
    FKDAccount::Pointer chosen;
    if (!importer.HasEmbeddedAccounts(path)) {
        if (!_chooser.createOrSelectAccount("") || !(chosen = _chooser.account())) return 0;
        importer.State().SetActiveAccount(accounts.Wrap(chosen));
    }
    int result = importer.ProcessFile(path);
    if (chosen) _document.selectAccount(chosen);
    for (const auto& account : FKDAccount::accounts())
        account->save();
    _document.updateClassesAndCategories();
    transaction.commit();
    return result;
}
