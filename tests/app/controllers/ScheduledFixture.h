/*
 * Tests derived from this fixture get a fresh database and a fixed clock, write a schedule with
 * one call, and count the transactions an account holds to see what was entered.
 */
#pragma once

#include "Clock.h"
#include "FKDAccount.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "LocalDates.h"
#include "PVDateRange.h"
#include "ScratchFolder.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

// A new database (Checking, Savings and the default types) in Berlin, with "now" at 2025-05-20 12:00
// there, and the makers of schedules paying "Rent".
class ScheduledFixture : public ::testing::Test {
protected:
    using S = FKDScheduledTransaction;

    static FKDAccount::Pointer account(const std::string& name) { return FKDAccount::findFirstByName(name); }

    static S::Pointer schedule(Date next, const std::string& payee = "Rent", int frequency = S::kMonthly,
                               const std::string& accountName = "Checking") {
        auto scheduled = S::createForAccount(account(accountName));
        auto model = scheduled->transaction();
        model->setType(FKDTransactionType::withdrawal());
        model->setAmount(700.0);
        model->setPayeeName(payee);
        model->save();
        scheduled->setDate(next);
        scheduled->setNextDate(next);
        scheduled->setFrequency(frequency);
        scheduled->save();
        return scheduled;
    }
    static size_t entered(const std::string& accountName = "Checking") {
        // The range runs from -1e12 to 1e12 so that a transaction counts whatever its date, past
        // or future.
        return account(accountName)->transactionsInDateRange(PVDateRange(Date(-1e12), Date(1e12))).size();
    }

    // Members are built in this order and destroyed in reverse: the zone must be in force before
    // day() works out noon, and the folder must exist before the database opens in it and must
    // outlive it.
    TimeZoneScope _zone{"Europe/Berlin"};
    FixedClock _now{day(2025, 5, 20, 12)};
    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
};
