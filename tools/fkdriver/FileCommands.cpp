#include "AtomicFile.h"
#include "CImporter.h"
#include "DriverAccountChooser.h"
#include "DriverCommand.h"
#include "DriverImportDocument.h"
#include "DriverSupport.h"
#include "FKDocumentDatabase.h"
#include "FKExporter.h"
#include "FKImportController.h"
#include "PVDateRange.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {
const char* const kFormatOptions = "[--date-format 0-5] [--number-format 0|1]";
// In KiB: a file of 100,000 transactions makes some 8 MB of pages, and one of 200,000 twice that.
const char* const kImportCache = "PRAGMA cache_size = -32768";

// "dateFormat" and "numberFormat" from the command line hold for this run only: they never reach the
// stored defaults, which other runs and the application share.
class FormatDefaults {
public:
    explicit FormatDefaults(DriverArguments& args) {
        set("dateFormat", args.integerOption("date-format"), 5);
        set("numberFormat", args.integerOption("number-format"), 1);
    }

    FKFileFormats formats() const { return FKFileFormats::fromUserDefaults(_defaults); }

private:
    void set(const std::string& key, std::optional<long long> value, long long max) {
        if (!value) return;
        if (*value < 0 || *value > max) throw UsageError(key + " must be 0 to " + std::to_string(max));
        _defaults.setArgumentObject(Value(static_cast<int64_t>(*value)), key);
    }

    UserDefaults& _defaults = UserDefaults::standardUserDefaults();
};

int reportResult(int result, const std::optional<std::string>& failure) {
    std::printf("result\t%d\n", result);
    if (failure) std::fprintf(stderr, "fkdriver: %s\n", failure->c_str());
    return result == 0 ? 0 : 1;
}

// What a successful import left out or changed: "skipped", the count and the first record's line; then
// one "problem" line per record, with its line and text.
void printSkipped(const FKImportResult& result) {
    if (result.code != 0) return;
    if (const FKProblem* first = result.firstSkipped())
        std::printf("skipped\t%d\t%d\n", result.skipped, first->line);
    for (const FKProblem& problem : result.problems)
        std::printf("problem\t%d\t%s\n", problem.line, problem.text.c_str());
}

int importCommand(DriverArguments& args, bool qif) {
    const std::string& path = args.positional(0, "DB");
    const std::string& file = args.positional(1, "FILE");
    std::optional<std::string> account =
        qif ? args.optionalPositional(2) : std::optional(args.positional(2, "ACCOUNT"));
    FormatDefaults defaults(args);
    args.finish(3);
    // Nothing shows the balances that the register would add up once the import is in.
    auto database =
        openDocument(path, FKDocumentDatabase::Intent::OpenExisting, FKDocumentDatabase::Contents::ListsOnly);
    if (!database) return 1;
    // The whole file goes in as one transaction: pages held for it, not written out and read back
    // halfway, as SQLite's small default cache would.
    database->database()->execute(kImportCache);
    DriverImportDocument document(*database);
    DriverAccountChooser chooser(account, GetPrettyName(file));
    FKImportController controller(document, chooser);
    FKImportResult result =
        qif ? controller.importQif(file, defaults.formats()) : controller.importCsv(file, defaults.formats());
    printSkipped(result);
    int status = reportResult(result.code, FKImportController::alertMessage(result));
    if (result.code == 0) printImportTally(result.tally);
    return status;
}

std::optional<PVDateRange> rangeOption(DriverArguments& args) {
    bool from = args.option("from").has_value();
    bool to = args.option("to").has_value();
    if (from != to) throw UsageError("--from and --to go together");
    if (!from) return std::nullopt;
    return PVDateRange(dayOption(args, "from", false), dayOption(args, "to", true));
}

int exportCommand(DriverArguments& args, bool csv) {
    const std::string& path = args.positional(0, "DB");
    const std::string& name = args.positional(1, "ACCOUNT");
    const std::string& file = args.positional(2, "FILE");
    std::optional<PVDateRange> range = rangeOption(args);
    FormatDefaults defaults(args);
    args.finish(3);
    // A device, FIFO, socket or folder at FILE is refused before anything is opened or written.
    try {
        AtomicFile::checkReplaceable(file);
    } catch (const std::system_error& refused) {
        return reportResult(refused.code().value(), std::string(refused.what()));
    }
    // The account's rows are read as they are written: no transaction of the file becomes a record.
    auto database =
        openDocument(path, FKDocumentDatabase::Intent::OpenExisting, FKDocumentDatabase::Contents::ListsOnly);
    if (!database) return 1;
    auto account = requireAccount(name);
    if (!account) return 1;
    FKExporter exporter(file, csv, account, range);
    int result = exporter.exportTransactions(defaults.formats());
    if (result == 0 || exporter.failure()) return reportResult(result, exporter.failure());
    return reportResult(result, std::string(std::strerror(result)));
}

std::string exportUsage() {
    return std::string("DB ACCOUNT FILE [--from YYYY-MM-DD --to YYYY-MM-DD] ") + kFormatOptions;
}

const DriverRegistration importQif({"import-qif",
                                    std::string("DB FILE [ACCOUNT] ") + kFormatOptions,
                                    "import a QIF file; ACCOUNT (created when missing) takes a file without "
                                    "account blocks",
                                    {},
                                    [](DriverArguments& args) { return importCommand(args, true); },
                                    true});
const DriverRegistration importCsv({"import-csv",
                                    std::string("DB FILE ACCOUNT ") + kFormatOptions,
                                    "import a CSV file into ACCOUNT (created when missing)",
                                    {},
                                    [](DriverArguments& args) { return importCommand(args, false); },
                                    true});
const DriverRegistration exportQif({"export-qif",
                                    exportUsage(),
                                    "export the account's transactions, or those of the date range, as QIF",
                                    {},
                                    [](DriverArguments& args) { return exportCommand(args, false); }});
const DriverRegistration exportCsv({"export-csv",
                                    exportUsage(),
                                    "export the account's transactions, or those of the date range, as CSV",
                                    {},
                                    [](DriverArguments& args) { return exportCommand(args, true); }});
} // namespace
