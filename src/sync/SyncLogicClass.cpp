/*
 * Runs one exchange between a handheld file and a desktop file, from the password check to the
 * finished file for the phone. merge opens the desktop database if it exists, compares the cribs
 * and then goes one of two ways. Either the handheld file is cleaned and copied over the desktop
 * file, or the desktop database is changed in one transaction and its file copied over the
 * handheld's. The table merges share one context, so the identifier translations found by earlier
 * tables serve the later ones. File copies come only after the commit.
 */
#include "SyncLogicClass.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDMigrationHandler.h"
#include "FKDPayee.h"
#include "FKDPayeeLookupItem.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDSplit.h"
#include "FKDSyncReads.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "SyncDataFolder.h"
#include "SyncFileOperations.h"
#include "SyncMergeContext.h"
#include "SyncTemplateOwnerMerge.h"
#include "SyncTransactionMerge.h"
#include "ZuChangeScope.h"
#include "ZuSqlite.h"
#include "ZuTransaction.h"

#include <array>
#include <stdexcept>

namespace {
using Description = const FKDEntityDescription& (*)();

// The tables that are purged and cleared after a merge; the settings table is neither.
constexpr std::array<Description, 11> kCleanedTables = {
    &FKDAccount::entityDescription,
    &FKDCategory::entityDescription,
    &FKDClass::entityDescription,
    &FKDCurrency::entityDescription,
    &FKDFinancialInstitute::entityDescription,
    &FKDPayee::entityDescription,
    &FKDScheduledTransaction::entityDescription,
    &FKDSplit::entityDescription,
    &FKDTransaction::entityDescription,
    &FKDTransactionType::entityDescription,
    &FKDPayeeLookupItem::entityDescription,
};

Value::Data bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The merge object reads its key index from the desktop table when it is constructed, so it is
// made and run at once, with nothing written to the table in between.
void mergeTable(Description entity, int keyColumn, SyncMergeContext& context) {
    SyncTableMerge(entity(), keyColumn, context).run();
}
} // namespace

SyncLogicClass::SyncLogicClass(HandheldDatabase handheld, std::string desktopDBPath,
                               std::function<void()> beforeReplacing)
    : _handheld(std::move(handheld)), _desktopDBPath(std::move(desktopDBPath)),
      _beforeReplacing(std::move(beforeReplacing)) {
    // Uses the member, since the parameter has been moved from by now.
    ZuSqlite::setSyncDatabase(_handheld.connection());
}

SyncLogicClass::~SyncLogicClass() {
    ZuSqlite::setDefaultDatabase(nullptr);
    ZuSqlite::setSyncDatabase(nullptr);
}

int SyncLogicClass::merge(int mode) {
    bool exists = SyncFileOperations::exists(_desktopDBPath);
    if (exists) {
        setDesktopDB(_desktopDBPath);
        // Checked in every mode once a desktop file exists, even when that file is to be replaced,
        // and before anything is written to either file.
        if (checkForSamePassword() == kPasswordsDiffer) return kPasswordsDiffer;
    }
    // Without a desktop file there is nothing to merge with, so the mode asked for is overridden.
    // A merge request for a new user therefore ends in kDesktopCreated, not kMerged.
    if (!exists || mode == kHandheldReplacesDesktop) {
        SyncDataFolder::createUserFolder(_handheld.name(), _handheld.deviceId());
        performiPhoneSync(kHandheldReplacesDesktop);
        return kDesktopCreated;
    }
    performiPhoneSync(mode);
    return kMerged;
}

void SyncLogicClass::setDesktopDB(const std::string& path) {
    _desktopDataBase = ZuSqlite::create(path);
    ZuSqlite::setDefaultDatabase(_desktopDataBase);
}

int SyncLogicClass::checkForSamePassword() {
    auto desktop = FKDSetting::valueForName(kPasswordCribName);
    auto handheld = FKDSyncReads::settingValueForName(kPasswordCribName, _handheld.connection());
    return desktop == handheld ? 0 : kPasswordsDiffer;
}

void SyncLogicClass::performiPhoneSync(int mode) {
    if (mode == kHandheldReplacesDesktop) return replaceDesktopWithHandheld();
    if (mode == kMerge || mode == kDesktopReplacesHandheld) writeDesktopBack(mode);
}

void SyncLogicClass::replaceDesktopWithHandheld() {
    ZuSqlite& handheld = *_handheld.connection();
    // The handheld file is cleaned before it is copied, so that the new desktop file starts
    // without deleted rows or modified flags. If either step fails, the rollback and rethrow leave
    // before the desktop file is touched.
    handheld.execute("BEGIN");
    try {
        cleanUpDB(handheld);
        clearModifiedFromDB(handheld);
        handheld.execute("COMMIT");
    } catch (...) {
        handheld.execute("ROLLBACK");
        throw;
    }
    // Called only after the cleaning has committed, so a failure there does not make the holder of
    // the desktop file let go of it for nothing.
    _beforeReplacing();
    SyncFileOperations::copy(handheld.path(), _desktopDBPath);
    _desktopChanged = true;
}

void SyncLogicClass::writeDesktopBack(int mode) {
    // Must precede the merge, whose statements and entity descriptions expect the current schema.
    migrateDesktop();
    {
        ZuChangeScope changes; // delivered once the database transaction has ended
        ZuTransaction transaction;
        // In mode 2 this step is skipped and the desktop's rows go back as they are. The purge
        // must follow the merge: a desktop row marked deleted still has to match its handheld row,
        // or that row would be inserted again as new.
        if (mode == kMerge) syncTables();
        cleanUpDB(*_desktopDataBase);
        clearModifiedFromDB(*_desktopDataBase);
        synchronizeNameDeviceID();
        transaction.commit();
        // Set right after the commit, so that it stays true even if the copy to the handheld file
        // below fails.
        _desktopChanged = true;
    }
    // Stands outside the block because the transaction must have ended before the file is copied.
    SyncFileOperations::copy(_desktopDBPath, _handheld.connection()->path());
}

// A desktop file made from the phone's has the phone's older schema until a document opens it.
void SyncLogicClass::migrateDesktop() {
    if (_desktopDataBase->schemaVersion() == FKDMigrationHandler::kCurrentVersion) return;
    FKError error{"", 0, ""};
    if (!FKDMigrationHandler::migrate(&error))
        throw std::runtime_error("the desktop database cannot be brought to the current schema: " +
                                 error.description);
}

// Tables that others refer to come first, so that every reference finds its desktop row.
void SyncLogicClass::syncTables() {
    // Reads the splits of both files now, before any table is written, so the desktop splits it
    // knows are those from before the merge.
    SyncMergeContext context(_handheld.connection());
    mergeTable(&FKDCurrency::entityDescription, FKDCurrency::kCurrencyId, context);
    mergeTable(&FKDClass::entityDescription, FKDClass::kUid, context);
    mergeTable(&FKDTransactionType::entityDescription, FKDTransactionType::kUid, context);
    mergeTable(&FKDCategory::entityDescription, FKDCategory::kUid, context);
    mergeTable(&FKDAccount::entityDescription, FKDAccount::kUid, context);
    mergeTable(&FKDFinancialInstitute::entityDescription, FKDFinancialInstitute::kIUid, context);
    // Runs before the two template owners. It refuses new templates and leaves the handheld's
    // modified flag on them, which the owner merges then read to decide whether a template
    // changed.
    SyncTransactionMerge(context).run();
    SyncTemplateOwnerMerge(FKDPayee::entityDescription(), FKDPayee::kName, FKDPayee::kMemorizedTransaction,
                           context)
        .run();
    SyncTemplateOwnerMerge(FKDScheduledTransaction::entityDescription(), FKDScheduledTransaction::kUid,
                           FKDScheduledTransaction::kTransaction, context)
        .run();
    mergeTable(&FKDPayeeLookupItem::entityDescription, FKDPayeeLookupItem::kName, context);
    synchronizeSettingTable();
}

// Only the base currency is merged, and only when the handheld changed that currency.
void SyncLogicClass::synchronizeSettingTable() {
    const auto& handheld = _handheld.connection();
    int currencyId = FKDSyncReads::settingIntValueForName(kBaseCurrencyIdSetting, handheld);
    // With no numeric base currency on the handheld, its plain setting is carried over unchanged
    // and the numeric one on the desktop is left alone.
    if (currencyId == 0) {
        FKDSetting::setValue(FKDSyncReads::settingValueForName(kBaseCurrencyIdPlainSetting, handheld),
                             kBaseCurrencyIdPlainSetting);
        return;
    }
    auto currency = FKDSyncReads::findFirstCurrencyByCurrencyId(currencyId, handheld);
    if (!currency || !currency->modified()) return;
    // The same id is kept in two forms that must agree: for id 12 one setting holds the number 12,
    // the other the bytes of the text "12".
    FKDSetting::setIntValue(currencyId, kBaseCurrencyIdSetting);
    FKDSetting::setValue(bytesOf(std::to_string(currencyId)), kBaseCurrencyIdPlainSetting);
}

// The file that goes back to the phone carries the phone's own name and identifier.
void SyncLogicClass::synchronizeNameDeviceID() {
    FKDSetting::setValue(bytesOf(_handheld.name()), kHHDeviceNameSetting);
    FKDSetting::setValue(bytesOf(_handheld.deviceId()), kHHDeviceUniqueSerialSetting);
}

// Each table is a separate statement, so callers wrap this and clearModifiedFromDB in a
// transaction to have all tables cleaned or none.
void SyncLogicClass::cleanUpDB(ZuSqlite& database) {
    for (Description entity : kCleanedTables)
        database.execute(entity().purgeDeletedText);
}

void SyncLogicClass::clearModifiedFromDB(ZuSqlite& database) {
    for (Description entity : kCleanedTables)
        database.execute(entity().clearModifiedText);
}
