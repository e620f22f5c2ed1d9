// Reading a generated 32,000-entry statement file of 4.9 MB (payee names as banks write them, some with
// an entity, a memo on every entry and a check number on every check) into its statement values, against
// a fixed limit of 20 ms, and a 64,000-entry one within 2.1 times that (the median of the ratios of
// eleven pairs of runs, the two of a pair back to back), with the peak of live heap bytes at half and at
// full size to show linear growth; and importing a 50,000-entry file into an account, against a limit
// of 1.5 s. A missed limit fails the run.
//
// Last runs, seven each on the shared 15-core machine at a load average of 7-8, alternating with the
// code before entries' texts were kept in one room, tested eight bytes at a time, plain ASCII names and
// memos left uncleaned and a message's "&" found once for all texts before it: 32,000 entries in
// 18.1-32.2 ms (median 19.3; before 26.2-31.7, median 29.0), 64,000 in 1.90-2.06 times that (median
// 2.02; before 1.97-2.05), peak heap 11.2 MB (5.6 MB at 16,000) before and after, the import in
// 0.40-0.76 s (before 0.52-1.21 s). The slow runs are those on a virtual CPU that others contend for:
// pinned to each CPU in turn, the same parse took 16.5-19.5 ms on most and 26-34 ms on a few, which
// change from minute to minute; the ratio, taken within pairs of runs, stays.
#include "BenchTimer.h"
#include "COfxClient.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKOfxImporter.h"
#include "FKStatement.h"
#include "FKStatementHandler.h"
#include "ReadOnlyMemoryStream.h"
#include "ScratchFolder.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fmt/format.h>
#include <malloc.h>
#include <new>
#include <vector>

namespace {
// Heap bytes are counted only while `counting` is set, so that the timed runs pay nothing for it.
bool counting = false;
std::atomic<ptrdiff_t> liveBytes{0};
std::atomic<ptrdiff_t> peakBytes{0};

void countAllocation(void* block) {
    if (!counting) return;
    ptrdiff_t live = liveBytes += malloc_usable_size(block);
    ptrdiff_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}
} // namespace

void* operator new(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    countAllocation(block);
    return block;
}
void operator delete(void* block) noexcept {
    if (block && counting) liveBytes -= malloc_usable_size(block);
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    operator delete(block);
}
// The parse takes its long blocks aligned to huge pages; they count too.
void* operator new(size_t size, std::align_val_t alignment) {
    auto align = static_cast<size_t>(alignment);
    void* block = std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align);
    if (!block) throw std::bad_alloc();
    countAllocation(block);
    return block;
}
void operator delete(void* block, std::align_val_t) noexcept {
    operator delete(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    operator delete(block);
}

namespace {
constexpr const char* kHeader = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                                "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                                "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// Payees as banks name them, some with an entity.
constexpr const char* kPayees[] = {"GROCERY",   "CITY POWER &amp; LIGHT",
                                   "SHELL OIL", "PAYROLL",
                                   "PHARMACY",  "AT&amp;T",
                                   "CAFE LUNA", "HOME DEPOT",
                                   "INSURANCE", "THEATRE"};

// A bank statement file of `entries` entries of the usual kinds, one tag a line as banks write them:
// 500 payee names, a memo on each entry and a check number on each check.
std::string statementFile(int entries) {
    std::string file = kHeader;
    file += "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
            "<DTSERVER>20090307120000\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n"
            "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
            "</STATUS>\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>121000248\r\n"
            "<ACCTID>12345\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
            "<DTSTART>20080101\r\n<DTEND>20090307\r\n";
    const char* types[] = {"DEBIT", "CREDIT", "ATM", "CHECK", "POS"};
    const char* memos[] = {"POS", "DEBIT", "ATM", "CHECK", "CARD"};
    for (int i = 0; i < entries; ++i) {
        const char* type = types[i % 5];
        file += fmt::format("<STMTTRN>\r\n<TRNTYPE>{}\r\n<DTPOSTED>2008{:02}{:02}120000[-5:EST]\r\n"
                            "<TRNAMT>{}{}.{:02}\r\n<FITID>2008{:08}\r\n",
                            type, i % 12 + 1, i % 28 + 1, i % 5 == 1 ? "" : "-", i % 900 + 1, i % 100, i);
        if (i % 5 == 3) file += fmt::format("<CHECKNUM>{}\r\n", 1000 + i);
        file += fmt::format("<NAME>{} #{}\r\n<MEMO>{} {}\r\n</STMTTRN>\r\n", kPayees[i % 10], i % 500 / 10,
                            memos[i % 5], i);
    }
    file += "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20090307\r\n</LEDGERBAL>\r\n"
            "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return file;
}

// Reads the file into a statement; the number of entries read.
size_t parse(const std::string& file) {
    auto statement = std::make_shared<FKStatement>();
    FKStatementHandler handler(statement, "12345");
    ReadOnlyMemoryStream stream(file.data(), file.size());
    COfxClient client;
    if (!client.GetStatement(stream, handler)) std::abort();
    return statement->transactions().size();
}

// The peak of live heap bytes while the file is read, above what was live before.
double parsePeakMegabytes(const std::string& file) {
    liveBytes = peakBytes = 0;
    counting = true;
    parse(file);
    counting = false;
    return static_cast<double>(peakBytes) / 1e6;
}

struct PairedRuns {
    double fullMs;     // the best time of the statement
    double twiceMs;    // the best time of the one twice as long
    double twiceRatio; // the median of the ratios of the two in each pair of runs
};

// Runs the two parses alternately, in pairs that see the same load; the median of the pairs' ratios
// passes over a burst of load that slowed one run, which a ratio of the best times does not.
PairedRuns pairedRuns(int pairs, const std::string& full, const std::string& twice) {
    PairedRuns runs{1e300, 1e300, 0};
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double fullMs = bestMilliseconds(1, [&] { parse(full); });
        double twiceMs = bestMilliseconds(1, [&] { parse(twice); });
        runs.fullMs = std::min(runs.fullMs, fullMs);
        runs.twiceMs = std::min(runs.twiceMs, twiceMs);
        ratios.push_back(twiceMs / fullMs);
    }
    runs.twiceRatio = median(ratios);
    return runs;
}

// Prints the figure; false when it misses its limit.
bool reportAgainstLimit(const char* what, double ms, double limitMs) {
    std::printf("%-40s %9.1f ms   limit    %9.1f ms   %s\n", what, ms, limitMs,
                ms <= limitMs ? "ok" : "OVER");
    return ms <= limitMs;
}

// Imports as the import panel does, in one change scope; its end (which updates the register's
// balances) is part of the import.
double importMilliseconds(const std::string& path, int run) {
    auto account = FKDAccount::createNewAccount();
    account->setName(fmt::format("Import {}", run));
    account->saveAndUpdateCategory();
    return bestMilliseconds(1, [&] {
        ZuChangeScope changes;
        ZuTransaction transaction;
        if (FKOfxImporter(account).ProcessFile(path) != 0) std::abort();
    });
}
} // namespace

int main() {
    std::string half = statementFile(16000);
    std::string full = statementFile(32000);
    std::string twice = statementFile(64000);
    std::printf("statement file of 32,000 entries: %.1f MB (issue: about 4.9 MB)\n", full.size() / 1e6);
    PairedRuns runs = pairedRuns(11, full, twice);
    bool met = reportAgainstLimit("parse 32,000-entry statement", runs.fullMs, 20);
    bool linear = runs.twiceRatio <= 2.1;
    std::printf("%-40s %9.1f ms   baseline %9.1f ms   median ratio of 11 pairs %.2f (limit 2.1) %s\n",
                "parse 64,000-entry statement", runs.twiceMs, runs.fullMs, runs.twiceRatio,
                linear ? "ok" : "OVER");
    met = linear && met;
    double halfPeak = parsePeakMegabytes(half);
    double fullPeak = parsePeakMegabytes(full);
    std::printf("%-40s %9.1f MB   16,000:  %9.1f MB   ratio %.2f (linear 2.0)\n", "parse peak heap, 32,000",
                fullPeak, halfPeak, fullPeak / halfPeak);

    ScratchFolder folder;
    std::string path = folder.write("statement.ofx", statementFile(50000));
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
    double importMs = std::min(importMilliseconds(path, 1), importMilliseconds(path, 2));
    met = reportAgainstLimit("import 50,000-entry statement file", importMs, 1500) && met;
    return met ? 0 : 1;
}
