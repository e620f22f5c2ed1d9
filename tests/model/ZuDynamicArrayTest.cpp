/*
 * Checks a sorted array of records that keeps itself up to date from the notifications of its
 * entity. A finder fills it, a comparator sorts it, and an optional selector with an include
 * object decides which records belong. After that, changes to single records adjust it row by row,
 * while a bulk change refills it. A delegate is merely told that something happened; observers get
 * the kind of change and its row, and a mirror of the rows replays these to prove them complete.
 */
#include "ZuDynamicArray.h"
#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "FKDTransaction.h"
#include "ScratchDatabase.h"
#include "ZuChangeScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using TransactionArray = ZuDynamicArray<FKDTransaction, FKDAccount>;

class ZuDynamicArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        _checking = account("Checking");
        _savings = account("Savings");
        // The finder gives all transactions, the comparator answers negative, zero or positive by
        // date, and "date" names the property whose change sorts a record anew.
        _array = std::make_unique<TransactionArray>([] { return FKDTransaction::transactions(); },
                                                    [](const FKDTransaction& a, const FKDTransaction& b) {
                                                        return a.date() < b.date()
                                                                   ? -1
                                                                   : (b.date() < a.date() ? 1 : 0);
                                                    },
                                                    "date");
        // The selector receives the include object as its second argument; a change of "account"
        // makes the array judge a held record again.
        _array->setIncludeSelector(
            [](const FKDTransaction& t, const std::shared_ptr<FKDAccount>& a) { return t.account() == a; },
            "account", true);
        _array->setIncludeObject(_checking);
        _array->setDelegate([this] { ++_told; });
        _told = 0;
    }

    static std::shared_ptr<FKDAccount> account(const std::string& name) {
        auto a = FKDAccount::create({{"name", name}});
        a->save();
        return a;
    }
    // The day counts days from the reference date. The account is set before the one save, so the
    // array can judge the new record by it.
    static std::shared_ptr<FKDTransaction> transaction(const std::shared_ptr<FKDAccount>& account, double day,
                                                       const std::string& memo) {
        auto t = FKDTransaction::create({{"memo", memo}, {"date", Date(day * 86400)}});
        t->setAccount(account);
        t->save();
        return t;
    }
    std::vector<std::string> memos() const {
        std::vector<std::string> result;
        for (const auto& t : _array->array())
            result.push_back(t->memo());
        return result;
    }

    ScratchDatabase _scratch;
    std::shared_ptr<FKDAccount> _checking, _savings;
    std::unique_ptr<TransactionArray> _array;
    int _told = 0;
};
} // namespace

TEST_F(ZuDynamicArrayTest, FollowsCreatesOfItsAccountOnlyInDateOrder) {
    transaction(_checking, 3, "third");
    transaction(_savings, 2, "elsewhere");
    transaction(_checking, 1, "first");
    EXPECT_EQ(memos(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(_told, 2);
}

TEST_F(ZuDynamicArrayTest, ResortsOnDateAndDropsOnAccountChangeWithoutTakingBack) {
    auto a = transaction(_checking, 1, "a");
    transaction(_checking, 2, "b");
    // No save is needed: the setter's own notification moves the record from day 1 to day 5,
    // behind "b".
    a->setDate(Date(5 * 86400.0));
    EXPECT_EQ(memos(), (std::vector<std::string>{"b", "a"}));
    a->setAccount(_savings);
    EXPECT_EQ(memos(), (std::vector<std::string>{"b"}));
    // Coming back to the account is not enough, even with a save; the record returns when the
    // array is refilled, which setting the same include object again does.
    a->setAccount(_checking);
    a->save();
    EXPECT_EQ(memos(), (std::vector<std::string>{"b"}));
    _array->setIncludeObject(_checking);
    EXPECT_EQ(memos(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ZuDynamicArrayTest, DeletionRemovesHeldRecordsAndIgnoresOthers) {
    auto held = transaction(_checking, 1, "held");
    auto other = transaction(_savings, 1, "other");
    _told = 0;
    other->deleteRecord();
    EXPECT_EQ(_told, 0);
    held->deleteRecord();
    EXPECT_TRUE(memos().empty());
    EXPECT_EQ(_told, 1);
}

TEST_F(ZuDynamicArrayTest, UndeletingAHeldRecordDoesNotHoldItTwice) {
    auto t = transaction(_checking, 1, "once");
    t->deleteRecord();
    t->undelete();
    EXPECT_EQ(memos(), (std::vector<std::string>{"once"}));
    // Without a selector this array takes each transaction, so it already holds the record when
    // the notification posted by hand claims that it came back.
    TransactionArray all([] { return FKDTransaction::transactions(); },
                         [](const FKDTransaction&, const FKDTransaction&) { return 0; }, "date");
    FKDTransaction::notificationCenter().post(ZuUndeletedNotification, t->notificationObject());
    EXPECT_EQ(all.count(), 1u);
}

// A refill sorts what its finder gives out of order, wherever the first record out of place lies, and
// keeps the finder's order among equal dates.
TEST_F(ZuDynamicArrayTest, ARefillSortsWhatTheFinderGivesOutOfOrder) {
    // The first record out of place lies at row 1 in {3, 1, 2}, at row 2 in {1, 3, 2} and {2, 2,
    // 1}, and nowhere in the other two.
    const std::vector<std::vector<double>> cases = {{1, 2, 3}, {3, 1, 2}, {1, 3, 2}, {2, 2, 1}, {1, 1, 1}};
    for (const auto& days : cases) {
        std::vector<std::shared_ptr<FKDTransaction>> found;
        for (double day : days)
            found.push_back(transaction(_checking, day, std::to_string(found.size())));
        TransactionArray array([&] { return found; },
                               [](const FKDTransaction& a, const FKDTransaction& b) {
                                   return a.date() < b.date() ? -1 : (b.date() < a.date() ? 1 : 0);
                               },
                               "date");
        // The expected order comes from a stable sort of row numbers: {2, 2, 1} gives 2, 0, 1,
        // with the two equal days still in the finder's order.
        std::vector<size_t> order(days.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return days[a] < days[b]; });
        ASSERT_EQ(array.count(), days.size());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(array.objectAtIndex(i), found[order[i]])
                << "case starting " << days[0] << ", row " << i;
    }
}

// A finder that gives a record twice leaves it once, at its first place, and it is followed as any.
TEST_F(ZuDynamicArrayTest, ARecordFoundTwiceIsHeldOnce) {
    auto first = transaction(_checking, 1, "first");
    auto second = transaction(_checking, 2, "second");
    // The comparator calls all records equal, so the finder's order stands and shows which of the
    // two places of the repeated record is kept.
    TransactionArray twice(
        [&] {
            return std::vector<std::shared_ptr<FKDTransaction>>{second, first, second};
        },
        [](const FKDTransaction&, const FKDTransaction&) { return 0; }, "date");
    ASSERT_EQ(twice.array(), (std::vector<std::shared_ptr<FKDTransaction>>{second, first}));
    second->deleteRecord();
    EXPECT_EQ(twice.array(), (std::vector<std::shared_ptr<FKDTransaction>>{first}));
}

namespace {
// Follows an array as a table model does: it changes its rows only when told that a change has
// happened, and checks that each "about to" change finds the array as its rows are.
class MirrorModel {
public:
    // Copies the rows before it starts to listen, so that it begins in step with the array. The
    // callback captures this, so the model must stay where it was made.
    explicit MirrorModel(TransactionArray& array)
        : _array(array), _rows(array.array()),
          _token(array.addObserver([this](const ZuArrayChange& change) { apply(change); })) {}

    // Replays one change on the copied rows. An "about to" change returns early, as nothing has
    // moved yet; the others are applied first and compared at the end, so a wrong or missing
    // change shows up at the step where it happens.
    void apply(const ZuArrayChange& change) {
        using Kind = ZuArrayChange::Kind;
        changes.push_back(change);
        switch (change.kind) {
        case Kind::AboutToInsert:
        case Kind::AboutToRemove:
        case Kind::AboutToMove:
        case Kind::AboutToReset:
            EXPECT_EQ(_rows, _array.array());
            return;
        case Kind::Inserted:
            _rows.insert(_rows.begin() + static_cast<std::ptrdiff_t>(change.index),
                         _array.array()[change.index]);
            break;
        case Kind::Removed:
            _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(change.index));
            break;
        case Kind::Moved: {
            auto row = _rows[change.index];
            // Taking the row out first shifts the later ones down by one: moving 0 to 3 in a, b,
            // c, d leaves b, c, d, and "a" goes back in at 2.
            size_t to = change.destination > change.index ? change.destination - 1 : change.destination;
            _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(change.index));
            _rows.insert(_rows.begin() + static_cast<std::ptrdiff_t>(to), row);
            break;
        }
        case Kind::Changed:
            // The rows hold pointers, so a change inside a record leaves them equal; the row
            // number is all that can be checked.
            EXPECT_LT(change.index, _rows.size());
            break;
        case Kind::Reset:
            _rows = _array.array();
            break;
        }
        EXPECT_EQ(_rows, _array.array());
    }

    std::vector<ZuArrayChange> changes;

private:
    TransactionArray& _array;
    std::vector<std::shared_ptr<FKDTransaction>> _rows;
    // Declared last: it starts listening after the rows are copied and is destroyed before them.
    ObserverToken _token;
};

using Kind = ZuArrayChange::Kind;
} // namespace

TEST_F(ZuDynamicArrayTest, InsertionsAndRemovalsAreToldAtTheirRows) {
    transaction(_checking, 2, "b");
    transaction(_checking, 4, "d");
    // The model starts with "b" and "d", so "c" goes in at row 1, "a" at 0 and "e" at 4, one past
    // the last.
    MirrorModel model(*_array);
    transaction(_checking, 3, "c");
    transaction(_checking, 1, "a");
    transaction(_checking, 5, "e");
    transaction(_savings, 1, "elsewhere");
    _array->array()[1]->deleteRecord();
    EXPECT_EQ(memos(), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(model.changes, (std::vector<ZuArrayChange>{{Kind::AboutToInsert, 1},
                                                         {Kind::Inserted, 1},
                                                         {Kind::AboutToInsert, 0},
                                                         {Kind::Inserted, 0},
                                                         {Kind::AboutToInsert, 4},
                                                         {Kind::Inserted, 4},
                                                         {Kind::AboutToRemove, 1},
                                                         {Kind::Removed, 1}}));
}

// A move's destination counts the rows before the move, as a table model's move does.
TEST_F(ZuDynamicArrayTest, ASortKeyChangeIsToldAsAMoveOrInPlace) {
    for (int day = 1; day <= 4; ++day)
        transaction(_checking, day, std::string(1, static_cast<char>('a' + day - 1)));
    MirrorModel model(*_array);
    auto a = _array->array()[0], d = _array->array()[3];
    // Day 3.5 falls between "c" and "d". The move is told with destination 3, in front of "d" as
    // the rows stood before, while the change after it names row 2, where "a" ended up.
    a->setDate(Date(3.5 * 86400));
    EXPECT_EQ(memos(), (std::vector<std::string>{"b", "c", "a", "d"}));
    d->setDate(Date(0.5 * 86400));
    EXPECT_EQ(memos(), (std::vector<std::string>{"d", "b", "c", "a"}));
    // Day 3.6 is still the latest of the four, so "a" keeps row 3 and just the change is told.
    a->setDate(Date(3.6 * 86400));
    EXPECT_EQ(model.changes, (std::vector<ZuArrayChange>{{Kind::AboutToMove, 0, 3},
                                                         {Kind::Moved, 0, 3},
                                                         {Kind::Changed, 2},
                                                         {Kind::AboutToMove, 3, 0},
                                                         {Kind::Moved, 3, 0},
                                                         {Kind::Changed, 0},
                                                         {Kind::Changed, 3}}));
}

TEST_F(ZuDynamicArrayTest, OtherChangesOfAHeldRecordAreToldInPlaceAndALostOneAsARemoval) {
    auto a = transaction(_checking, 1, "a");
    auto b = transaction(_checking, 2, "b");
    auto other = transaction(_savings, 1, "other");
    MirrorModel model(*_array);
    // The memo is not a sort key, so "b" stays in its row; the savings transaction is not held and
    // gives nothing.
    b->setMemo(std::string("B"));
    other->setMemo(std::string("OTHER"));
    a->setAccount(_savings);
    EXPECT_EQ(model.changes,
              (std::vector<ZuArrayChange>{{Kind::Changed, 1}, {Kind::AboutToRemove, 0}, {Kind::Removed, 0}}));
}

// Three records change places at once when the order follows memos but only dates are watched.
TEST_F(ZuDynamicArrayTest, AResortThatMovesSeveralRecordsIsAReset) {
    TransactionArray byMemo(
        [] { return FKDTransaction::transactions(); },
        [](const FKDTransaction& x, const FKDTransaction& y) { return x.memo().compare(y.memo()); }, "date");
    auto a = transaction(_checking, 1, "a");
    auto b = transaction(_checking, 2, "b");
    auto c = transaction(_checking, 3, "c");
    byMemo.updateArray();
    // The new memos leave the rows as they are, a, b, c, though sorted by memo they would be c, b,
    // a. The order catches up when a date changes below.
    a->setMemo(std::string("z"));
    b->setMemo(std::string("y"));
    std::vector<ZuArrayChange> changes;
    auto token = byMemo.addObserver([&](const ZuArrayChange& change) { changes.push_back(change); });
    c->setDate(Date(9 * 86400.0));
    EXPECT_EQ(byMemo.array(), (std::vector<std::shared_ptr<FKDTransaction>>{c, b, a}));
    // From a, b, c to c, b, a takes more than one move, so the array tells a reset; the change of
    // "c" follows at its new row 0.
    EXPECT_EQ(changes, (std::vector<ZuArrayChange>{{Kind::AboutToReset}, {Kind::Reset}, {Kind::Changed, 0}}));
}

TEST_F(ZuDynamicArrayTest, ABulkChangeRefillsTheArrayOnceAndObserversComeAndGo) {
    transaction(_checking, 5, "old");
    _told = 0;
    MirrorModel model(*_array);
    std::vector<ZuArrayChange> second;
    auto token = _array->addObserver([&](const ZuArrayChange& change) { second.push_back(change); });
    {
        // Two creations in one scope arrive as a single change of the class, which gives one
        // refill, one reset and one call of the delegate.
        ZuChangeScope changes;
        transaction(_checking, 2, "new");
        transaction(_checking, 7, "newer");
    }
    EXPECT_EQ(memos(), (std::vector<std::string>{"new", "old", "newer"}));
    EXPECT_EQ(model.changes, (std::vector<ZuArrayChange>{{Kind::AboutToReset}, {Kind::Reset}}));
    EXPECT_EQ(_told, 1);
    // Ends the second observer, so the refill for the savings account adds its two changes to the
    // model's list alone.
    token.reset();
    _array->setIncludeObject(_savings);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(model.changes.size(), 4u);
}
