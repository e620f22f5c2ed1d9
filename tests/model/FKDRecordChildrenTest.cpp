#include "FKDAccount.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "ScratchFolder.h"
#include "Value.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace {
using Identifiers = std::vector<int64_t>;

// The children of every parent as a plain query reads them: undeleted rows, by identifier.
std::map<int64_t, Identifiers> plainChildren(const std::string& table, const std::string& link) {
    std::map<int64_t, Identifiers> children;
    auto statement = ZuSqlite::defaultDatabase()->createStatement(
        "SELECT " + link + ", identifier FROM " + table + " WHERE deleted = 0 ORDER BY identifier");
    while (statement->step())
        children[statement->int64Value(0)].push_back(statement->int64Value(1));
    return children;
}

template <class List> Identifiers identifiersOf(const List& records) {
    Identifiers identifiers;
    for (const auto& record : records)
        identifiers.push_back(record->identifier());
    return identifiers;
}

// The statements that read rows: the look-up of a table's largest row id, which makes room for them,
// reads none.
int countStatements(unsigned, void* context, void*, void* sql) {
    if (!std::string_view(static_cast<const char*>(sql)).starts_with("SELECT max(identifier)"))
        ++*static_cast<int*>(context);
    return 0;
}

// A generated household, with a few splits deleted and one transaction moved to another account, so
// that a batch that read deleted rows or went by the wrong link would show.
class FKDRecordChildrenTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        {
            FKDocumentDatabase document(path());
            FKHouseholdGenerator::generate(1500, 4, GetParam());
            auto& db = *document.database();
            db.execute("UPDATE splits SET deleted = 1 WHERE identifier % 7 = 0");
            db.execute("UPDATE transactions SET account_id = (SELECT max(identifier) FROM accounts) "
                       "WHERE identifier = (SELECT min(identifier) FROM transactions WHERE deleted = 0)");
        }
        _document = std::make_unique<FKDocumentDatabase>(path(), FKDocumentDatabase::Intent::OpenExisting);
    }
    std::string path() const { return _folder.file("h.fkdatabase"); }

    ScratchFolder _folder;
    std::unique_ptr<FKDocumentDatabase> _document;
};

TEST_P(FKDRecordChildrenTest, BatchedChildrenAreThoseAPlainQueryReads) {
    auto transactionsOf = plainChildren("transactions", "account_id");
    auto splitsOf = plainChildren("splits", "transaction_id");
    size_t split = 0;
    for (const auto& account : FKDAccount::accounts()) {
        auto transactions = account->transactions();
        EXPECT_EQ(identifiersOf(transactions), transactionsOf[account->identifier()]) << account->name();
        for (const auto& transaction : transactions) {
            const Identifiers& expected = splitsOf[transaction->identifier()];
            EXPECT_EQ(identifiersOf(transaction->splits()), expected);
            EXPECT_EQ(transaction->hasSplits(), !expected.empty());
            split += expected.size();
        }
    }
    EXPECT_GT(split, 0u);
}

// Opened with its lists alone, the file gives each account asked its own transactions and holds no
// other account's.
TEST_P(FKDRecordChildrenTest, OneAccountReadAloneHoldsItsOwnTransactionsOnly) {
    _document.reset();
    _document = std::make_unique<FKDocumentDatabase>(path(), FKDocumentDatabase::Intent::OpenExisting,
                                                     FKDocumentDatabase::Contents::ListsOnly);
    auto transactionsOf = plainChildren("transactions", "account_id");
    const auto& held =
        _document->database()->existingObjectsForEntity(FKDTransaction::entityDescription().entity);
    std::set<ZuObjectKey> read; // the lists' own first, as the memorised ones
    held.forEach([&](ZuObjectKey key, const auto&) { read.insert(key); });
    for (const auto& account : FKDAccount::accounts()) {
        account->loadOwnTransactions();
        for (int64_t identifier : transactionsOf[account->identifier()])
            read.insert(MakeKeyForIdentifier(identifier));
        EXPECT_EQ(held.size(), read.size()) << account->name();
        EXPECT_EQ(identifiersOf(account->transactions()), transactionsOf[account->identifier()])
            << account->name();
    }
    EXPECT_GT(read.size(), 1000u);
}

// Once any transaction's splits were read, every transaction held knows its own, splits or none.
TEST_P(FKDRecordChildrenTest, OneReadOfTheSplitsServesEveryTransactionHeld) {
    auto transactions = FKDTransaction::transactions();
    ASSERT_GT(transactions.size(), 1000u);
    transactions.front()->hasSplits();
    int statements = 0;
    sqlite3_trace_v2(_document->database()->rawDatabaseHandle(), SQLITE_TRACE_STMT, countStatements,
                     &statements);
    std::string shown;
    for (const auto& transaction : transactions)
        shown += transaction->categoryFullNameForDisplay();
    sqlite3_trace_v2(_document->database()->rawDatabaseHandle(), 0, nullptr, nullptr);
    EXPECT_EQ(statements, 0);
}

// An account's register asks for its own transactions' splits: the rest of the file's stay unread.
TEST_P(FKDRecordChildrenTest, OneAccountsSplitsBringNoOtherAccountsSplits) {
    auto splitsOf = plainChildren("splits", "transaction_id");
    auto account = FKDAccount::accounts().front();
    size_t own = 0;
    for (const auto& transaction : account->transactions())
        own += splitsOf[transaction->identifier()].size();
    account->loadTransactionSplits();
    EXPECT_EQ(_document->database()->existingObjectsForEntity(FKDSplit::entityDescription().entity).size(),
              own);
    for (const auto& transaction : account->transactions())
        EXPECT_EQ(identifiersOf(transaction->splits()), splitsOf[transaction->identifier()]);
}

// One query brings the splits of every account's transactions, and a second finds nothing left to read.
TEST_P(FKDRecordChildrenTest, OneReadBringsTheSplitsOfEveryAccount) {
    auto splitsOf = plainChildren("splits", "transaction_id");
    auto accounts = FKDAccount::accounts();
    for (const auto& account : accounts)
        account->transactions();
    int statements = 0;
    sqlite3_trace_v2(_document->database()->rawDatabaseHandle(), SQLITE_TRACE_STMT, countStatements,
                     &statements);
    FKDAccount::loadAllTransactionSplits();
    EXPECT_EQ(statements, 1);
    FKDAccount::loadAllTransactionSplits();
    for (const auto& account : accounts)
        account->loadTransactionSplits();
    size_t split = 0;
    for (const auto& account : accounts)
        for (const auto& transaction : account->transactions()) {
            EXPECT_EQ(identifiersOf(transaction->splits()), splitsOf[transaction->identifier()]);
            split += splitsOf[transaction->identifier()].size();
        }
    sqlite3_trace_v2(_document->database()->rawDatabaseHandle(), 0, nullptr, nullptr);
    EXPECT_EQ(statements, 1);
    EXPECT_GT(split, 0u);
}

// A split held with a change not saved yet keeps it when another transaction's read brings its row.
TEST_P(FKDRecordChildrenTest, AHeldChildKeepsItsUnsavedChangeWhenAnotherParentAsked) {
    auto splitsOf = plainChildren("splits", "transaction_id");
    ASSERT_GE(splitsOf.size(), 2u);
    auto split = FKDSplit::find(splitsOf.begin()->second.front());
    split->setMemo(std::string("not saved"));
    auto other = FKDTransaction::find(std::next(splitsOf.begin())->first);
    auto owner = FKDTransaction::find(splitsOf.begin()->first);
    other->splits();
    EXPECT_EQ(split->memo(), "not saved");
    EXPECT_TRUE(split->hasUnsavedChanges());
    EXPECT_EQ(identifiersOf(owner->splits()), splitsOf.begin()->second);
}

// The last transaction removed before its splits were read leaves its split rows and its row id; the
// transaction saved next takes that id, and none of those rows are its children.
TEST_P(FKDRecordChildrenTest, ATransactionTakingARemovedOnesRowIdGetsNoneOfItsSplits) {
    auto& db = *_document->database();
    db.execute("UPDATE splits SET transaction_id = (SELECT max(identifier) FROM transactions) "
               "WHERE identifier = (SELECT min(identifier) FROM splits WHERE deleted = 0)");
    auto splitsOf = plainChildren("splits", "transaction_id");
    auto transactions = FKDTransaction::transactions();
    auto last = *std::max_element(transactions.begin(), transactions.end(), [](const auto& a, const auto& b) {
        return a->identifier() < b->identifier();
    });
    int64_t identifier = last->identifier();
    ASSERT_FALSE(splitsOf[identifier].empty());
    last->remove();
    auto taker = FKDTransaction::createTransaction(FKDAccount::accounts().front());
    taker->save();
    ASSERT_EQ(taker->identifier(), identifier);

    FKDAccount::loadAllTransactionSplits();
    EXPECT_TRUE(taker->splits().empty());
    for (const auto& transaction : transactions) {
        if (transaction == last) continue;
        EXPECT_EQ(identifiersOf(transaction->splits()), splitsOf[transaction->identifier()]);
    }
}

// Each column as the plain read gives it, in the record's column list order.
std::vector<Value> plainValues(const ZuSqliteStatement& row, const FKDEntityDescription& entity) {
    std::vector<Value> values;
    for (const auto& info : entity.columns) {
        int index = row.selectIndexForProperty(info.column.name);
        switch (info.column.type) {
        case FKDColumnType::Integer:
            values.emplace_back(row.intValue(index));
            break;
        case FKDColumnType::Flag:
            values.emplace_back(row.boolValue(index));
            break;
        case FKDColumnType::Real:
            values.emplace_back(row.doubleValue(index));
            break;
        case FKDColumnType::Date:
            values.push_back(row.dateValue(index) ? Value(*row.dateValue(index)) : Value());
            break;
        case FKDColumnType::Text:
            values.push_back(row.textValue(index) ? Value(*row.textValue(index)) : Value());
            break;
        case FKDColumnType::Blob:
            values.push_back(row.dataValue(index) ? Value(*row.dataValue(index)) : Value());
            break;
        default:
            values.emplace_back(row.int64Value(index));
        }
    }
    return values;
}

template <class R> std::vector<Value> recordValues(const R& record) {
    std::vector<Value> values;
    for (size_t column = 0; column < R::entityDescription().columns.size(); ++column)
        values.push_back(record.valueAt(static_cast<int>(column)));
    return values;
}

// Records read by a select of the class's columns in the reverse order, whose column indexes differ
// from those of the class's own texts, and by the class's own texts, hold what a plain read gives.
template <class R> void expectRowsAsRead(const std::string& path) {
    const auto& entity = R::entityDescription();
    std::map<int64_t, std::vector<Value>> plain;
    auto statement = ZuSqlite::openForReading(path)->createStatement("SELECT * FROM " + entity.table);
    while (statement->step())
        plain[statement->int64Value(statement->selectIndexForProperty("identifier"))] =
            plainValues(*statement, entity);
    std::string reversed;
    for (auto name = entity.columnNames.rbegin(); name != entity.columnNames.rend(); ++name)
        reversed += (reversed.empty() ? "" : ",") + std::string(*name);
    for (const std::string& select :
         {"SELECT " + reversed + " FROM " + entity.table, entity.allWithDeletedText}) {
        FKDocumentDatabase document(path, FKDocumentDatabase::Intent::OpenExisting);
        auto records = R::findAll(select);
        ASSERT_EQ(records.size(), plain.size()) << select;
        for (const auto& record : records)
            EXPECT_EQ(recordValues(*record), plain[record->identifier()]) << select;
    }
}

TEST_P(FKDRecordChildrenTest, RecordsHoldTheValuesOfAPlainReadWhateverTheColumnOrder) {
    _document.reset();
    expectRowsAsRead<FKDTransaction>(path());
    expectRowsAsRead<FKDSplit>(path());
    expectRowsAsRead<FKDAccount>(path());
}

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value();
}

// A household large enough that its transactions and splits are stepped on threads of their own while
// the records are made: the records hold what a plain query reads, row by row.
TEST(FKDRecordLargeTableTest, ATableReadByThreadsGivesTheRecordsAPlainQueryReads) {
    ScratchFolder folder;
    std::string path = folder.file("large.fkdatabase");
    {
        FKDocumentDatabase document(path);
        FKHouseholdGenerator::generate(12000, 3, 5);
        document.database()->execute("UPDATE transactions SET deleted = 1 WHERE identifier % 13 = 0");
    }
    FKDocumentDatabase document(path, FKDocumentDatabase::Intent::OpenExisting);
    auto transactionsOf = plainChildren("transactions", "account_id");
    auto splitsOf = plainChildren("splits", "transaction_id");
    std::map<int64_t, std::vector<Value>> plain;
    auto statement = ZuSqlite::defaultDatabase()->createStatement(
        "SELECT identifier, payee_name, memo, amount, date, status FROM transactions WHERE deleted = 0");
    while (statement->step())
        plain[statement->int64Value(0)] = {textOrNull(statement->textValue(1)),
                                           textOrNull(statement->textValue(2)), statement->doubleValue(3),
                                           *statement->dateValue(4), statement->intValue(5)};
    size_t read = 0;
    for (const auto& account : FKDAccount::accounts()) {
        auto transactions = account->transactions();
        EXPECT_EQ(identifiersOf(transactions), transactionsOf[account->identifier()]) << account->name();
        for (const auto& transaction : transactions) {
            std::vector<Value> values;
            for (const char* key : {"payeeName", "memo", "amount", "date", "status"})
                values.push_back(transaction->valueForKey(key));
            EXPECT_EQ(values, plain[transaction->identifier()]) << transaction->identifier();
            EXPECT_EQ(identifiersOf(transaction->splits()), splitsOf[transaction->identifier()]);
            ++read;
        }
    }
    EXPECT_GT(read, 10000u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKDRecordChildrenTest, ::testing::Values(2u, 7u, 13u));
} // namespace
