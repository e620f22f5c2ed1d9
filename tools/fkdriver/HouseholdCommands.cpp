/*
 * Fills a document with generated data and prints balances or register rows as tab-separated text.
 * Three commands are registered here, and each checks its arguments before it opens the document,
 * then ends with 1 if the document does not open. generate may create the file, balances goes
 * through the register of the whole document, and register builds an FKAccountRegister for a
 * single account.
 */
#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKAccountRegister.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKRegister.h"
#include "LocalCalendar.h"

#include <fmt/format.h>

#include <cstdio>

namespace {
// Reads a required option whose limit is itself allowed: with a limit of 1000, 1 and 1000 pass
// while 0 and 1001 are refused. The check is made on the wide value before the cast, so a limit
// must fit in an int for the narrowing to be exact.
int positiveOption(DriverArguments& args, const char* name, long long limit) {
    auto value = args.integerOption(name);
    if (!value) throw UsageError(fmt::format("--{} is required", name));
    if (*value < 1 || *value > limit) throw UsageError(fmt::format("--{} must be 1 to {}", name, limit));
    return static_cast<int>(*value);
}

// A missing date gives empty text, which keeps the column in place. Parts are padded with zeros,
// as in "2024-03-09 07:05:00".
std::string localDate(const std::optional<Date>& date) {
    if (!date) return std::string();
    auto c = LocalCalendar::components(*date);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute,
                       c.second);
}

int generateCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    int transactions = positiveOption(args, "transactions", 10'000'000);
    int accounts = positiveOption(args, "accounts", 1000);
    // Without --seed the value is 1, so repeated runs with the same counts pass the same arguments
    // to the generator.
    auto seed = args.integerOption("seed").value_or(1);
    // Compared before the cast to 32 bits; 4294967296 would otherwise wrap round to seed 0.
    if (seed < 0 || seed > UINT32_MAX) throw UsageError("--seed must be 0 to 4294967295");
    args.finish(1);
    auto document = openDocument(path, FKDocumentDatabase::Intent::CreateIfMissing);
    if (!document) return 1;
    FKHouseholdGenerator::generate(transactions, accounts, static_cast<uint32_t>(seed));
    return 0;
}

int balancesCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    args.finish(1);
    auto document = openDocument(path);
    if (!document) return 1;
    const FKRegister& reg = *document->accountRegister();
    for (const auto& account : reg.accounts())
        std::printf("%s\t%s\t%s\t%s\n", fmt::to_string(account->identifier()).c_str(),
                    account->name().c_str(), plainAmount(reg.balanceForAccount(*account)->amount()).c_str(),
                    plainAmount(reg.clearedBalanceForAccount(*account)->amount()).c_str());
    // The name column is left empty, so the two master amounts line up with the balance and
    // cleared balance of the account lines.
    std::printf("master\t\t%s\t%s\n", plainAmount(reg.masterBalanceAsMoney().amount()).c_str(),
                plainAmount(reg.masterClearedBalanceAsMoney().amount()).c_str());
    return 0;
}

// Prints eight columns and leaves a value that does not apply empty instead of dropping its
// column. The number column is filled for check types only, and the last one stays empty when
// there is no running balance.
void printRow(const FKDTransaction& row, const std::optional<FKMoney>& running) {
    auto& transaction = const_cast<FKDTransaction&>(row);
    auto type = transaction.type();
    std::string number = transaction.isCheckType() ? transaction.specific() : std::string();
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%d\t%s\n", localDate(transaction.date()).c_str(),
                type ? type->name().c_str() : "", number.c_str(), transaction.payeeName().c_str(),
                transaction.categoryFullNameForDisplay().c_str(),
                plainAmount(transaction.realAmountAsMoney().amount()).c_str(), transaction.status(),
                running ? plainAmount(running->amount()).c_str() : "");
}

// The account's register alone: the other accounts' transactions are never read.
int registerCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    const std::string& name = args.positional(1, "ACCOUNT");
    args.finish(2);
    auto document =
        openDocument(path, FKDocumentDatabase::Intent::OpenExisting, FKDocumentDatabase::Contents::ListsOnly);
    if (!document) return 1;
    auto account = requireAccount(name);
    if (!account) return 1;
    FKAccountRegister reg(*account);
    // The splits and partners the category column shows, read for this account alone in a few queries.
    FKDTransaction::readTransferPartners(*account);
    // The same index picks the row and its running balance, so the order of rows() must not change
    // during the loop.
    for (size_t row = 0; row < reg.rows().size(); ++row)
        printRow(*reg.rows()[row], reg.runningBalanceAt(row));
    return 0;
}

// The closing true is writesDatabase: main then takes the database lock before generateCommand
// runs.
const DriverRegistration generate({"generate",
                                   "DB --transactions N --accounts M [--seed S]",
                                   "add a reproducible synthetic household of M accounts and N transactions",
                                   {},
                                   generateCommand,
                                   true});
const DriverRegistration
    balances({"balances",
              "DB",
              "print each account's balance and cleared balance, then the master figures",
              {},
              balancesCommand});
const DriverRegistration
    registerRows({"register",
                  "DB ACCOUNT",
                  "print the account's register rows in balance order with running balances",
                  {},
                  registerCommand});
} // namespace
