/*
 * Prints income or expense totals for a range of days, one line per group and then the total. The
 * choices are turned into FKReports constants before the document is opened; the report is then
 * set up completely, calculated once and read.
 */
#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKMoneyDecimal.h"
#include "FKReports.h"
#include "PVDateRange.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <map>

namespace {
// The text must match a key exactly, including case: "expense" gives FKReports::kExpense, while
// "Expense" is a usage error.
int choice(DriverArguments& args, const char* name, const std::map<std::string, int>& choices) {
    auto text = args.option(name);
    if (!text) throw UsageError(fmt::format("--{} is required", name));
    auto found = choices.find(*text);
    if (found == choices.end()) throw UsageError(fmt::format("--{}: unknown value '{}'", name, *text));
    return found->second;
}

int reportCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    int kind = choice(args, "kind", {{"expense", FKReports::kExpense}, {"income", FKReports::kIncome}});
    int by = choice(args, "by",
                    {{"payee", FKReports::kByPayee},
                     {"category", FKReports::kByCategory},
                     {"class", FKReports::kByClass}});
    Date from = dayOption(args, "from", false), to = dayOption(args, "to", true);
    args.finish(1);
    auto document = openDocument(path);
    if (!document) return 1;
    FKReports reports;
    reports.setDeferUpdates(true);
    reports.setAmounts(kind);
    reports.setGroupBy(by);
    reports.setStartDate(from);
    reports.setEndDate(to);
    // The account list is read only now because the document has to be open first.
    reports.setAccounts(FKDAccount::accounts());
    reports.calculate();
    // Tested before anything is printed, so a failed calculation leaves standard output empty.
    if (reports.calculationFailed()) {
        std::fprintf(stderr, "fkdriver: the report failed: %s\n", reports.failureReason().c_str());
        return 1;
    }
    for (const auto& item : reports.reportItems())
        std::printf("%s\t%s\n", item->name().c_str(),
                    plainAmount(DecimalNumberFromDouble(item->amount())).c_str());
    // This is the report's own total, not a sum of the printed lines. Like the item amounts it is
    // a double, converted to decimal before formatting.
    std::printf("total\t%s\n", plainAmount(DecimalNumberFromDouble(reports.total())).c_str());
    return 0;
}

const DriverRegistration
    report({"report",
            "DB --kind expense|income --by category|payee|class --from YYYY-MM-DD --to YYYY-MM-DD",
            "the income or expense of all accounts over the days, by payee, category or class",
            {},
            reportCommand});
} // namespace
