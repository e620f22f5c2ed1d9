#include "FKTransactionDataSource.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDSplit.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKRegister.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace {
// A register row by value: the transaction's uid and the cells a table shows.
struct Row {
    Value::Data uid;
    std::vector<std::string> cells;
    bool operator==(const Row&) const = default;
};
using Rows = std::vector<Row>;

const char* const kColumns[] = {"payeeName",        "category", "realAmount", "balance",
                                "transactionClass", "type",     "memo"};

Rows rowsOf(const FKTransactionDataSource::Rows& transactions, const FKRegister* reg) {
    Rows rows;
    for (const auto& transaction : transactions) {
        Row row{transaction->uid(), {}};
        for (const char* column : kColumns)
            row.cells.push_back(
                FKTransactionDataSource::objectValueForIdentifier(column, *transaction, reg).stringValue());
        rows.push_back(std::move(row));
    }
    return rows;
}

// What the register showed before it kept anything in memory: every transaction read from the file,
// each filtered on its own, with its splits and partners read when first asked for.
FKTransactionDataSource::Rows plainTransactions(const std::string& accountName, const std::string& words,
                                                int status) {
    auto filter =
        std::make_shared<FKAccountAndFilter>(words, FKDAccount::findFirstByName(accountName), status);
    FKTransactionDataSource::Rows matching;
    for (const auto& transaction : FKDTransaction::transactions())
        if (transaction->kind() == FKDTransaction::kKindRegister && filter->matches(*transaction))
            matching.push_back(transaction);
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto& a, const auto& b) { return a->compareByDate(*b) < 0; });
    return matching;
}

Rows plainRows(const std::string& accountName, const std::string& words, int status, const FKRegister* reg) {
    return rowsOf(plainTransactions(accountName, words, status), reg);
}

struct Case {
    std::string words;
    int status;
};
// Words that hit payees, memos, categories with their parents, classes and splits, several at once,
// and nothing; with and without a status.
const Case kCases[] = {{"", FKAccountAndFilter::kAll},         {"g", FKAccountAndFilter::kAll},
                       {"gro", FKAccountAndFilter::kAll},      {"AUTO", FKAccountAndFilter::kAll},
                       {"busi", FKAccountAndFilter::kAll},     {"note  fuel", FKAccountAndFilter::kAll},
                       {"zzz", FKAccountAndFilter::kAll},      {"", FKAccountAndFilter::kNotCleared},
                       {"c", FKAccountAndFilter::kReconciled}, {"", FKAccountAndFilter::kNotReconciled}};

class FKTransactionDataSourceHouseholdTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        FKDocumentDatabase document(path());
        FKHouseholdGenerator::generate(1500, 4, GetParam());
        // Transfers without a category show their partner's account instead.
        document.database()->execute("UPDATE transactions SET category_id = NULL WHERE transfer_uid IS NOT "
                                     "NULL AND identifier % 3 = 0");
        for (const auto& account : FKDAccount::accounts())
            _accounts.push_back(account->name());
    }
    std::string path() const { return _folder.file("household.fkdatabase"); }

    ScratchFolder _folder;
    std::vector<std::string> _accounts;
};

TEST_P(FKTransactionDataSourceHouseholdTest, RowsAndCellsAreThoseOfAPlainScan) {
    std::vector<Rows> expected;
    {
        FKDocumentDatabase document(path());
        for (const auto& name : _accounts)
            for (const auto& c : kCases)
                expected.push_back(plainRows(name, c.words, c.status, document.accountRegister()));
    }
    // A file opened afresh, and one source switching accounts and filters as a user does.
    FKDocumentDatabase document(path());
    FKTransactionDataSource source(document.accountRegister());
    size_t next = 0;
    for (const auto& name : _accounts) {
        source.setAccount(FKDAccount::findFirstByName(name));
        for (const auto& c : kCases) {
            source.setFilterString(c.words);
            source.setFilterStatus(c.status);
            EXPECT_EQ(rowsOf(source.transactions(), document.accountRegister()), expected[next++])
                << name << " \"" << c.words << "\" " << c.status;
        }
    }
}

// Without a register nothing has read the transactions before the source does.
TEST_P(FKTransactionDataSourceHouseholdTest, ASourceWithoutRegisterReadsTheSameRows) {
    std::vector<Rows> expected;
    {
        FKDocumentDatabase document(path());
        for (const auto& name : _accounts)
            expected.push_back(plainRows(name, "o", FKAccountAndFilter::kAll, nullptr));
    }
    auto database = ZuSqlite::create(path());
    ZuSqlite::setDefaultDatabase(database);
    FKTransactionDataSource source(nullptr);
    source.setFilterString("o");
    for (size_t i = 0; i < _accounts.size(); ++i) {
        source.setAccount(FKDAccount::findFirstByName(_accounts[i]));
        EXPECT_EQ(rowsOf(source.transactions(), nullptr), expected[i]) << _accounts[i];
    }
    ZuSqlite::setDefaultDatabase(nullptr);
}

int countStatements(unsigned, void* context, void*, void*) {
    ++*static_cast<int*>(context);
    return 0;
}

TEST_P(FKTransactionDataSourceHouseholdTest, KeystrokesAndCellsRunNoStatement) {
    FKDocumentDatabase document(path());
    FKTransactionDataSource source(document.accountRegister());
    auto account = FKDAccount::findFirstByName(_accounts.back());
    source.setAccount(account);
    auto entered = account->createTransaction();
    entered->setPayeeName(std::string("Grocer"));
    entered->save();
    int statements = 0;
    sqlite3_trace_v2(document.database()->rawDatabaseHandle(), SQLITE_TRACE_STMT, countStatements,
                     &statements);
    for (const char* words : {"g", "gr", "gro", "groc", "gro", "", "a b", "note"}) {
        source.setFilterString(words);
        rowsOf(source.transactions(), document.accountRegister());
    }
    source.setFilterStatus(FKAccountAndFilter::kCleared);
    source.setFilterString("");
    ASSERT_GT(source.numberOfRows(), 0u);
    rowsOf(source.transactions(), document.accountRegister());
    sqlite3_trace_v2(document.database()->rawDatabaseHandle(), 0, nullptr, nullptr);
    EXPECT_EQ(statements, 0);
}

// The account of the most transactions.
FKDAccount::Pointer busiest() {
    auto accounts = FKDAccount::accounts();
    return *std::max_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->transactions().size() < b->transactions().size();
    });
}

// The rows that a source made for this filter alone shows, in the same order.
FKTransactionDataSource::Rows freshRows(const FKTransactionDataSource& source, const std::string& words,
                                        int status, const FKRegister* reg) {
    FKTransactionDataSource fresh(reg);
    fresh.setSortOrder(source.sortIdentifier(), source.sortAscending());
    fresh.setFilterString(words);
    fresh.setFilterStatus(status);
    fresh.setAccount(source.account());
    return fresh.transactions();
}

// Typing on narrows the rows kept, deleting widens them back, a pasted word or a status replaces
// them: each step shows what a fresh filter shows, in the table's order, ties included.
TEST_P(FKTransactionDataSourceHouseholdTest, EachKeystrokeShowsTheRowsOfAFreshFilter) {
    const Case steps[] = {{"g", FKAccountAndFilter::kAll},
                          {"gr", FKAccountAndFilter::kAll},
                          {"gro", FKAccountAndFilter::kAll},
                          {"groc", FKAccountAndFilter::kAll},
                          {"gro", FKAccountAndFilter::kAll},
                          {"g", FKAccountAndFilter::kAll},
                          {"fuel", FKAccountAndFilter::kAll},
                          {"fuel ", FKAccountAndFilter::kAll},
                          {"fuel n", FKAccountAndFilter::kAll},
                          {"fuel note", FKAccountAndFilter::kAll},
                          {"fuel note", FKAccountAndFilter::kNotCleared},
                          {"fuel", FKAccountAndFilter::kNotCleared},
                          {"fuel", FKAccountAndFilter::kCleared},
                          {"", FKAccountAndFilter::kCleared},
                          {"", FKAccountAndFilter::kAll},
                          {"BUSI", FKAccountAndFilter::kAll},
                          {"busin", FKAccountAndFilter::kAll},
                          {"", FKAccountAndFilter::kAll}};
    FKDocumentDatabase document(path());
    FKRegister* reg = document.accountRegister();
    for (auto [identifier, ascending] : {std::pair{"date", true}, {"payeeName", false}, {"", true}}) {
        FKTransactionDataSource source(reg);
        source.setSortOrder(identifier, ascending);
        source.setAccount(busiest());
        ASSERT_GT(source.numberOfRows(), 100u);
        for (const Case& step : steps) {
            source.setFilterString(step.words);
            source.setFilterStatus(step.status);
            auto rows = source.transactions();
            ASSERT_EQ(rows, freshRows(source, step.words, step.status, reg))
                << identifier << " \"" << step.words << "\" " << step.status;
            if (std::string(identifier) == "date") {
                ASSERT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                    return a->date() != b->date() ? a->date() < b->date() : a->compareForBalanceOrder(*b) < 0;
                })) << step.words;
            }
        }
    }
}

// What the filter reads changes while a word is in the field: the next keystroke, narrowing or
// widening, shows the rows as a fresh filter does.
TEST_P(FKTransactionDataSourceHouseholdTest, ChangesWhileFilteredShowAtTheNextKeystroke) {
    FKDocumentDatabase document(path());
    FKRegister* reg = document.accountRegister();
    FKTransactionDataSource source(reg);
    source.setSortOrder("date", true);
    auto account = busiest();
    source.setAccount(account);
    auto firstWithout = [&](const std::string& word) {
        for (const auto& t : account->transactions())
            if (t->kind() == FKDTransaction::kKindRegister && !t->containsText(word) && !t->hasSplits())
                return t;
        return FKDTransaction::Pointer();
    };
    auto expectFresh = [&](const std::string& words, const char* what) {
        source.setFilterString(words);
        EXPECT_EQ(source.transactions(), freshRows(source, words, FKAccountAndFilter::kAll, reg)) << what;
    };
    source.setFilterString("gro");
    auto memo = firstWithout("grocer");
    ASSERT_NE(memo, nullptr);
    memo->setMemo(std::string("grocer's bill"));
    memo->save();
    expectFresh("groc", "a memo that comes to hold the word");

    auto groceries = FKDCategory::findFirstByName("Groceries");
    ASSERT_NE(groceries, nullptr);
    groceries->setName(std::string("Provisions"));
    groceries->save();
    expectFresh("gro", "a category renamed");

    const auto& kept = source.transactions();
    ASSERT_GT(kept.size(), 2u);
    kept.back()->setDate(kept.front()->date()->addingSeconds(-86400));
    kept.back()->save();
    expectFresh("g", "a date that moves a kept row");

    FKDSplit::Pointer split;
    for (const auto& t : account->transactions())
        if (t->kind() == FKDTransaction::kKindRegister && t->hasSplits()) split = t->splits().front();
    ASSERT_NE(split, nullptr);
    split->setMemo(std::string("zebra"));
    split->save();
    source.setFilterString("ze");
    expectFresh("zeb", "a split's memo");
    EXPECT_FALSE(source.transactions().empty());
}

// Choosing an account reads the rows' texts at once: a change before the first word is typed still
// shows in its search.
TEST_P(FKTransactionDataSourceHouseholdTest, AChangeBeforeTheFirstSearchShowsInIt) {
    FKDocumentDatabase document(path());
    FKRegister* reg = document.accountRegister();
    FKTransactionDataSource source(reg);
    auto account = busiest();
    source.setAccount(account);
    auto transactions = account->transactions();
    auto changed = std::find_if(transactions.begin(), transactions.end(),
                                [](const auto& t) { return t->kind() == FKDTransaction::kKindRegister; });
    ASSERT_NE(changed, transactions.end());
    (*changed)->setMemo(std::string("zebra crossing"));
    (*changed)->save();
    source.setFilterString("zebra");
    EXPECT_EQ(source.transactions(), freshRows(source, "zebra", FKAccountAndFilter::kAll, reg));
    EXPECT_FALSE(source.transactions().empty());
}

// Deleting back to a word typed before takes the rows it kept then, unless a row changed since: a row
// that came to hold the shorter word shows.
TEST_P(FKTransactionDataSourceHouseholdTest, DeletingBackShowsARowChangedSinceTheWordWasTyped) {
    FKDocumentDatabase document(path());
    FKRegister* reg = document.accountRegister();
    FKTransactionDataSource source(reg);
    source.setSortOrder("date", true);
    auto account = busiest();
    source.setAccount(account);
    for (const char* words : {"z", "zy", "zyx"})
        source.setFilterString(words);
    auto transactions = account->transactions();
    auto changed = std::find_if(transactions.begin(), transactions.end(), [](const auto& t) {
        return t->kind() == FKDTransaction::kKindRegister && !t->containsText("zy");
    });
    ASSERT_NE(changed, transactions.end());
    (*changed)->setMemo(std::string("zythum"));
    (*changed)->save();
    source.setFilterString("zy");
    auto rows = source.transactions();
    EXPECT_EQ(rows, freshRows(source, "zy", FKAccountAndFilter::kAll, reg));
    EXPECT_NE(std::find(rows.begin(), rows.end(), *changed), rows.end());
    source.setFilterString("z");
    EXPECT_EQ(source.transactions(), freshRows(source, "z", FKAccountAndFilter::kAll, reg));
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKTransactionDataSourceHouseholdTest, ::testing::Values(5u, 11u));

// An account large enough that a keystroke tests its rows in pieces, one a thread: a pasted word, typing
// on, deleting back to a word never typed and to none, a word that nothing holds and two words show the
// transactions of a plain scan, in order.
TEST(FKTransactionDataSourceLargeAccountTest, RowsTestedInPiecesAreThoseOfAPlainScan) {
    ScratchFolder folder;
    std::string path = folder.file("household.fkdatabase");
    {
        FKDocumentDatabase document(path);
        FKHouseholdGenerator::generate(18000, 1, 7);
    }
    FKDocumentDatabase document(path);
    FKRegister* reg = document.accountRegister();
    FKTransactionDataSource source(reg);
    auto account = busiest();
    source.setAccount(account);
    ASSERT_GT(source.numberOfRows(), 2 * 8192u);
    for (const char* words : {"gr", "gro", "g", "", "zzz", "e r"}) {
        source.setFilterString(words);
        ASSERT_EQ(source.transactions(), plainTransactions(account->name(), words, FKAccountAndFilter::kAll))
            << "\"" << words << "\"";
    }
}
} // namespace
