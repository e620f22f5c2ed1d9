// `fkdriver register` on one account of a generated household of 100,000 and of 200,000 transactions
// in 10 accounts, as whole processes, against `fkdriver balances` on the same file; and its growth
// from 100,000 to 200,000. With --million, the same at 1,000,000 transactions against its 100,000
// figures instead of the 200,000. The run fails when a figure misses its limit.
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
// 9.9 the last two).
constexpr int kMillion = 1000000;
constexpr double kMillionGrowthLimit = 10.5;
// The first checking account holds a tenth of the rows.
constexpr const char* kAccount = "Checking 1";

struct Figures {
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
    return {registerMs, balancesMs, ran};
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
    report(fmt::format("fkdriver register {} against 100,000", largeName).c_str(), large.registerMs,
           small.registerMs, growthLimit);
    if (!small.ran || !large.ran) std::printf("a driver process failed\n");
    bool ok = small.ran && large.ran && small.registerMs <= kBalancesLimit * small.balancesMs &&
              large.registerMs <= kBalancesLimit * large.balancesMs &&
              large.registerMs <= growthLimit * small.registerMs;
    return ok ? 0 : 1;
}
