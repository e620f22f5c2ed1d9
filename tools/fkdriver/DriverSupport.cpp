#include "DriverSupport.h"

#include "FKDocumentDatabase.h"
#include "PVDateRange.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

std::unique_ptr<FKDocumentDatabase> openDocument(const std::string& path) {
    auto document = std::make_unique<FKDocumentDatabase>(path);
    if (document->canMigrate()) return document;
    std::string reason =
        document->migrationError()
            ? document->migrationError()->description
            : "schema version " + std::to_string(document->schemaVersion()) + " cannot be migrated";
    std::fprintf(stderr, "fkdriver: %s: %s\n", path.c_str(), reason.c_str());
    return nullptr;
}

Date dayOption(DriverArguments& args, const char* name, bool end) {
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

std::string plainAmount(const FKDecimal& amount) {
    auto cents = boost::multiprecision::round(amount * 100).convert_to<long long>();
    unsigned long long magnitude = cents < 0 ? 0ULL - cents : cents;
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}
