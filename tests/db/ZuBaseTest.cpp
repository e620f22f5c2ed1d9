/*
 * Exercises the record base class through Item, a small record type over one table, in a scratch
 * database that the fixture creates for a test and installs as the default. Records come from rows
 * through createWithStatement or from dictionaries through createWithInitialValues, and save()
 * then picks saveNew, saveExisting or neither. The call counters show which of these ran, and the
 * duringSave hook starts nested or failing saves from inside a running one. The default database
 * has to be in place before records are found or saved, and is taken away again after the test.
 */
#include "ZuBase.h"
#include "InternalInconsistencyException.h"
#include "PropertyList.h"
#include "ScratchFolder.h"
#include "ZuException.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {
// A minimal record class over "items (identifier integer PRIMARY KEY, name text)".
class Item : public ZuBase {
public:
    static constexpr const char* kEntityName = "Item";
    // Means that the record has no row yet: newRecord() compares with it and saveNew replaces it
    // by the row's identifier. No stored row may therefore use this largest value.
    static constexpr int64_t kNewRecordMarker = std::numeric_limits<int64_t>::max();

    Item(int64_t identifier, std::optional<std::string> name)
        : identifier(identifier), name(std::move(name)) {}
    // Leaves identifier at the marker, so the record counts as new. The name stays unset when the
    // key is missing or string() gives null.
    explicit Item(const Value::Dictionary& initialValues) : ZuBase(initialValues) {
        if (auto text = initialValues.count("name") ? initialValues.at("name").string() : nullptr)
            name = *text;
    }

    static std::shared_ptr<Item> createWithInitialValues(const Value::Dictionary& initialValues) {
        return std::make_shared<Item>(initialValues);
    }
    // Shows that it runs before the save, with the same values.
    void postCreate(const Value::Dictionary& initialValues) override {
        // Applies to named records alone: "Salary" with the suffix "!" becomes "Salary!".
        if (name && initialValues.count("suffix")) *name += initialValues.at("suffix").stringValue();
    }

    // Builds the record from the statement's current row. Without shouldRemember the caller gets a
    // fresh object. Otherwise the identity map decides: a record already live keeps its address
    // and takes over the row's name, so earlier holders see the newer value.
    static std::shared_ptr<Item> createWithStatement(ZuSqliteStatement& statement, bool shouldRemember) {
        int64_t identifier = statement.int64Value(statement.selectIndexForProperty("identifier"));
        auto name = statement.textValue(statement.selectIndexForProperty("name"));
        if (!shouldRemember) return std::make_shared<Item>(identifier, name);
        auto& live = existingObjects<Item>();
        // insert replaces whatever is held under the key, so it runs just for an identifier that
        // is not live yet. Otherwise one row would end up with two objects.
        if (!live.contains(MakeKeyForIdentifier(identifier)))
            live.insert(MakeKeyForIdentifier(identifier), std::make_shared<Item>(identifier, name));
        auto item = std::static_pointer_cast<Item>(live.find(MakeKeyForIdentifier(identifier)));
        item->name = name;
        return item;
    }

    bool newRecord() const override { return identifier == kNewRecordMarker; }
    void saveNew() override {
        ++saveNewCalls;
        // The hook runs before the INSERT, while identifier is still the marker, so a save started
        // from it meets a record that is still new.
        if (duringSave) duringSave(*this);
        auto insert = requireDefaultDatabase()->cachedStatement("INSERT INTO items (name) VALUES (?1)");
        insert->bindText(name, 1);
        insert->step();
        identifier = requireDefaultDatabase()->lastInsertRowId();
        setHasModifiedData(false);
    }
    // Runs no SQL: counting the call is enough to show that save() walked the record.
    void saveExisting() override {
        ++saveExistingCalls;
        if (duringSave) duringSave(*this);
    }
    using ZuBase::hasModifiedData;

    int64_t identifier = kNewRecordMarker;
    std::optional<std::string> name;
    int saveNewCalls = 0;
    int saveExistingCalls = 0;
    std::function<void(Item&)> duringSave;
};

// Turns a mismatch between Item and what ZuRecordClass asks for into a build error instead of a
// failing test.
static_assert(ZuRecordClass<Item>);

// A record class that overrides nothing.
class Bare : public ZuBase {};

class ZuBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db->execute("CREATE TABLE items (identifier integer PRIMARY KEY, name text)");
        // The rows get the identifiers 1 and 2, so the first record that a test saves becomes 3.
        db->execute("INSERT INTO items (name) VALUES ('Rent'), ('Groceries')");
        ZuSqlite::setDefaultDatabase(db);
    }
    void TearDown() override { ZuSqlite::setDefaultDatabase(nullptr); }

    // Declared before db, whose path comes from it. Members are destroyed in reverse order, so the
    // fixture lets go of the database before the folder goes.
    ScratchFolder folder;
    std::shared_ptr<ZuSqlite> db = ZuSqlite::create(folder.file("records.fkdatabase"));
};

// save() on a Bare gives the reason of newRecord, because it has to know whether the record is new
// before it can choose a saving method.
TEST_F(ZuBaseTest, OperationsARecordClassMustSupplyRaise) {
    struct Case {
        std::function<void(Bare&)> call;
        const char* reason;
    };
    const Case cases[] = {
        {[](Bare& r) { (void)r.newRecord(); }, "cannot call ZuBase::newRecord"},
        {[](Bare& r) { r.save(); }, "cannot call ZuBase::newRecord"},
        {[](Bare& r) { r.deleteRecord(); }, "cannot call ZuBase::delete"},
        {[](Bare& r) { r.remove(); }, "cannot call ZuBase::remove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Bare record;
        try {
            c.call(record);
            ADD_FAILURE() << "no exception";
        } catch (const InternalInconsistencyException& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

TEST_F(ZuBaseTest, SaveInsertsANewRecordAndWritesBackAnExistingOne) {
    auto item = std::make_shared<Item>(Value::Dictionary{});
    item->name = "Salary";
    EXPECT_TRUE(item->hasModifiedData()) << "made from initial values";
    item->save();
    EXPECT_EQ(item->saveNewCalls, 1);
    EXPECT_EQ(item->identifier, 3);
    EXPECT_FALSE(item->hasModifiedData());
    item->save();
    EXPECT_EQ(item->saveExistingCalls, 0) << "nothing in memory is unsaved";
    // Merely existing is enough: a record made from initial values counts as unsaved, and while it
    // lives the clean item is walked again.
    auto unsaved = std::make_shared<Item>(Value::Dictionary{});
    item->save();
    EXPECT_EQ(item->saveExistingCalls, 1) << "the record may reach an unsaved one";
    unsaved.reset();
    // The other unsaved record is gone, so it takes the item's own flag to bring about the next
    // saveExisting.
    item->setAsModified();
    EXPECT_TRUE(item->hasModifiedData());
    item->save();
    EXPECT_EQ(item->saveExistingCalls, 2);
}

// A clean record reached from a save is walked only while some unsaved record is not being saved
// itself: that one could be reached through it.
TEST_F(ZuBaseTest, ACleanRecordIsWalkedWhileAnUnsavedRecordWaitsOutsideTheSave) {
    struct Case {
        const char* name;
        bool nested; // the clean record is saved from a second new record's save
        bool otherUnsaved;
        // The saveExisting calls expected on the clean record while outer is being saved.
        int walks;
    };
    const Case cases[] = {
        {"every unsaved record is being saved", false, false, 0},
        {"two nested saves hold every unsaved record", true, false, 0},
        {"another record waits unsaved", false, true, 1},
        {"another record waits unsaved beside nested saves", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clean = ZuBase::findAll<Item>("SELECT identifier,name FROM items ORDER BY identifier").front();
        // findAll can hand back the object that an earlier case left in the identity map, with its
        // count still standing.
        clean->saveExistingCalls = 0;
        auto inner = std::make_shared<Item>(Value::Dictionary{});
        inner->duringSave = [&](Item&) { clean->save(); };
        auto outer = std::make_shared<Item>(Value::Dictionary{});
        // Nested, the chain is outer, inner, clean, with both new records in the middle of their
        // saves when clean is reached. Otherwise outer saves clean directly.
        outer->duringSave = [&](Item&) { c.nested ? inner->save() : clean->save(); };
        auto other = c.otherUnsaved ? std::make_shared<Item>(Value::Dictionary{}) : nullptr;
        // An inner that takes no part would itself be an unsaved record waiting outside the save,
        // and would turn the expected 0 walks into 1.
        if (!c.nested) inner.reset();
        outer->save();
        EXPECT_EQ(clean->saveExistingCalls, c.walks);
        // Once the saves are over, nothing counts as being saved.
        clean->save();
        // The other record, if there is one, still waits, so this save walks clean once more: 1
        // becomes 2, and 0 stays 0.
        EXPECT_EQ(clean->saveExistingCalls, c.walks * 2);
    }
}

TEST_F(ZuBaseTest, ASaveFromInsideTheSameSaveReturnsAtOnce) {
    auto item = std::make_shared<Item>(Value::Dictionary{});
    // The item has no row yet when it saves itself again. If save() did not notice that it is
    // already running, saveNew and the hook would call each other without end.
    item->duringSave = [](Item& self) { self.save(); }; // a child saving its parent back
    item->save();
    EXPECT_EQ(item->saveNewCalls, 1);
    EXPECT_EQ(item->saveExistingCalls, 0);
}

TEST_F(ZuBaseTest, ARecordWhoseSaveRaisedCanBeSavedAgain) {
    auto item = ZuBase::findAll<Item>("SELECT identifier,name FROM items ORDER BY identifier").front();
    item->duringSave = [](Item&) { throw ZuException("disk I/O error", 10); };
    // The record comes clean from its row, so without the flag save() would have nothing to do and
    // would not reach the hook.
    item->setAsModified();
    EXPECT_THROW(item->save(), ZuException);
    item->duringSave = nullptr;
    item->save();
    // The count goes up before the hook throws, so the failed attempt and the repeated one make 2.
    // A record still marked as being saved, or already taken for saved, would leave it at 1.
    EXPECT_EQ(item->saveExistingCalls, 2);
}

TEST_F(ZuBaseTest, FindAllDeliversOneLiveObjectPerRowInRowOrder) {
    auto items = ZuBase::findAll<Item>("SELECT identifier,name FROM items ORDER BY identifier");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name, "Rent");
    EXPECT_EQ(items[1]->name, "Groceries");
    auto again = ZuBase::findAll<Item>("SELECT identifier,name FROM items ORDER BY name");
    ASSERT_EQ(again.size(), 2u);
    // Pointers are compared, not names. By name "Groceries" comes before "Rent", so the same two
    // objects return in swapped order.
    EXPECT_EQ(again[0], items[1]);
    EXPECT_EQ(again[1], items[0]);
    EXPECT_EQ(db->existingObjectsForEntity("Item").size(), 2u);
    EXPECT_TRUE(ZuBase::findAll<Item>("SELECT identifier,name FROM items WHERE name = 'none'").empty());
}

TEST_F(ZuBaseTest, FindAllOnAnotherDatabaseKeepsTheRecordsOutOfTheIdentityMap) {
    auto sync = ZuSqlite::create(folder.file("handheld.fkdatabase"));
    sync->execute("CREATE TABLE items (identifier integer PRIMARY KEY, name text)");
    sync->execute("INSERT INTO items (name) VALUES ('Phone')");
    const std::string select = "SELECT identifier,name FROM items";
    auto first = ZuBase::findAll<Item>(sync, select);
    auto second = ZuBase::findAll<Item>(sync, select);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->name, "Phone");
    // Two reads of one row give two objects, since neither database remembers them. The default
    // database stays untouched as well, although its own items could carry the same identifiers.
    EXPECT_NE(first[0], second[0]);
    EXPECT_TRUE(db->existingObjectsForEntity("Item").empty());
    EXPECT_TRUE(sync->existingObjectsForEntity("Item").empty());
}

TEST_F(ZuBaseTest, FindingNeedsADatabase) {
    const std::string select = "SELECT identifier,name FROM items";
    ZuSqlite::setDefaultDatabase(nullptr);
    // Leaving the database out and passing a null one have to end in the same error.
    for (auto find : std::initializer_list<std::function<void()>>{
             [&] { ZuBase::findAll<Item>(select); }, [&] { ZuBase::findAll<Item>(nullptr, select); }}) {
        try {
            find();
            ADD_FAILURE() << "found";
        } catch (const InternalInconsistencyException& e) {
            EXPECT_EQ(e.reason(), "default database not set");
        }
    }
}

TEST_F(ZuBaseTest, LoadSavesOneCompletedRecordPerDictionaryInOrder) {
    std::string path = folder.file("items.plist");
    PropertyList::writeFile(path, Value::Array{Value::Dictionary{{"name", "Salary"}, {"suffix", "!"}},
                                               Value::Dictionary{{"name", "Bonus"}}});
    ZuBase::load<Item>(path);
    // Identifiers above 2 leave out the rows of SetUp. "Salary!" proves that postCreate had run
    // when the record was inserted.
    auto rows =
        db->createStatement("SELECT name FROM items WHERE identifier > 2 ORDER BY identifier")->execute();
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Salary!"}, {"Bonus"}}));

    PropertyList::writeFile(path, Value::Array{});
    ZuBase::load<Item>(path);
    // Two rows from SetUp and two from the first file: the empty array is accepted and adds
    // nothing.
    EXPECT_EQ(db->createStatement("SELECT count(*) FROM items")->executeSingleIntegerResult(), 4);
}

TEST_F(ZuBaseTest, LoadRefusesAnythingButAnArrayOfDictionaries) {
    struct Case {
        const char* name;
        std::string path;
    };
    PropertyList::writeFile(folder.file("dictionary.plist"), Value::Dictionary{{"name", "Rent"}});
    // Begins with a valid dictionary, so that a load which saved records before meeting the string
    // would show up in the count below.
    PropertyList::writeFile(folder.file("mixed.plist"),
                            Value::Array{Value::Dictionary{{"name", "Rent"}}, "Rent"});
    const Case cases[] = {
        {"no path", ""},
        {"missing file", folder.file("missing.plist")},
        {"text file", folder.write("text.plist", "not a property list")},
        {"dictionary", folder.file("dictionary.plist")},
        {"array with a string", folder.file("mixed.plist")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ZuBase::load<Item>(c.path), InternalInconsistencyException);
    }
    EXPECT_EQ(db->createStatement("SELECT count(*) FROM items")->executeSingleIntegerResult(), 2);
}

TEST_F(ZuBaseTest, TheRegistriesOfARecordClassAreItsEntitysOnTheDefaultDatabase) {
    // The addresses are compared, so each call has to return the registry itself; an equal copy
    // would fail.
    EXPECT_EQ(&ZuBase::existingObjects<Item>(), &db->existingObjectsForEntity("Item"));
    EXPECT_EQ(&ZuBase::newObjects<Item>(), &db->newObjectsForEntity("Item"));
    EXPECT_EQ(&ZuBase::notificationCenter<Item>(), &db->notificationCenterForEntity("Item"));
}
} // namespace
