// The main window on a generated household of 100,000 transactions in one account: opening the
// document until the accounts and the register of that account are built and their first screen of
// cells has been asked for; then, with the window shown (offscreen), switching the register to another
// account and back, keystrokes in the register's search field, and saving one transaction while the
// window's models follow, each timed from the input until its events have run and the window is
// painted. Each figure stands beside a plain read of every transaction row (one prepared statement
// into plain structs) in the same run; the run fails when a figure misses its limit.
//
// Run: build/release/bench/main_window. The keystrokes' limit needs the core's fast filter as well.
// Last measured (best of each run, best / median / worst of 3 runs on a loaded machine): switching away
// 12.9 / 14.4 / 16.0 ms, back to the 100,000 rows 15.1 / 22.6 / 26.9 ms; keystrokes 120-167 ms, of which
// the window's part (reset to paint) 13-26 ms; saving 18.6 / 23.0 / 33.2 ms; the plain read 84-135 ms.
#include "BenchTimer.h"
#include "FKAccountsModel.h"
#include "FKBalanceManager.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKMainWindowModels.h"
#include "FKPreferencesCenter.h"
#include "FKRegisterTableModel.h"
#include "FKRegisterView.h"
#include "MainThread.h"
#include "OffscreenApplication.h"
#include "PlainTransactionRead.h"
#include "RegisterPaintWatch.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kTransactions = 100000;
constexpr int kScreenRows = 40;
constexpr double kOpenLimitMs = 1500.0;
constexpr double kSwitchLimitMs = 30.0;
constexpr double kKeystrokeLimitMs = 50.0;
constexpr double kSaveLimitMs = 100.0;

bool reportLimit(const char* what, double ms, double baselineMs, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-56s %9.1f ms   baseline %9.1f ms   limit %6.1f ms %s\n", what, ms, baselineMs, limitMs,
                ok ? "ok" : "OVER");
    return ok;
}

// What the table asks of the first screen.
size_t askFirstScreen(QAbstractItemModel& model) {
    size_t answered = 0;
    for (int row = 0; row < std::min(kScreenRows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::ForegroundRole, Qt::TextAlignmentRole})
                answered += model.data(model.index(row, column), role).isValid();
    return answered;
}

FKDAccount::Pointer largestAccount(const FKDocumentDatabase& document) {
    const auto& accounts = document.accountRegister()->accounts();
    return *std::max_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->transactions().size() < b->transactions().size();
    });
}

// An open document with its main window showing the large account.
struct OpenWindow {
    explicit OpenWindow(const std::string& path, UserDefaults& defaults, FKPreferencesCenter& preferences)
        : document(path), accountBalances(*document.accountRegister(), nullptr),
          masterBalances(*document.accountRegister(), nullptr),
          models(document, accountBalances, masterBalances), window(models, preferences, defaults) {
        large = largestAccount(document);
        window.selectAccount(large);
        askFirstScreen(models.accounts());
        askFirstScreen(models.transactions());
    }
    FKDocumentDatabase document;
    FKBalanceManager accountBalances;
    FKBalanceManager masterBalances;
    FKMainWindowModels models;
    FKDocumentWindow window;
    FKDAccount::Pointer large;
    RegisterPaintWatch paints{false};
};

// An input's effect as the user sees it: the input, then the events it set off until the register
// has painted again, as the window does when it is shown.
template <class Input> void showEffect(RegisterPaintWatch& watch, Input&& input) {
    watch.painted = false;
    input();
    if (!watch.waitForPaint()) std::printf("the register did not paint\n");
}

// A key typed into a field, as the keyboard sends it.
void type(QWidget& field, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
    QApplication::sendEvent(&field, &release);
}

// The search field's keystrokes on the large account, each the best of 5 rounds: a letter that nearly
// every row holds, a second letter narrowing them, and both deleted again. The window's part of each
// runs from the model's reset, which follows the core's filter, to the paint: its median is shown.
bool typeInSearchField(OpenWindow& shown, double plain) {
    QLineEdit& field = *shown.window.searchField();
    using Clock = std::chrono::steady_clock;
    Clock::time_point reset;
    QObject::connect(&shown.models.transactions(), &QAbstractItemModel::modelAboutToBeReset,
                     [&] { reset = Clock::now(); });
    struct Keystroke {
        const char* what;
        Qt::Key key;
        QString text;
        double best = 1e300;
        std::vector<double> windowParts = {};
        int rows = 0;
    };
    Keystroke strokes[] = {{"keystroke \"r\", nearly every row kept", Qt::Key_R, "r"},
                           {"keystroke \"re\", narrowing", Qt::Key_E, "e"},
                           {"deleting back to \"r\"", Qt::Key_Backspace, ""},
                           {"deleting the last letter, every row", Qt::Key_Backspace, ""}};
    for (int round = 0; round < 5; ++round)
        for (Keystroke& stroke : strokes) {
            stroke.best =
                std::min(stroke.best, bestMilliseconds(1, [&] {
                             showEffect(shown.paints, [&] { type(field, stroke.key, stroke.text); });
                         }));
            stroke.windowParts.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - reset).count());
            stroke.rows = shown.models.transactions().rowCount();
        }
    bool ok = true;
    for (const Keystroke& stroke : strokes) {
        ok &= reportLimit(QString("%1 (%2 rows)").arg(stroke.what).arg(stroke.rows).toUtf8().constData(),
                          stroke.best, plain, kKeystrokeLimitMs);
        std::printf("  of which the window's, from the model's reset to the paint: %.1f ms (median)\n",
                    median(stroke.windowParts));
    }
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    OffscreenApplication application(argc, argv);
    bool ok = true;
    {
        ScratchFolder folder;
        std::string path = folder.file("household.fkdatabase");
        {
            FKDocumentDatabase document(path);
            FKHouseholdGenerator::generate(kTransactions, 1, 42);
        }
        UserDefaults defaults(folder.file("defaults.plist"));
        FKPreferencesCenter preferences(defaults);
        volatile size_t sink = 0;
        auto [open, openPlain] = bestAlternating(
            3, [&] { OpenWindow window(path, defaults, preferences); },
            [&] { sink = plainTransactionRead(path); });
        ok &= reportLimit("open to the first screen of 100,000 rows", open, openPlain, kOpenLimitMs);

        OpenWindow shown(path, defaults, preferences);
        shown.window.resize(1280, 800);
        showEffect(shown.paints, [&] { shown.window.show(); });
        FKDAccount::Pointer other = shown.models.accounts().accountAt(0) == shown.large
                                        ? shown.models.accounts().accountAt(1)
                                        : shown.models.accounts().accountAt(0);
        double away = 1e300, back = 1e300;
        double plain = bestMilliseconds(3, [&] { sink = plainTransactionRead(path); });
        // The user has a row of the register selected, as after a click.
        auto clickRow = [&] { shown.window.transactionsTable()->selectRow(10); };
        for (int run = 0; run < 3; ++run) {
            clickRow();
            away = std::min(away, bestMilliseconds(1, [&] {
                                showEffect(shown.paints, [&] { shown.window.selectAccount(other); });
                            }));
            back = std::min(back, bestMilliseconds(1, [&] {
                                showEffect(shown.paints, [&] { shown.window.selectAccount(shown.large); });
                            }));
        }
        ok &= reportLimit("switch to another account, painted", away, plain, kSwitchLimitMs);
        ok &= reportLimit("switch back to the 100,000 rows, painted", back, plain, kSwitchLimitMs);

        clickRow();
        ok &= typeInSearchField(shown, plain);

        int resets = 0;
        QObject::connect(&shown.models.transactions(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        double save = bestMilliseconds(3, [&] {
            showEffect(shown.paints, [&] {
                int before = resets;
                auto transaction = shown.models.transactions().transactionAt(500);
                transaction->setAmount(transaction->amount() + 1);
                transaction->save();
                for (int turn = 0; turn < 1000 && resets == before; ++turn)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            });
        });
        ok &= reportLimit("save one transaction, painted", save, plain, kSaveLimitMs);
    }
    return ok ? 0 : 1;
}
