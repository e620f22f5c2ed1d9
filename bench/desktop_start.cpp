// The desktop's start on a generated household of 100,000 transactions in 10 accounts, as a user
// waits for it: a fresh process (the application offscreen, the standalone user's database found at its
// path, the first-run wizard done) from its launch until the main window has painted the register's
// first screen of rows; then the process's resident size once the window has settled, and again after
// the Reports tab and its pie chart were shown. Each of the 5 starts is a process of its own, launched
// by this one; a plain read of every transaction row (one prepared statement into plain structs) runs
// between them as the baseline. Medians are held against the limits; best, median and worst printed.
//
// Run: build/release/bench/desktop_start (no display needed).
// Last measured (best / median / worst of 5 starts, three runs; the machine shared, so starts vary
// widely, and the plain read itself took 53-126 ms on the same day): launch to the painted register
// 297-461 / 464-504 / 537-592 ms, 3.7-4.1x the plain read (315 / 327 / 511 ms, 4.2-6x, on a quieter
// hour of the day before); resident memory with the file open 79.7-79.9 MiB (91.5-92.0 before), after
// the report and chart 87.5-87.8 MiB (103.1-103.7). Where a start goes (profiles): 19-22 ms from the
// launch to main(), 15-20 ms making the application (mostly Qt's first styles and fonts), 200-400 ms
// the core's open, 30-50 ms the window, 20-35 ms the first paint. Of the memory: the records about
// 27 MiB, the register's rows 5 MiB, the shared libraries about 30 MiB; the report adds 7.8 MiB.
// Since the records' chunks are huge pages and an account is put in balance order only when asked,
// on a quiet hour: 243 / 246 / 373 ms, 3.7x the plain read; 79.5-79.7 and 87.3-87.5 MiB.
// Since a large table's rows are stepped on two threads of their own while the records are made and
// their pages filled on a third, in ten runs through the day (load 0.5-6; the plain read 71-124 ms):
// medians 206-318 ms, 2.3-3.8x the plain read; 79.4-79.6 and 87.6-87.8 MiB.
// Since the record pages are filled only once the reading threads have started (what those threads
// map first had waited 20-30 ms behind the filling): medians side by side over 12 and 20 starts of
// each, 275 against 287 ms and 220 against 236 ms; in three runs of this bench (load 0.6-2; the plain
// read 86-129 ms) 264-310 ms, 2.15-3.59x; 79.3-79.4 and 87.4-87.5 MiB.
#include "BenchTimer.h"
#include "DocumentsFolder.h"
#include "FKDefaults.h"
#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "OffscreenApplication.h"
#include "PVApplication.h"
#include "PVPieChartView.h"
#include "PVReportPage.h"
#include "PlainTransactionRead.h"
#include "RegisterPaintWatch.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
constexpr int kTransactions = 100000;
constexpr int kAccounts = 10;
constexpr int kStarts = 5;
constexpr double kStartLimitMs = 300.0;
constexpr double kOpenLimitMiB = 80.0;
constexpr double kReportLimitMiB = 100.0;
const char* const kChildFlag = "--start-once";
// Before the figures in what a start prints: the application logs on the same output.
const char* const kFiguresMark = "figures:";

using Clock = std::chrono::steady_clock;

// The monotonic clock is the system's: a launcher and its child read the same one.
long long nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double residentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the event loop still has to do right after the first paint.
void settle() {
    auto end = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One start, in this process: prints the clock at the first paint and the two resident sizes.
int startOnce(int argc, char** argv) {
    OffscreenApplication qt(argc, argv);
    RegisterPaintWatch watch(true);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    FKDefaults::registerDefaults(defaults);
    PVApplication application(defaults, qt.mainThread(), {}, 10000, {}, {0, 0, false});
    application.start();
    if (!watch.waitForPaint()) return 2;
    long long painted = nowNanoseconds();
    settle();
    double open = residentMiB();

    auto* window = qobject_cast<FKDocumentWindow*>(application.document()->content());
    window->setActivePanel(FKDocumentWindow::kReportPanel);
    auto* report = dynamic_cast<PVReportPage*>(window->tabs()->widget(FKDocumentWindow::kReportPanel));
    if (!report) return 3;
    settle();
    report->typePopup()->setCurrentIndex(FKReports::kChart);
    emit report->typePopup()->activated(FKReports::kChart);
    settle();
    std::printf("%s %lld %.1f %.1f %d\n", kFiguresMark, painted, open, residentMiB(),
                report->chart()->isVisible() ? 1 : 0);
    return 0;
}

struct Start {
    double ms;
    double openMiB;
    double reportMiB;
};

// Launches this program for one start and reads what it printed.
bool launch(const char* self, Start& start) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* arguments[] = {const_cast<char*>(self), const_cast<char*>(kChildFlag), nullptr};
    pid_t child = 0;
    long long launched = nowNanoseconds();
    int spawned = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long painted = 0;
    int chartShown = 0;
    size_t figures = text.find(kFiguresMark);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures == std::string::npos ||
        std::sscanf(text.c_str() + figures + std::strlen(kFiguresMark), "%lld %lf %lf %d", &painted,
                    &start.openMiB, &start.reportMiB, &chartShown) != 4 ||
        !chartShown) {
        std::printf("the start ended with status %d, printing \"%s\"\n", status, text.c_str());
        return false;
    }
    start.ms = static_cast<double>(painted - launched) / 1e6;
    return true;
}

// The standalone user's database in a home of the run's own, where the application looks for it.
std::string prepareHome(const ScratchFolder& home) {
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    std::filesystem::create_directories(home.file("config") + "/Fenmark");
    UserDefaults(home.file("config") + "/Fenmark/defaults.plist").setObject(true, "FKShowSyncWizardKey");
    std::string folder = DocumentsFolder::path() + "/Fenmark Desktop";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/Standalone.fkdatabase";
    FKDocumentDatabase document(path);
    FKHouseholdGenerator::generate(kTransactions, kAccounts, 42);
    return path;
}

bool reportFigure(const char* what, std::vector<double> values, const char* unit, double limit) {
    std::sort(values.begin(), values.end());
    double middle = median(values);
    bool ok = middle <= limit;
    std::printf("%-44s %8.1f / %8.1f / %8.1f %s   limit %6.1f %s %s\n", what, values.front(), middle,
                values.back(), unit, limit, unit, ok ? "ok" : "OVER");
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kChildFlag) return startOnce(argc, argv);
    ScratchFolder home;
    std::string path = prepareHome(home);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> starts, opens, reports, plains;
    volatile size_t sink = 0;
    for (int run = 0; run < kStarts; ++run) {
        plains.push_back(bestMilliseconds(1, [&] { sink = plainTransactionRead(path); }));
        Start start{};
        if (!launch(self.c_str(), start)) {
            std::printf("start %d failed\n", run + 1);
            return 1;
        }
        starts.push_back(start.ms);
        opens.push_back(start.openMiB);
        reports.push_back(start.reportMiB);
    }
    std::printf("%d starts, best / median / worst; plain read of every row: %.1f ms (median)\n", kStarts,
                median(plains));
    bool ok = reportFigure("launch to the painted register", starts, "ms", kStartLimitMs);
    std::printf("%-44s %.2f\n", "  its median against the plain read", median(starts) / median(plains));
    ok &= reportFigure("resident memory with the file open", opens, "MiB", kOpenLimitMiB);
    ok &= reportFigure("resident memory after report and chart", reports, "MiB", kReportLimitMiB);
    return ok ? 0 : 1;
}
