// `fkdriver balances` on a generated household of 100,000 transactions in 10 accounts, as a whole
// process, against a plain prepared-statement read of every column of every row of every table of the
// same file, run as a process of its own too (this program again, started with --read), so that both
// pay the start of a process and the loading of the same libraries. The run fails when the ratio
// misses its limit.
#include "BenchTimer.h"
#include "DriverProcess.h"
#include "PlainRead.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kTransactions = 100000;
// Measured 0.83-0.94 times (load 4-7) since a large table's rows are stepped on two threads of their
// own while the records are made, and their pages filled on a third; 1.12-1.15 times in five runs on
// the shared machine (load about 5) since the records' chunks
// are huge pages and an account's rows are put in balance order only when that order is asked for;
// 1.24-1.27 times on a quiet machine just before; 1.26-1.57 times in ten runs before the records had an
// arena, 1.24-1.79 times while records held their integers and flags as fields of nine bytes. The
// limit is the figure wanted.
constexpr double kPlainReadLimit = 1.2;

// This program started again to read the file, its output dropped like the driver's.
bool runPlainRead(const std::string& path) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execl("/proc/self/exe", "driver_balances", "--read", path.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        std::printf("%zu\n", plainRead(argv[2]));
        return 0;
    }
    ScratchFolder folder;
    std::string home = folder.path().string();
    std::string path = folder.file("household.fkdatabase");
    bool ran = runDriver(
        {"generate", path, "--transactions", std::to_string(kTransactions), "--accounts", "10"}, home);
    auto [balancesMs, plainMs] = bestAlternating(
        9,
        [&] {
            ran = runDriver({"balances", path}, home) && ran;
        },
        [&] { ran = runPlainRead(path) && ran; });
    report("fkdriver balances against a plain read", balancesMs, plainMs, kPlainReadLimit);
    if (!ran) std::printf("a process failed\n");
    return ran && balancesMs <= kPlainReadLimit * plainMs ? 0 : 1;
}
