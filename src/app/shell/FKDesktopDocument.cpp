#include "FKDesktopDocument.h"

#include "FKBalanceManager.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDPayee.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentPlaceholder.h"
#include "FKNotificationBridge.h"

#include <QWidget>

FKDesktopDocument::FKDesktopDocument(const std::string& path, QObject* parent)
    : QObject(parent), _database(std::make_unique<FKDocumentDatabase>(path)) {
    if (!canMigrate()) return;
    FKRegister& accountRegister = *_database->accountRegister();
    _masterBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    _accountBalances = std::make_unique<FKBalanceManager>(accountRegister, nullptr);
    _notifications = std::make_unique<FKNotificationBridge>(
        *_database->database(),
        std::vector<std::string>{FKDAccount::kEntityName, FKDCategory::kEntityName, FKDClass::kEntityName,
                                 FKDCurrency::kEntityName, FKDPayee::kEntityName,
                                 FKDScheduledTransaction::kEntityName, FKDSetting::kEntityName,
                                 FKDSplit::kEntityName, FKDTransaction::kEntityName,
                                 FKDTransactionType::kEntityName},
        &accountRegister);
}

// Members die before ~QObject deletes the children, which would then outlive the connection.
FKDesktopDocument::~FKDesktopDocument() {
    delete _content;
    _notifications.reset();
    _accountBalances.reset();
    _masterBalances.reset();
    _database.reset();
}

bool FKDesktopDocument::canMigrate() const {
    return _database->canMigrate();
}

std::optional<std::string> FKDesktopDocument::migrationError() const {
    const auto& error = _database->migrationError();
    if (!error) return std::nullopt;
    return error->description;
}

bool FKDesktopDocument::foreign() const {
    return _database->foreign();
}

int FKDesktopDocument::schemaVersion() const {
    return _database->schemaVersion();
}

const std::string& FKDesktopDocument::path() const {
    return _database->path();
}

QWidget* FKDesktopDocument::content() {
    if (!_content) _content = makeContent();
    return _content;
}

// The one place that decides what the document shows.
QWidget* FKDesktopDocument::makeContent() {
    return new FKDocumentPlaceholder(*this);
}
