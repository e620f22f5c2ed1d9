/*
 * Lets a test of the money rules go straight to the rule it checks: the helpers for currencies,
 * accounts and transactions hand back records that are already saved. An account is saved together
 * with its category, and a transaction is made through its account. A subclass that overrides
 * SetUp has to call this one first, as the type helpers look up what it loads.
 */
#pragma once

#include "Clock.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDMigrationHandler.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

// A migrated database with the built-in transaction types, a fixed "now", and makers of the records
// that the money rules work on.
class MoneyModelTest : public ::testing::Test {
protected:
    // Both the fixed clock and the default transaction date use this, so a transaction made
    // without a date falls exactly on now.
    static constexpr double kNow = 700000000.0;

    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        FKDTransactionType::loadDefaults();
    }

    static std::shared_ptr<FKDCurrency> currency(const std::string& symbol, int number, double rate) {
        auto currency =
            FKDCurrency::create({{"symbol", symbol}, {"currencyId", number}, {"conversion", rate}});
        currency->save();
        return currency;
    }

    // A saved account with its account category.
    static FKDAccount::Pointer account(const std::string& name,
                                       const std::shared_ptr<FKDCurrency>& currency = nullptr) {
        auto account = FKDAccount::create({{"name", name}, {"typeIndex", 1}});
        account->setCurrency(currency);
        account->saveAndUpdateCategory();
        return account;
    }

    static FKDTransaction::Pointer transaction(const FKDAccount::Pointer& account,
                                               const std::shared_ptr<FKDTransactionType>& type, double amount,
                                               double date = kNow) {
        auto transaction = account->createTransaction();
        transaction->setType(type);
        transaction->setAmount(amount);
        transaction->setDate(Date(date));
        transaction->save();
        return transaction;
    }

    static std::shared_ptr<FKDCategory> category(const std::string& name) {
        return FKDCategory::findOrCreateByName(name);
    }

    static FKDTransactionType::Pointer check() { return FKDTransactionType::findFirstByName("Check"); }
    static FKDTransactionType::Pointer withdrawal() { return FKDTransactionType::withdrawal(); }
    static FKDTransactionType::Pointer deposit() { return FKDTransactionType::deposit(); }

    // Built before SetUp runs, so the database is there when the migration starts.
    ScratchDatabase _scratch;
    FixedClock _clock{Date(kNow)};
};
