/*
 * Holds what the driver's commands share: opening a document and reporting why it cannot be
 * opened, finding an account, and converting days and amounts between text and values. Failures of
 * the file or account go to standard error and come back as false or nullptr, while a bad day
 * option throws UsageError.
 */
#include "DriverSupport.h"

#include "PVDateRange.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

bool requireDatabaseFile(const std::string& path) {
    std::error_code error;
    // Links are not followed, so a dangling one counts as present. A path that cannot be examined
    // passes as well, and the later open has to report it.
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
        return true;
    std::fprintf(stderr, "No database at %s.\n", path.c_str());
    return false;
}

void reportCannotOpen(const std::string& path, const std::optional<FKError>& error, int schemaVersion,
                      bool foreign) {
    if (foreign) {
        std::fprintf(stderr, "%s\n", FKDocumentDatabase::foreignFileMessage(path).c_str());
        return;
    }
    std::string reason =
        error ? error->description : fmt::format("schema version {} cannot be migrated", schemaVersion);
    std::fprintf(stderr, "fkdriver: %s (%s)\n", FKDocumentDatabase::cannotOpenMessage(path).c_str(),
                 reason.c_str());
}

// unique_ptr calls its deleter only for a non-null pointer, so no check is needed here. The file
// is closed before the object goes.
void LeaveDocumentAtExit::operator()(FKDocumentDatabase* document) const {
    document->closeDatabaseForExit();
    delete document;
}

OpenedDocument openDocument(const std::string& path, FKDocumentDatabase::Intent intent,
                            FKDocumentDatabase::Contents contents) {
    if (intent == FKDocumentDatabase::Intent::OpenExisting && !requireDatabaseFile(path)) return nullptr;
    OpenedDocument document(new FKDocumentDatabase(path, intent, contents));
    if (document->canMigrate()) return document;
    // The document is still alive here, since the report takes its error and schema version;
    // returning nullptr then closes it through the deleter.
    reportCannotOpen(path, document->migrationError(), document->schemaVersion(), document->foreign());
    return nullptr;
}

FKDAccount::Pointer requireAccount(const std::string& name) {
    auto account = FKDAccount::findFirstByName(name);
    if (!account) std::fprintf(stderr, "fkdriver: no account named \"%s\"\n", name.c_str());
    return account;
}

Date dayOption(DriverArguments& args, const char* name, bool end) {
    auto text = args.option(name);
    if (!text) throw UsageError(fmt::format("--{} is required", name));
    int year = 0, month = 0, dayOfMonth = 0;
    const char* last = text->data() + text->size();
    // Each step continues only at a "-" and otherwise passes the previous result on. "2009-02"
    // thus reaches the end without an error, but leaves dayOfMonth at 0, which the check below
    // refuses.
    auto y = std::from_chars(text->data(), last, year);
    auto m = y.ptr != last && *y.ptr == '-' ? std::from_chars(y.ptr + 1, last, month) : y;
    auto d = m.ptr != last && *m.ptr == '-' ? std::from_chars(m.ptr + 1, last, dayOfMonth) : m;
    // A real day of the calendar: 2009-02-30 is none.
    bool real = std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month),
                                            std::chrono::day(dayOfMonth))
                    .ok();
    if (d.ptr != last || d.ec != std::errc() || month < 1 || dayOfMonth < 1 || !real)
        throw UsageError(fmt::format("--{} needs YYYY-MM-DD", name));
    return end ? PVDateRange::endOfDayOn(year, month, dayOfMonth)
               : PVDateRange::startOfDayOn(year, month, dayOfMonth);
}

std::string plainAmount(const FKDecimal& amount) {
    // For -12.345 this gives -1235 cents and the text "-12.35". The sign is written separately
    // because -5 cents divided by 100 is 0, which would lose the minus of "-0.05". Subtracting
    // from 0ULL negates even the smallest long long without overflow.
    auto cents = boost::multiprecision::round(amount * 100).convert_to<long long>();
    unsigned long long magnitude = cents < 0 ? 0ULL - cents : cents;
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

void printImportTally(const FKImportTally& tally) {
    for (const auto& [account, count] : tally.imported)
        std::printf("imported\t%s\t%d\n", account.c_str(), count);
    std::printf("already-there\t%d\nnew-categories\t%d\nnew-payees\t%d\n", tally.alreadyThere,
                tally.newCategories, tally.newPayees);
}
