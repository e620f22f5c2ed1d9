#include "FKTransactionDataSource.h"

#include "FKDAccount.h"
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
Rows plainRows(const std::string& accountName, const std::string& words, int status, const FKRegister* reg) {
    auto filter =
        std::make_shared<FKAccountAndFilter>(words, FKDAccount::findFirstByName(accountName), status);
    FKTransactionDataSource::Rows matching;
    for (const auto& transaction : FKDTransaction::transactions())
        if (transaction->kind() == FKDTransaction::kKindRegister && filter->matches(*transaction))
            matching.push_back(transaction);
    std::stable_sort(matching.begin(), matching.end(),
                     [](const auto& a, const auto& b) { return a->compareByDate(*b) < 0; });
    return rowsOf(matching, reg);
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

INSTANTIATE_TEST_SUITE_P(Seeds, FKTransactionDataSourceHouseholdTest, ::testing::Values(5u, 11u));
} // namespace
