#include "DriverCommand.h"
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
int choice(DriverArguments& args, const char* name, const std::map<std::string, int>& choices) {
    auto text = args.option(name);
    if (!text) throw UsageError(fmt::format("--{} is required", name));
    auto found = choices.find(*text);
    if (found == choices.end()) throw UsageError(fmt::format("--{}: unknown value '{}'", name, *text));
    return found->second;
}

// The first (or last) instant of a local day given as YYYY-MM-DD.
Date day(DriverArguments& args, const char* name, bool end) {
    auto text = args.option(name);
    if (!text) throw UsageError(fmt::format("--{} is required", name));
    int year = 0, month = 0, dayOfMonth = 0;
    const char* last = text->data() + text->size();
    auto y = std::from_chars(text->data(), last, year);
    auto m = y.ptr != last && *y.ptr == '-' ? std::from_chars(y.ptr + 1, last, month) : y;
    auto d = m.ptr != last && *m.ptr == '-' ? std::from_chars(m.ptr + 1, last, dayOfMonth) : m;
    if (d.ptr != last || d.ec != std::errc() || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
        throw UsageError(fmt::format("--{} needs YYYY-MM-DD", name));
    return end ? PVDateRange::endOfDayOn(year, month, dayOfMonth)
               : PVDateRange::startOfDayOn(year, month, dayOfMonth);
}

// Two decimals, "." as decimal point, no grouping, rounded half away from zero.
std::string plainAmount(double amount) {
    auto cents = boost::multiprecision::round(DecimalNumberFromDouble(amount) * 100).convert_to<long long>();
    unsigned long long magnitude = cents < 0 ? 0ULL - cents : cents;
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

int reportCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    int kind = choice(args, "kind", {{"expense", FKReports::kExpense}, {"income", FKReports::kIncome}});
    int by = choice(args, "by",
                    {{"payee", FKReports::kByPayee},
                     {"category", FKReports::kByCategory},
                     {"class", FKReports::kByClass}});
    Date from = day(args, "from", false), to = day(args, "to", true);
    args.finish(1);
    FKDocumentDatabase document(path);
    if (!document.canMigrate()) {
        std::fprintf(stderr, "fkdriver: %s: the database cannot be opened\n", path.c_str());
        return 1;
    }
    FKReports reports;
    reports.setDeferUpdates(true);
    reports.setAmounts(kind);
    reports.setGroupBy(by);
    reports.setStartDate(from);
    reports.setEndDate(to);
    reports.setAccounts(FKDAccount::accounts());
    reports.calculate();
    if (reports.calculationFailed()) {
        std::fprintf(stderr, "fkdriver: the report failed: %s\n", reports.failureReason().c_str());
        return 1;
    }
    for (const auto& item : reports.reportItems())
        std::printf("%s\t%s\n", item->name().c_str(), plainAmount(item->amount()).c_str());
    std::printf("total\t%s\n", plainAmount(reports.total()).c_str());
    return 0;
}

const DriverRegistration
    report({"report",
            "DB --kind expense|income --by category|payee|class --from YYYY-MM-DD --to YYYY-MM-DD",
            "the income or expense of all accounts over the days, by payee, category or class",
            {},
            reportCommand});
} // namespace
