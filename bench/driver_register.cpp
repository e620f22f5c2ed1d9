// `fkdriver register` on one account of a generated household of 100,000 and of 200,000 transactions
// in 10 accounts, as whole processes, against `fkdriver balances` on the same file; and its growth
// from 100,000 to 200,000. The run fails when a figure misses its limit.
#include "BenchTimer.h"
#include "DriverProcess.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <string>

namespace {
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
// Measured 0.43-0.46 times at 100,000 and at 200,000, and 1.84-2.02 times from 100,000 to 200,000,
// best of seven, on the loaded machine (load 5 to 27 on 15 cores); 0.99-1.67 times before the command
// read the account's own transactions alone instead of opening the whole file and its register.
constexpr double kBalancesLimit = 1.2;
constexpr double kGrowthLimit = 2.2;
// The first checking account holds a tenth of the rows.
constexpr const char* kAccount = "Checking 1";

struct Figures {
    double registerMs, balancesMs;
    bool ran;
};

Figures measure(const ScratchFolder& folder, int transactions) {
    std::string home = folder.path().string();
    std::string path = folder.file(std::to_string(transactions) + ".fkdatabase");
    bool ran = runDriver(
        {"generate", path, "--transactions", std::to_string(transactions), "--accounts", "10"}, home);
    auto [registerMs, balancesMs] = bestAlternating(
        7,
        [&] {
            ran = runDriver({"register", path, kAccount}, home) && ran;
        },
        [&] {
            ran = runDriver({"balances", path}, home) && ran;
        });
    return {registerMs, balancesMs, ran};
}
} // namespace

int main() {
    ScratchFolder folder;
    Figures small = measure(folder, kSmall), large = measure(folder, kLarge);
    report("fkdriver register against balances, 100,000", small.registerMs, small.balancesMs, kBalancesLimit);
    report("fkdriver register against balances, 200,000", large.registerMs, large.balancesMs, kBalancesLimit);
    report("fkdriver register 200,000 against 100,000", large.registerMs, small.registerMs, kGrowthLimit);
    if (!small.ran || !large.ran) std::printf("a driver process failed\n");
    bool ok = small.ran && large.ran && small.registerMs <= kBalancesLimit * small.balancesMs &&
              large.registerMs <= kBalancesLimit * large.balancesMs &&
              large.registerMs <= kGrowthLimit * small.registerMs;
    return ok ? 0 : 1;
}
