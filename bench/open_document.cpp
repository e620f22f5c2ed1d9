// Opening a generated household of 100,000 and of 500,000 transactions: every record read (the
// splits and schedules too, as the register's rows and the upcoming list ask for them) and the
// register built, against a plain prepared-statement read of every column of every row of every table
// of the same file; the growth from 100,000 to 500,000; and the resident memory that the open document
// holds per transaction. With --million it opens a household of 1,000,000 transactions instead of
// the 500,000, against the plain read of that file and against ten opens of 100,000 in a row, and
// tells how long the generator took to make it and the memory it used. The run fails when a figure
// misses its limit.
#include "BenchTimer.h"
#include "FKDAccount.h"
#include "FKDScheduledTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "PlainRead.h"
#include "ScratchFolder.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kSmall = 100000;
constexpr int kLarge = 500000;
constexpr int kAccounts = 10;
// Measured 0.87-1.16 times the plain read, 4.51-5.32 times from 100,000 to 500,000 (6.26 once, while
// a build ran beside it) and 506-507 bytes per transaction, ten runs on the shared machine (590-593
// bytes while integers and flags took a field each; 770 before records lay in one allocation with
// their fields). Since the register's index holds 4-byte places and running balances are kept only
// for accounts shown: 478-481 bytes per transaction, 1.07-1.19 times the plain read, eight runs; since
// records come from an arena and the live array and the waiting parents hold less: 464 bytes, 1.12
// times, 5.24 from 100,000 to 500,000; since the records' chunks are huge pages and an account is put
// in balance order only when asked: 1.02 times, 5.00 from 100,000 to 500,000, 468 bytes. A million
// transactions opened in 1.97-2.11 s, 1.17-1.24 times their plain read and 9.8-10.9 times 100,000,
// three runs (now 1.60 s, 1.10 times, 10.2 times); the generator made them in 4.9-7.2 s with 492-535 MB
// at its peak. Since a large table's rows are stepped on two threads of their own while the records
// are made, and their pages filled on a third: 0.52-0.69 times the plain read, 5.01 from 100,000 to
// 500,000, 452-453 bytes; a million in 1.29 s, 0.72 times its plain read and 10.2 times 100,000 (the
// 100,000 open sped up as much). Each open of the million paired with the plain read before it and the
// ten opens of 100,000 after it, the medians of five pairs' ratios (5 runs): 0.59-0.66 times the plain
// read and 8.57-10.31 times 100,000, single pairs 6.59-11.78; the million's median open 1.08-1.51 s.
// The limits are the figures wanted, so a run fails whenever the open misses them.
constexpr double kPlainReadLimit = 1.3;
constexpr double kGrowthLimit = 5.5;
constexpr double kBytesPerTransactionLimit = 480;
constexpr int kMillion = 1000000;
constexpr double kMillionLimitMs = 3000;
constexpr double kMillionGrowthLimit = 10.5;
constexpr int kMillionPairs = 5;

struct Generated {
    double ms;
    long peakMegabytes;
};

// In a child process, so that the generator's memory is never part of what the open document holds.
Generated generate(const std::string& path, int transactions) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        {
            FKDocumentDatabase document(path);
            FKHouseholdGenerator::generate(transactions, kAccounts, 1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss / 1024};
}

std::unique_ptr<FKDocumentDatabase> openAndReadAll(const std::string& path) {
    auto document = std::make_unique<FKDocumentDatabase>(path, FKDocumentDatabase::Intent::OpenExisting);
    FKDAccount::loadAllTransactionSplits();
    FKDScheduledTransaction::scheduledTransactions();
    return document;
}

// From here on every open runs in pages that the process already holds. An open allocates its larger
// lists apart from the heap, and freeing the documents gives pages back, so each large open mapped
// tens of thousands of pages afresh while the small opens reused the room that earlier ones had left:
// a cost of opening again and again in one process, which only the large open paid. Opening once, as
// the application does, maps every page afresh at either size.
void keepFreedPagesForReuse() {
#ifdef __GLIBC__
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The time of the open alone: the document is let go after the clock stops.
double openMilliseconds(const std::string& path) {
    std::unique_ptr<FKDocumentDatabase> document;
    double ms = bestMilliseconds(1, [&] { document = openAndReadAll(path); });
    return ms;
}

bool reportBytes(double bytes) {
    bool ok = bytes <= kBytesPerTransactionLimit;
    std::printf("%-40s %9.0f B    limit %.0f B %s\n", "resident memory per transaction held", bytes,
                kBytesPerTransactionLimit, ok ? "ok" : "OVER");
    return ok;
}

// A median ratio of pairs and the spread of the pairs; false when the median misses its limit.
bool reportPairs(const char* what, std::vector<double> ratios, double limit) {
    double middle = median(ratios);
    auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-40s median ratio of %zu pairs %.2f, from %.2f to %.2f (limit %.1f) %s\n", what,
                ratios.size(), middle, *least, *most, limit, middle <= limit ? "ok" : "OVER");
    return middle <= limit;
}

// The household of a million against its plain read and against 100,000 opened ten times in a row.
// Each open of the million is paired with the plain read before it and the ten opens after it, which
// see the same load; the medians of the pairs' ratios are held to the limits.
int million() {
    ScratchFolder folder;
    std::string small = folder.file("small.fkdatabase"), huge = folder.file("million.fkdatabase");
    generate(small, kSmall);
    Generated made = generate(huge, kMillion);
    std::printf("%-40s %9.0f ms   peak memory %ld MB\n", "generate 1,000,000", made.ms, made.peakMegabytes);
    keepFreedPagesForReuse();
    std::vector<double> opens, againstPlain, againstSmall;
    size_t touched = 0;
    for (int pair = 0; pair < kMillionPairs; ++pair) {
        double plain = bestMilliseconds(1, [&] { touched += plainRead(huge); });
        double open = openMilliseconds(huge);
        double inARow = 0;
        for (int i = 0; i < 10; ++i)
            inARow += openMilliseconds(small) / 10;
        opens.push_back(open);
        againstPlain.push_back(open / plain);
        againstSmall.push_back(open / inARow);
    }
    double open = median(opens);
    std::printf("%-40s %9.1f ms   limit %9.1f ms %s\n", "open 1,000,000 (median)", open, kMillionLimitMs,
                open <= kMillionLimitMs ? "ok" : "OVER");
    bool ok = open <= kMillionLimitMs;
    ok = reportPairs("  against a plain read", againstPlain, kPlainReadLimit) && ok;
    ok = reportPairs("  against 100,000 in a row", againstSmall, kMillionGrowthLimit) && ok;
    std::printf("(%zu values touched)\n", touched);
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--million") == 0) return million();
    ScratchFolder folder;
    std::string small = folder.file("small.fkdatabase"), large = folder.file("large.fkdatabase");
    generate(small, kSmall);
    generate(large, kLarge);

    long before = residentBytes();
    auto held = openAndReadAll(small);
    double bytes = double(residentBytes() - before) / kSmall;
    held.reset();
    keepFreedPagesForReuse();

    size_t touched = 0;
    double open = 1e300, plain = 1e300, openLarge = 1e300, openInARow = 1e300;
    // The large file against five opens of the small one in a row, which take as long a stretch of the
    // machine's time: on a shared machine the best of short runs finds quiet moments that a long run
    // seldom does. Runs of the two sizes alternate.
    for (int run = 0; run < 4; ++run) {
        plain = std::min(plain, bestMilliseconds(1, [&] { touched += plainRead(small); }));
        double stretch = 0;
        for (int i = 0; i < 5; ++i) {
            double ms = openMilliseconds(small);
            open = std::min(open, ms);
            stretch += ms / 5;
        }
        openInARow = std::min(openInARow, stretch);
        openLarge = std::min(openLarge, openMilliseconds(large));
    }

    report("open 100,000 against a plain read", open, plain, kPlainReadLimit);
    report("open 500,000 against 100,000 in a row", openLarge, openInARow, kGrowthLimit);
    bool ok = reportBytes(bytes);
    ok = open <= plain * kPlainReadLimit && ok;
    ok = openLarge <= openInARow * kGrowthLimit && ok;
    std::printf("(%zu values touched)\n", touched);
    return ok ? 0 : 1;
}
