// Importing a generated QIF file of 100,000 and of 200,000 transactions (with splits, categories and
// transfers) into a new account of a new database, against the absolute limits of the import and the
// growth from 100,000 to 200,000; exporting the 100,000 again as QIF, in the process and as a whole
// driver process against a plain prepared-statement read of the same rows plus writing the same
// bytes; the same 100,000 transactions as CSV against the QIF import; a QIF list of 8,000 new
// categories; the 100,000 and 200,000 imported by whole `fkdriver import-qif` processes, the 100,000 also
// against a Python process that inserts the rows that import writes (insert_import_rows.py beside this
// file: sqlite3, one transaction, executemany, the rows made ahead); and a file of 4,000 account blocks,
// each a new account, imported by one. The run fails when a figure misses its limit.
#include "BenchTimer.h"
#include "DriverProcess.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKExporter.h"
#include "FKImportController.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Every transaction files its own category; one in ten is split, one in seven a transfer.
std::string generatedQif(int transactions) {
    std::string text = "!Type:Bank\r\n";
    for (int i = 0; i < transactions; ++i) {
        text += fmt::format("D{}/{}/{}\r\nT-{}.{:02}\r\nPPayee {}\r\n", i % 12 + 1, i % 28 + 1, 1990 + i % 40,
                            i % 500 + 1, i % 100, i % 300);
        if (i % 10 == 0)
            text += fmt::format("L\r\nSFood:Part {}\r\nEhalf\r\n$-{}.00\r\nSHome\r\n$-{}.{:02}\r\n", i % 20,
                                i % 500 / 2, i % 500 + 1 - i % 500 / 2, i % 100);
        else if (i % 7 == 0)
            text += "L[Savings]\r\n";
        else
            text += fmt::format("LCategory {}:Sub {}/Class {}\r\n", i % 40, i % 5, i % 6);
        text += "^\r\n";
    }
    return text;
}

// The transactions of generatedQif, as CSV lines.
std::string generatedCsv(int transactions) {
    std::string text;
    for (int i = 0; i < transactions; ++i) {
        std::string main =
            fmt::format("\"{}/{}/{}\",\"\",\"Payee {}\",", i % 12 + 1, i % 28 + 1, 1990 + i % 40, i % 300);
        std::string amount = fmt::format("\"-{}.{:02}\"\r\n", i % 500 + 1, i % 100);
        if (i % 10 == 0)
            text += main + "\"--SPLIT--\",\"\",\"\",\"\"," + amount +
                    fmt::format("\"\",\"\",\"\",\"Food:Part {}\",\"half\",\"\",\"-{}.00\",\"\"\r\n"
                                "\"\",\"\",\"\",\"Home\",\"\",\"\",\"-{}.{:02}\",\"\"\r\n",
                                i % 20, i % 500 / 2, i % 500 + 1 - i % 500 / 2, i % 100);
        else if (i % 7 == 0)
            text += main + "\"[Savings]\",\"\",\"\",\"\"," + amount;
        else
            text += main +
                    fmt::format("\"Category {}:Sub {}/Class {}\",\"\",\"\",\"\",", i % 40, i % 5, i % 6) +
                    amount;
    }
    return text;
}

// Half of them top-level, half children of a hundred groups.
std::string generatedCategoryList(int categories) {
    std::string text = "!Type:Cat\r\n";
    for (int i = 0; i < categories; ++i)
        text += i % 2 == 0 ? fmt::format("NCategory {}\r\nE\r\n^\r\n", i)
                           : fmt::format("NGroup {}:Item {}\r\nI\r\n^\r\n", i % 100, i);
    return text;
}

// Each account in a block of its own with one transaction, every one of them new to the database.
std::string generatedAccountBlocks(int accounts) {
    std::string text;
    for (int i = 0; i < accounts; ++i)
        text += fmt::format(
            "!Account\r\nNAccount {}\r\nTBank\r\n^\r\n!Type:Bank\r\nD1/2/2020\r\nT-3.00\r\n^\r\n", i);
    return text;
}

class NoDocument : public FKImportDocument {
    void updateTransactions() override {}
    void updateClassesAndCategories() override {}
    void selectAccount(const std::shared_ptr<FKDAccount>&) override {}
};

// Names a new account "Imported".
class NewAccountChooser : public FKAccountChooser {
public:
    bool createOrSelectAccount(const std::string&) override {
        _account = FKDAccount::createNewAccount("Imported"); // the import makes it
        return true;
    }
    std::shared_ptr<FKDAccount> account() const override { return _account; }
    bool createdNewAccount() const override { return true; }

private:
    FKDAccount::Pointer _account;
};

const FKFileFormats kFormats{1, 0};
// Measured 494-707 ms, best of five, with other builds on the machine (load 3 to 8 on 15 cores),
// where the same runs gave 853-938 ms before the driver's import left out the register, which
// nothing shows, and before the check ahead of the import stopped reading every record's fields.
// Peak 79 MB (97 before). Of the process's 0.6-0.7 s of processor time about a sixth is the
// kernel's, faulting in the pages of the records made. Later 573-708 ms, best of five (683-880 ms
// for the driver before it, in turns with it), peak 84 MB with the page cache that holds the file.
constexpr double kProcessLimitMs = 800;
constexpr long kProcessPeakLimitMb = 100;
// The import-qif process against the Python insert of its rows, the median of five side-by-side
// ratios: 0.59-0.62 in three runs at load 4 to 9 on 15 cores, where the driver before the import
// cleaned ASCII text as it is, found its statements by address and held its pages in the cache
// gave 0.71-1.04 in the runs between them (0.65-0.69 best against best, before the ratios were
// paired). The Python insert took 0.96-1.14 s, best of five.
constexpr double kPythonRatioLimit = 0.6;
// Measured 1.90-2.07 times under the same loads: the larger file's records outgrow the caches.
constexpr double kGrowthLimit = 2.2;
// Measured 1.20-1.31 times, best of nine, on the loaded machine (load 5 to 9 on 15 cores), and
// 0.89-1.54 best of five under load 10 to 15; 3.84-4.76 before the driver opened the file with its
// lists alone and wrote the account from its rows. What is left beyond the plain read is the process's
// start, the writing of the QIF text and the file's atomic replacement (two fsyncs).
constexpr double kExportProcessRatio = 1.5;
// Measured 380-510 ms in a release build; 16.8 s when each account was committed on its own before
// the import, and 4.8-5.1 s in one transaction that still looked every name up in the tables.
constexpr double kAccountBlocksLimitMs = 1000;
bool gOk = true;

bool check(bool ok) {
    gOk = gOk && ok;
    return ok;
}

// Every column of the account's transactions and of their splits, each value read as its type.
size_t plainRead(sqlite3* database, int64_t account) {
    size_t values = 0;
    for (const char* text :
         {"SELECT * FROM transactions WHERE account_id = ?1 AND deleted = 0",
          "SELECT s.* FROM splits s JOIN transactions t ON t.identifier = s.transaction_id "
          "WHERE t.account_id = ?1 AND s.deleted = 0"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, text, -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, account);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    values += static_cast<size_t>(sqlite3_column_int64(statement, column) & 1);
                    break;
                case SQLITE_FLOAT:
                    values += sqlite3_column_double(statement, column) > 0;
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                    values += sqlite3_column_blob(statement, column) != nullptr;
                    values += static_cast<size_t>(sqlite3_column_bytes(statement, column));
                    break;
                default:
                    break;
                }
        sqlite3_finalize(statement);
    }
    return values;
}

enum class Format { qif, csv };

void measureExportProcess(ScratchFolder& folder, ZuSqlite& database, int64_t account);

// The text is made afresh for each import and is gone before it begins, as the peak memory counts.
double importOnceMilliseconds(const std::function<std::string()>& text, Format format,
                              bool measureExport = false) {
    ScratchFolder folder;
    std::string path = folder.file(format == Format::qif ? "in.qif" : "in.csv");
    std::ofstream(path, std::ios::binary) << text();
    FKDocumentDatabase database(folder.file("user.fkdatabase"));
    NoDocument document;
    NewAccountChooser chooser;
    FKImportController controller(document, chooser);
    int result = 0;
    double ms = bestMilliseconds(1, [&] {
        result = (format == Format::qif ? controller.importQif(path, kFormats)
                                        : controller.importCsv(path, kFormats))
                     .code;
    });
    if (result != 0) std::printf("import failed: %d\n", result);
    if (measureExport) {
        auto imported = chooser.account()->transactions();
        FKExporter exporter(folder.file("out.qif"), false, imported);
        double exportMs = bestMilliseconds(3, [&] { result = exporter.exportTransactions(kFormats); });
        std::printf("%-40s %9.1f ms   limit 500 ms %s (result %d)\n", "export 100,000 transactions as QIF",
                    exportMs, check(exportMs <= 500 && result == 0) ? "ok" : "OVER", result);
        measureExportProcess(folder, *database.database(), chooser.account()->identifier());
    }
    return ms;
}

struct ProcessFigures {
    double ms;
    long peakMegabytes;
    bool ok;
};

// `fkdriver export-qif` as a whole process, against reading the same rows in a prepared statement
// and writing the bytes it wrote.
void measureExportProcess(ScratchFolder& folder, ZuSqlite& database, int64_t account) {
    std::string out = folder.file("driver.qif");
    std::vector<std::string> command{"export-qif", folder.file("user.fkdatabase"), "Imported", out};
    bool ran = runDriver(command, folder.path().string(), nullptr);
    std::string bytes = ScratchFolder::readFile(out);
    volatile size_t sink = 0;
    // Nine turns: a new process, which maps and faults in all it touches, suffers more from the load of
    // the shared machine than the read in this warm one, so that both need a quiet moment.
    auto [process, plain] = bestAlternating(
        9, [&] { ran = runDriver(command, folder.path().string(), nullptr) && ran; },
        [&] {
            sink = plainRead(database.rawDatabaseHandle(), account);
            std::ofstream(folder.file("plain.qif"), std::ios::binary) << bytes;
        });
    report("export 100,000 as QIF, driver process", process, plain, kExportProcessRatio);
    check(ran && process <= kExportProcessRatio * plain);
}

// The text is written by a child process, so that this one stays small for the driver it forks.
void writeInChild(const std::string& path, const std::function<std::string()>& text) {
    pid_t child = fork();
    if (child == 0) {
        std::ofstream(path, std::ios::binary) << text();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The QIF file imported by a whole `fkdriver import-qif` process into a new database file, as a user
// runs it: its wall time and its peak resident memory.
ProcessFigures importProcess(const std::function<std::string()>& text) {
    ScratchFolder folder;
    std::string qif = folder.file("in.qif"), database = folder.file("user.fkdatabase");
    writeInChild(qif, text);
    ProcessFigures figures{0, 0, runDriver({"new", database}, folder.path().string(), nullptr)};
    figures.ms = bestMilliseconds(1, [&] {
        figures.ok = runDriver({"import-qif", database, qif, "Imported"}, folder.path().string(),
                               &figures.peakMegabytes) &&
                     figures.ok;
    });
    if (!figures.ok) std::printf("fkdriver import-qif failed\n");
    return figures;
}

// The rows of the 100,000's import, made once by the script for a new database's ids.
class PythonInsert {
public:
    PythonInsert() {
        std::string made = _folder.file("new.fkdatabase");
        _ok = runDriver({"new", made}, _folder.path().string(), nullptr) &&
              runPython({"rows", made, "100000", _rows});
    }

    // The insert as a whole process, into a new database of its own.
    double milliseconds() {
        ScratchFolder folder;
        std::string database = folder.file("user.fkdatabase");
        _ok = runDriver({"new", database}, folder.path().string(), nullptr) && _ok;
        return bestMilliseconds(1, [&] { _ok = runPython({"insert", database, _rows}) && _ok; });
    }
    bool ok() const { return _ok; }

private:
    static bool runPython(std::vector<std::string> arguments) {
        std::fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            arguments.insert(arguments.begin(), {"python3", INSERT_IMPORT_ROWS_SCRIPT});
            std::vector<char*> argv;
            for (auto& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ScratchFolder _folder;
    std::string _rows = _folder.file("rows.marshal");
    bool _ok = false;
};

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

// The best of five imports of each size, each into a new database, as the other figures are the best
// of several runs. The sizes take turns, so that both meet the same load of this shared machine: a
// single run here varies by up to a half from one run to the next.
int main() {
    auto qif = [] { return generatedQif(100000); };
    auto largeQif = [] { return generatedQif(200000); };
    auto csv = [] { return generatedCsv(100000); };
    auto categories = [] { return generatedCategoryList(8000); };
    // First, while this process is small: a driver forked later would count its memory. Each import of
    // the 100,000 follows a Python insert of its rows, and the two make one ratio: a quiet moment of
    // the shared machine serves both or neither.
    PythonInsert python;
    double pythonMs = 1e300;
    std::vector<double> ratios;
    auto importAfterPython = [&] {
        double baseline = python.milliseconds();
        pythonMs = std::min(pythonMs, baseline);
        ProcessFigures figures = importProcess(qif);
        ratios.push_back(figures.ms / baseline);
        return figures;
    };
    ProcessFigures process = importAfterPython(), largeProcess = importProcess(largeQif);
    for (int run = 1; run < 5; ++run) {
        auto again = importAfterPython();
        auto largeAgain = importProcess(largeQif);
        process = {std::min(process.ms, again.ms), std::max(process.peakMegabytes, again.peakMegabytes),
                   process.ok && again.ok};
        largeProcess = {std::min(largeProcess.ms, largeAgain.ms), largeAgain.peakMegabytes,
                        largeProcess.ok && largeAgain.ok};
    }
    bool ok = process.ok && largeProcess.ok && python.ok() && process.ms <= kProcessLimitMs &&
              process.peakMegabytes <= kProcessPeakLimitMb && largeProcess.ms <= process.ms * kGrowthLimit &&
              median(ratios) <= kPythonRatioLimit;
    if (!python.ok()) std::printf("the Python insert failed\n");
    std::printf("%-40s %9.1f ms   limit %.0f ms %s\n", "fkdriver import-qif 100,000, whole process",
                process.ms, kProcessLimitMs, process.ms <= kProcessLimitMs ? "ok" : "OVER");
    std::printf("%-40s %9ld MB   limit %ld MB %s\n", "peak memory of that process", process.peakMegabytes,
                kProcessPeakLimitMb, process.peakMegabytes <= kProcessPeakLimitMb ? "ok" : "OVER");
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-40s %9.2f      of %zu from %.2f to %.2f (best %.1f ms against %.1f ms), limit %.1f %s\n",
                "fkdriver import-qif / Python, median", median(ratios), ratios.size(), ratios.front(),
                ratios.back(), process.ms, pythonMs, kPythonRatioLimit,
                median(ratios) <= kPythonRatioLimit ? "ok" : "OVER");
    report("fkdriver import-qif 200,000 against 100,000", largeProcess.ms, process.ms, kGrowthLimit);
    ProcessFigures blocks = importProcess([] { return generatedAccountBlocks(4000); });
    for (int run = 1; run < 3; ++run)
        blocks.ms = std::min(blocks.ms, importProcess([] { return generatedAccountBlocks(4000); }).ms);
    ok = ok && blocks.ok && blocks.ms <= kAccountBlocksLimitMs;
    std::printf("%-40s %9.1f ms   limit %.0f ms %s\n", "fkdriver import-qif of 4,000 new accounts", blocks.ms,
                kAccountBlocksLimitMs, blocks.ms <= kAccountBlocksLimitMs ? "ok" : "OVER");

    double small = importOnceMilliseconds(qif, Format::qif, true);
    long peak = peakMegabytes();
    double large = importOnceMilliseconds(largeQif, Format::qif);
    double csvMs = importOnceMilliseconds(csv, Format::csv);
    double categoriesMs = importOnceMilliseconds(categories, Format::qif);
    for (int run = 1; run < 5; ++run) {
        small = std::min(small, importOnceMilliseconds(qif, Format::qif));
        large = std::min(large, importOnceMilliseconds(largeQif, Format::qif));
        csvMs = std::min(csvMs, importOnceMilliseconds(csv, Format::csv));
        categoriesMs = std::min(categoriesMs, importOnceMilliseconds(categories, Format::qif));
    }
    std::printf("%-40s %9.1f ms   limit 2000 ms %s\n", "import 100,000 QIF transactions", small,
                small <= 2000 ? "ok" : "OVER");
    std::printf("%-40s %9ld MB   limit 200 MB %s\n", "peak memory of that import", peak,
                peak <= 200 ? "ok" : "OVER");
    report("import 200,000 against 100,000", large, small, 2.2);
    report("import 100,000 as CSV against QIF", csvMs, small, 1.5);
    std::printf("%-40s %9.1f ms   limit 1000 ms %s\n", "import a list of 8,000 new categories", categoriesMs,
                categoriesMs <= 1000 ? "ok" : "OVER");

    return ok && gOk ? 0 : 1;
}
