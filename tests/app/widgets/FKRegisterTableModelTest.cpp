/*
 * Checks the table model behind the register: what its cells return for each role, how rows are
 * found by identifier, how they sort, and when the model resets. The fixture gives the model an
 * account of a sample household, and expected values come from the transactions themselves and
 * from the register's running balances. An edit reaches the model only after save() and a turn of
 * the event loop, as a reset that may move rows, so tests that edit must process events before
 * they read rows again.
 */
#include "FKRegisterTableModel.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDownloadMatcher.h"
#include "FKRegister.h"
#include "FKRegisterColumns.h"
#include "FKTransactionDataSource.h"
#include "HouseholdDocument.h"
#include "LocalDateText.h"
#include "ProcessEventsUntil.h"
#include "QtText.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
class FKRegisterTableModelTest : public ::testing::Test {
protected:
    FKRegisterTableModelTest() : household(400) {
        // Several tests need many rows, one of them more than 50, so the largest account is used.
        account = largestAccount(*household.database);
        model().setAccount(account);
    }
    FKRegisterTableModel& model() { return household.models->transactions(); }
    // A tag from FKRegisterColumns serves directly as the column number, so its values must match
    // the model's column order.
    QVariant cell(int row, int tag, int role = Qt::DisplayRole) {
        return model().data(model().index(row, tag), role);
    }
    // The first row whose transaction answers `test`.
    template <class Test> int rowWhere(Test test) {
        for (int row = 0; row < model().rowCount(); ++row)
            if (test(*model().transactionAt(row))) return row;
        // Callers must rule out -1 before using the result as a row.
        return -1;
    }

    HouseholdDocument household;
    FKDAccount::Pointer account;
};

TEST_F(FKRegisterTableModelTest, PassesTheModelTesterWhileTheRowsChange) {
    QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Sorting by payee first makes the edit below go through a model that is not in date order.
    model().sort(FKRegisterColumns::kPayeeName, Qt::DescendingOrder);
    auto transaction = model().transactionAt(3);
    transaction->setAmount(transaction->amount() + 1);
    transaction->save();
    ASSERT_TRUE(processEventsUntil([&] { return model().rowOfIdentifier(transaction->identifier()) >= 0; }));
    // Removing the account while the tester is attached also checks the change to an empty model.
    model().setAccount(nullptr);
    EXPECT_EQ(model().rowCount(), 0);
}

// The rows come back in the order asked, a transaction asked twice twice, and one not shown as -1.
TEST_F(FKRegisterTableModelTest, FindsTheRowsOfSeveralTransactionsInTheOrderAsked) {
    ASSERT_GT(model().rowCount(), 20);
    auto id = [&](int row) { return static_cast<qint64>(model().transactionAt(row)->identifier()); };
    int last = model().rowCount() - 1;
    // The answer has one entry for each identifier asked, in the same place, so callers can pair
    // the two lists by index.
    EXPECT_EQ(model().rowsOfIdentifiers({id(last), -5, id(0), id(last), id(7)}),
              (QList<int>{last, -1, 0, last, 7}));
    EXPECT_EQ(model().rowsOfIdentifiers({}), QList<int>{});
    EXPECT_EQ(model().rowOfIdentifier(id(7)), 7);
    EXPECT_EQ(model().rowOfIdentifier(-5), -1);
}

TEST_F(FKRegisterTableModelTest, CellsShowStatusSplitsRunningBalancesAndNegativesInRed) {
    ASSERT_GT(model().rowCount(), 50);
    EXPECT_EQ(model().columnCount(), 10);
    int split = rowWhere([](FKDTransaction& t) { return t.hasSplits(); });
    // The amount must be negative as well, because this row also serves for the check of red text.
    int plain = rowWhere([](FKDTransaction& t) { return !t.hasSplits() && t.realAmount() < 0; });
    ASSERT_GE(split, 0);
    ASSERT_GE(plain, 0);
    EXPECT_FALSE(cell(split, FKRegisterColumns::kIcon, Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell(plain, FKRegisterColumns::kIcon, Qt::DecorationRole).isNull());
    // The status is given as an image only; its display value is null.
    EXPECT_FALSE(cell(plain, FKRegisterColumns::kStatusImage, Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell(plain, FKRegisterColumns::kStatusImage).isNull());

    auto transaction = model().transactionAt(plain);
    FKRegister& reg = *household.database->accountRegister();
    EXPECT_EQ(cell(plain, FKRegisterColumns::kBalance).toString(),
              toQString(*reg.balanceForTransaction(*transaction)));
    EXPECT_EQ(cell(plain, FKRegisterColumns::kRealAmount).toString(),
              toQString(transaction->realAmountAsMoney().description()));
    EXPECT_EQ(cell(plain, FKRegisterColumns::kRealAmount, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_EQ(cell(plain, FKRegisterColumns::kRealAmount, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(cell(plain, FKRegisterColumns::kPayeeName).toString(), toQString(transaction->payeeName()));
    // The register writes its dates as every other window does.
    EXPECT_EQ(cell(plain, FKRegisterColumns::kDate).toString(),
              toQString(LocalDateText::medium(*transaction->date())));
    EXPECT_EQ(cell(plain, 0, FKRegisterTableModel::IdentifierRole).toLongLong(), transaction->identifier());
    int positive = rowWhere([](FKDTransaction& t) { return t.realAmount() > 0; });
    ASSERT_GE(positive, 0);
    // No colour of its own means that the view draws the amount in its usual text colour.
    EXPECT_TRUE(cell(positive, FKRegisterColumns::kRealAmount, Qt::ForegroundRole).isNull());
}

TEST_F(FKRegisterTableModelTest, WithoutDecimalsAmountsAreWholeDollars) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // These defaults are shared by the whole process, so the key is removed again before the first
    // check; a failure then cannot leave it set for later tests.
    defaults.setObject(false, "showDecimals");
    QString amount = cell(0, FKRegisterColumns::kRealAmount).toString();
    QString balance = cell(0, FKRegisterColumns::kBalance).toString();
    defaults.removeObject("showDecimals");
    // A currency word, a space, an optional minus and digits grouped by commas up to the end: "$
    // -1,234" matches, "$ 1,234.00" does not.
    QRegularExpression whole(QStringLiteral("^\\S+ -?\\d{1,3}(,\\d{3})*$"));
    EXPECT_TRUE(whole.match(amount).hasMatch()) << amount.toStdString();
    EXPECT_TRUE(whole.match(balance).hasMatch()) << balance.toStdString();
    // The decimals are back without reloading the account, so the setting takes effect on the next
    // read of a cell.
    EXPECT_TRUE(cell(0, FKRegisterColumns::kRealAmount).toString().contains('.'));
}

// SQLite calls this for each statement that starts to run; count is the pointer handed over when
// the trace was set.
int countStatement(unsigned /*type*/, void* count, void* /*statement*/, void* /*sql*/) {
    ++*static_cast<int*>(count);
    return 0;
}

TEST_F(FKRegisterTableModelTest, DataReadsNoDatabaseOverAScreenOfRows) {
    sqlite3* handle = household.database->database()->rawDatabaseHandle();
    int statements = 0;
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countStatement, &statements);
    // The account must have at least 40 rows for this to mean anything, since an index past the
    // end holds no data to read.
    for (int row = 0; row < 40; ++row)
        for (int tag = 0; tag < FKRegisterColumns::kCount; ++tag)
            for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::ForegroundRole, Qt::TextAlignmentRole})
                cell(row, tag, role);
    // The trace has to end here, because it points at a local variable that is gone when the
    // fixture closes the database.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    EXPECT_EQ(statements, 0);
}

TEST_F(FKRegisterTableModelTest, SavingOneTransactionResetsTheModelOnce) {
    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    auto transaction = model().transactionAt(5);
    transaction->setAmount(transaction->amount() + 10);
    transaction->save();
    EXPECT_EQ(resets.count(), 0); // nothing before the action is over
    ASSERT_TRUE(processEventsUntil([&] { return resets.count() > 0; }));
    // Gives a second reset, if one were queued, the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(FKRegisterTableModelTest, SortingByADateKeepsOneDaysRowsInBalanceOrder) {
    model().sort(FKRegisterColumns::kDate, Qt::AscendingOrder);
    FKRegister& reg = *household.database->accountRegister();
    double previous = account->beginningBalance();
    for (int row = 0; row < model().rowCount(); ++row) {
        auto transaction = model().transactionAt(row);
        if (transaction->isVoid()) continue;
        double balance = reg.balanceAmountForTransaction(*transaction);
        // Each balance must be the one before plus the row's amount. From 100, rows of -30 and +50
        // have balances 70 and 120; with the two swapped, the first would show 120 where 100 + 50
        // = 150 is expected. Void rows are skipped because they leave the balance alone, and 0.005
        // allows for rounding below half a cent.
        ASSERT_NEAR(balance, previous + transaction->realAmount(), 0.005) << row;
        previous = balance;
    }
}
} // namespace

// Only a download still awaiting review is set apart, in every column, and says why.
TEST_F(FKRegisterTableModelTest, ADownloadAwaitingReviewIsItalicWithItsReason) {
    struct Case {
        int accepted;
        bool apart;
    } cases[] = {{FKDownloadMatcher::kHandEntered, false},
                 {FKDownloadMatcher::kAwaitingReview, true},
                 {FKDownloadMatcher::kAccepted, false}};
    // The cases run in turn on the same household, so the last one also shows that the italics and
    // the reason go away once a download is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accepted);
        auto transaction = model().transactionAt(0);
        transaction->setAccepted(c.accepted);
        transaction->save();
        ASSERT_TRUE(processEventsUntil([&] { return model().transactionAt(0)->accepted() == c.accepted; }));
        // Looked up again by identifier because the reset after saving may have moved the
        // transaction.
        int row = model().rowOfIdentifier(transaction->identifier());
        for (int tag :
             {FKRegisterColumns::kDate, FKRegisterColumns::kPayeeName, FKRegisterColumns::kBalance}) {
            QVariant font = cell(row, tag, Qt::FontRole);
            // A null font means the cell has no style of its own and counts as not set apart.
            EXPECT_EQ(!font.isNull() && font.value<QFont>().italic(), c.apart);
            EXPECT_EQ(cell(row, tag, Qt::ToolTipRole).toString().contains("awaiting review"), c.apart);
        }
    }
}
