// The main window on a generated household of 100,000 transactions in one account: opening the
// document until the accounts and the register of that account are built and their first screen of
// cells has been asked for, switching the register to another account and back, and saving one
// transaction while the window's models follow. Each figure stands beside a plain read of every
// transaction row (one prepared statement into plain structs) in the same run; the run fails when a
// figure misses its limit.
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
#include "MainThread.h"
#include "OffscreenApplication.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
constexpr int kTransactions = 100000;
constexpr int kScreenRows = 40;
constexpr double kOpenLimitMs = 1500.0;
constexpr double kSwitchLimitMs = 50.0;
constexpr double kSaveLimitMs = 100.0;

bool reportLimit(const char* what, double ms, double baselineMs, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-44s %9.1f ms   baseline %9.1f ms   limit %6.1f ms %s\n", what, ms, baselineMs, limitMs,
                ok ? "ok" : "OVER");
    return ok;
}

struct PlainRow {
    int64_t identifier;
    double amount;
    double date;
    int64_t status;
    std::string payee;
    std::string memo;
    int64_t category;
    int64_t type;
};

// Every transaction row, read the plainest way.
size_t plainRead(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT identifier, amount, date, status, payee_name, memo, category_id, type_id FROM "
                       "transactions WHERE deleted = 0",
                       -1, &statement, nullptr);
    std::vector<PlainRow> rows;
    auto text = [&](int column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 1),
                        sqlite3_column_double(statement, 2), sqlite3_column_int64(statement, 3), text(4),
                        text(5), sqlite3_column_int64(statement, 6), sqlite3_column_int64(statement, 7)});
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows.size();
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
};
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
            3, [&] { OpenWindow window(path, defaults, preferences); }, [&] { sink = plainRead(path); });
        ok &= reportLimit("open to the first screen of 100,000 rows", open, openPlain, kOpenLimitMs);

        OpenWindow shown(path, defaults, preferences);
        FKDAccount::Pointer other = shown.models.accounts().accountAt(0) == shown.large
                                        ? shown.models.accounts().accountAt(1)
                                        : shown.models.accounts().accountAt(0);
        double away = 0, back = 0;
        double plain = bestMilliseconds(3, [&] { sink = plainRead(path); });
        for (int run = 0; run < 3; ++run) {
            double ms = bestMilliseconds(1, [&] {
                shown.window.selectAccount(other);
                sink = askFirstScreen(shown.models.transactions());
            });
            away = run == 0 ? ms : std::min(away, ms);
            ms = bestMilliseconds(1, [&] {
                shown.window.selectAccount(shown.large);
                sink = askFirstScreen(shown.models.transactions());
            });
            back = run == 0 ? ms : std::min(back, ms);
        }
        ok &= reportLimit("switch to another account", away, plain, kSwitchLimitMs);
        ok &= reportLimit("switch back to the 100,000 rows", back, plain, kSwitchLimitMs);

        int resets = 0;
        QObject::connect(&shown.models.transactions(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        double save = bestMilliseconds(3, [&] {
            int before = resets;
            auto transaction = shown.models.transactions().transactionAt(500);
            transaction->setAmount(transaction->amount() + 1);
            transaction->save();
            for (int turn = 0; turn < 1000 && resets == before; ++turn)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            sink = askFirstScreen(shown.models.transactions());
        });
        ok &= reportLimit("save one transaction, models attached", save, plain, kSaveLimitMs);
    }
    return ok ? 0 : 1;
}
