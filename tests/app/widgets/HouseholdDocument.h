/*
 * Builds a temporary household database and the balance managers and models a main window needs,
 * for tests that want realistic data without a window. Construction runs from the database up to
 * the models, and destruction runs the other way.
 */
#pragma once

#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKMainWindowModels.h"
#include "FKPreferencesCenter.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <algorithm>
#include <memory>

// A generated household opened as a document, with the models and preferences of its main window
// and user defaults of its own.
struct HouseholdDocument {
    explicit HouseholdDocument(int transactions, int accounts = 3)
        : database(std::make_unique<FKDocumentDatabase>(folder.file("household.fkdatabase"))) {
        // The generator is handed no database, so it must run after one has been opened.
        FKHouseholdGenerator::generate(transactions, accounts, 7);
        accountBalances = std::make_unique<FKBalanceManager>(*database->accountRegister(), nullptr);
        masterBalances = std::make_unique<FKBalanceManager>(*database->accountRegister(), nullptr);
        models = std::make_unique<FKMainWindowModels>(*database, *accountBalances, *masterBalances);
    }
    ~HouseholdDocument() {
        // Users go before what they use: the models refer to both managers and the database.
        models.reset();
        accountBalances.reset();
        masterBalances.reset();
        database.reset();
    }

    // Declared first because the defaults and the database take their paths from it.
    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    FKPreferencesCenter preferences{defaults};
    std::unique_ptr<FKDocumentDatabase> database;
    std::unique_ptr<FKBalanceManager> accountBalances;
    std::unique_ptr<FKBalanceManager> masterBalances;
    std::unique_ptr<FKMainWindowModels> models;
};

// The account with the most transactions.
inline FKDAccount::Pointer largestAccount(const FKDocumentDatabase& database) {
    // Needs at least one account, as the result of max_element is dereferenced unchecked; on a tie
    // the first account wins.
    const auto& accounts = database.accountRegister()->accounts();
    return *std::max_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->transactions().size() < b->transactions().size();
    });
}
