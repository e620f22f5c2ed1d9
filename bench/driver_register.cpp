// `fkdriver register` on one account of a generated household of 100,000 and of 200,000 transactions
// in 10 accounts, as whole processes, against `fkdriver balances` on the same file; and its growth
// from 100,000 to 200,000. With --million, the same at 1,000,000 transactions instead of the 200,000,
// its growth measured against ten registers of 100,000 in a row. The run fails when a figure misses
// its limit.
#include "BenchTimer.h"
#include "DriverProcess.h"
#include "ScratchFolder.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
// Measured 0.43-0.46 times at 100,000 and at 200,000, and 1.84-2.02 times from 100,000 to 200,000,
// best of seven, on the loaded machine (load 5 to 27 on 15 cores); 0.99-1.67 times before the command
// read the account's own transactions alone instead of opening the whole file and its register.
constexpr double kBalancesLimit = 1.2;
constexpr double kGrowthLimit = 2.2;
// At a million: 0.48-0.54 times balances and 8.5-10.4 times its 100,000 figure, four runs (9.2 and
// 9.9 the last two). Later, as balances sped up, 1.00-1.09 times balances at either size, where the
// account's rows were picked out of all the table's stepped on threads; since SQLite's own scan picks
// them: 0.52-0.83 times at 100,000 (78-117 ms), 0.61-0.96 at a million (741-1093 ms), six runs on the
// noisy machine, and 7.25-10.00 times ten registers of 100,000 in a row, three runs; since the rows are
// printed with their running balances in turn instead of looking each up: 0.56-0.72 and 0.63-0.82
// times, 6.87-7.58 times ten in a row, three runs.
constexpr int kMillion = 1000000;
constexpr double kMillionGrowthLimit = 10.5;
// The first checking account holds a tenth of the rows.
constexpr const char* kAccount = "Checking 1";

struct Figures {
    std::string path;
    double registerMs, balancesMs;
    bool ran;
};

Figures measure(const ScratchFolder& folder, int transactions, int runs) {
    std::string home = folder.path().string();
    std::string path = folder.file(std::to_string(transactions) + ".fkdatabase");
    bool ran = runDriver(
        {"generate", path, "--transactions", std::to_string(transactions), "--accounts", "10"}, home);
    auto [registerMs, balancesMs] = bestAlternating(
        runs,
        [&] {
            ran = runDriver({"register", path, kAccount}, home) && ran;
        },
        [&] {
            ran = runDriver({"balances", path}, home) && ran;
        });
    return {path, registerMs, balancesMs, ran};
}

// The million's register against ten registers of 100,000 in a row, in turns: they take as long a
// stretch of the machine's time, where the best of short runs finds quiet moments that a long run
// seldom does. The figure is that of one register of 100,000.
std::pair<double, double> millionAgainstTenInARow(const ScratchFolder& folder, Figures& small,
                                                  Figures& huge) {
    std::string home = folder.path().string();
    auto [hugeMs, tenMs] = bestAlternating(
        3,
        [&] {
            huge.ran = runDriver({"register", huge.path, kAccount}, home) && huge.ran;
        },
        [&] {
            for (int i = 0; i < 10; ++i)
                small.ran = runDriver({"register", small.path, kAccount}, home) && small.ran;
        });
    return {hugeMs, tenMs / 10};
}
} // namespace

int main(int argc, char** argv) {
    bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    ScratchFolder folder;
    Figures small = measure(folder, kSmall, 7),
            large = measure(folder, million ? kMillion : kLarge, million ? 3 : 7);
    const char* largeName = million ? "1,000,000" : "200,000";
    double growthLimit = million ? kMillionGrowthLimit : kGrowthLimit;
    report("fkdriver register against balances, 100,000", small.registerMs, small.balancesMs, kBalancesLimit);
    report(fmt::format("fkdriver register against balances, {}", largeName).c_str(), large.registerMs,
           large.balancesMs, kBalancesLimit);
    auto [grown, baseline] = million ? millionAgainstTenInARow(folder, small, large)
                                     : std::pair(large.registerMs, small.registerMs);
    report(
        fmt::format("fkdriver register {} against 100,000{}", largeName, million ? " in a row" : "").c_str(),
        grown, baseline, growthLimit);
    if (!small.ran || !large.ran) std::printf("a driver process failed\n");
    bool ok = small.ran && large.ran && small.registerMs <= kBalancesLimit * small.balancesMs &&
              large.registerMs <= kBalancesLimit * large.balancesMs && grown <= growthLimit * baseline;
    return ok ? 0 : 1;
}
