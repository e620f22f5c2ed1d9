/*
 * Exercises the record classes against a migrated scratch database, comparing the object in
 * memory, the row in its table and the notifications heard. The usual path is create, set, save,
 * then find again. While a class's identity map holds a record, a finder fills that same object
 * from its row; tests that must prove what was stored empty the map first, so that find has to
 * build a new object. Records read with an explicit database argument follow another path: they
 * stay out of the map and out of the open file's notifications.
 */
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDMigrationHandler.h"
#include "FKDPayee.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "InternalInconsistencyException.h"
#include "ScratchDatabase.h"
#include "UserDefaults.h"
#include "ZuChangeScope.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

namespace {
// Each test gets its own fixture, and with it a scratch database that is migrated before the test
// body runs.
class FKDRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FKDMigrationHandler::migrate()); }

    // Every record notification of an entity, as "name" or "name:class" for the bulk one.
    template <class R> std::vector<std::string>& record() {
        _tokens.push_back(R::notificationCenter().addObserver("", nullptr, [this](const Notification& n) {
            _heard.push_back(n.object == R::classObject() ? n.name + ":class" : n.name);
        }));
        // Entities recorded in one test share this one list, in the order their notifications
        // arrive. The reference stays good for the whole test, so a caller may clear the list and
        // go on listening.
        return _heard;
    }

    // The save makes the record leave the new objects and get a row id; tests that listen call
    // this first or clear what was heard.
    std::shared_ptr<FKDAccount> savedAccount(const std::string& name) {
        auto account = FKDAccount::create({{"name", name}});
        account->save();
        return account;
    }

    ScratchDatabase _scratch;
    std::vector<ObserverToken> _tokens;
    std::vector<std::string> _heard;
};
} // namespace

TEST_F(FKDRecordTest, NewRecordGetsRowIdentityAndNotificationsOnSave) {
    auto& heard = record<FKDAccount>();
    auto account = FKDAccount::create();
    EXPECT_TRUE(account->newRecord());
    // Until the first save the identifier is a marker, not a row id, while the uid is there from
    // creation.
    EXPECT_EQ(account->identifier(), FKDRecord::kNewRecordMarker);
    EXPECT_EQ(account->uid().size(), 8u);
    EXPECT_EQ(FKDAccount::newObjects().count(account), 1u);

    account->save();
    EXPECT_FALSE(account->newRecord());
    EXPECT_FALSE(account->hasUnsavedChanges());
    EXPECT_EQ(FKDAccount::newObjects().size(), 0u);
    EXPECT_EQ(FKDAccount::find(account->identifier()), account);
    // One save of a new record sends both names, in this order, and no ":class" entry, since no
    // change scope is open.
    EXPECT_EQ(heard, (std::vector<std::string>{"created", "changed"}));
}

TEST_F(FKDRecordTest, TheBulkChangedCarriesNoRecord) {
    bool heard = false;
    auto token = FKDAccount::notificationCenter().addObserver(
        ZuChangedNotification, nullptr, [&](const Notification& n) {
            // Runs for each "changed" of the class, so a notification carrying one of the two
            // accounts would fail here.
            EXPECT_EQ(FKDAccount::recordFromNotification(n), nullptr);
            heard = true;
        });
    {
        // The inner braces close the scope before heard is checked; within it the two saves are
        // gathered into the bulk notification.
        ZuChangeScope changes;
        savedAccount("One");
        savedAccount("Two");
    }
    EXPECT_TRUE(heard);
}

TEST_F(FKDRecordTest, RecordCreatedWithIdentifierIsWrittenByReplaceAndEntersTheMap) {
    // Giving an identifier makes the record count as not new although no row 5 exists yet. A plain
    // UPDATE would match nothing, so the save has to insert or replace.
    auto currency = FKDCurrency::create({{"identifier", 5}, {"symbol", "CHF"}, {"conversion", 1.1}});
    EXPECT_FALSE(currency->newRecord());
    currency->save();
    EXPECT_TRUE(FKDCurrency::existingObjects().contains(5));
    auto rows = _scratch.database()->createStatement("SELECT identifier, symbol FROM currencies")->execute();
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"5", "CHF"}}));
}

TEST_F(FKDRecordTest, EveryPropertyRoundTripsThroughItsRow) {
    // Neither the currency nor the category is saved by the test itself; both must have rows by
    // the time the account's row holds their identifiers.
    auto currency = FKDCurrency::create({{"symbol", "EUR"}});
    auto category = FKDCategory::create({{"name", "Auto"}});
    auto account = FKDAccount::create({{"name", "Checking"}});
    account->setCurrency(currency);
    account->setCategory(category);
    account->setBeginningBalance(12.5);
    account->setLastStatementClosingDate(Date(86400.0 * 30));
    account->setOnlineLogin(Value::Data{1, 2, 3});
    account->setIncludeInMasterBalance(true);
    account->save();
    int64_t id = account->identifier();
    auto rows = _scratch.database()
                    ->createStatement("SELECT name, beginning_balance, last_statement_closing_date, "
                                      "currency_id, category_modified FROM accounts")
                    ->execute();
    // The closing date is stored as seconds, 86400 * 30 = 2592000, and category_modified is 1
    // because setCategory raised the flag.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Checking", "12.5", "2592000.0",
                                                 std::to_string(currency->identifier()), "1"}));

    // Only the accounts' map is emptied: the account must come back as a new object, while its
    // currency and category are still held and must be the very same ones. The old account stays
    // alive in its variable, so the new one cannot share its address.
    FKDAccount::existingObjects().clear();
    auto reread = FKDAccount::find(id);
    ASSERT_NE(reread, account);
    EXPECT_EQ(reread->name(), "Checking");
    EXPECT_EQ(reread->currency(), currency);
    EXPECT_EQ(reread->category(), category);
    EXPECT_DOUBLE_EQ(reread->beginningBalance(), 12.5);
    EXPECT_EQ(reread->lastStatementClosingDate(), Date(86400.0 * 30));
    EXPECT_EQ(reread->onlineLogin(), (Value::Data{1, 2, 3}));
    EXPECT_TRUE(reread->includeInMasterBalance());
    // The test never calls setName: the name given at creation raised the flag, and the row kept
    // it.
    EXPECT_TRUE(reread->nameModified());
    EXPECT_FALSE(reread->hasUnsavedChanges());
}

// An integer or flag column holds a value of another type as its row will: as the column binds it.
// Null stays null until the row is written, which holds 0 then.
TEST_F(FKDRecordTest, IntegerAndFlagColumnsHoldWhatTheirRowsWill) {
    struct Case {
        int column;
        // What is given to the column, what the record answers before the save, and what a new
        // object reads from the row.
        Value set, held, reread;
    };
    // 2.9 loses its fraction and becomes 2, the text "12" is parsed, and -2147483647 - 1.0 is a
    // double equal to INT32_MIN, the lowest value an int column takes. A flag turns 5 into true.
    // In the two null cases held and reread differ, since the row gets 0 or false.
    const Case cases[] = {
        {FKDAccount::kTypeIndex, Value(int64_t{3}), Value(int64_t{3}), Value(int64_t{3})},
        {FKDAccount::kTypeIndex, Value(2.9), Value(int64_t{2}), Value(int64_t{2})},
        {FKDAccount::kTypeIndex, Value("12"), Value(int64_t{12}), Value(int64_t{12})},
        {FKDAccount::kTypeIndex, Value(-2147483647 - 1.0), Value(int64_t{INT32_MIN}),
         Value(int64_t{INT32_MIN})},
        {FKDAccount::kTypeIndex, Value(), Value(), Value(int64_t{0})},
        {FKDAccount::kIncludeInMasterBalance, Value(true), Value(true), Value(true)},
        {FKDAccount::kIncludeInMasterBalance, Value(int64_t{5}), Value(true), Value(true)},
        {FKDAccount::kIncludeInMasterBalance, Value(), Value(), Value(false)},
    };
    for (const auto& c : cases) {
        auto account = savedAccount("Checking");
        account->setValueAt(c.column, c.set);
        EXPECT_EQ(account->valueAt(c.column), c.held) << c.set.stringValue();
        account->save();
        int64_t id = account->identifier();
        // Without this the finder would return the object just set, and the reread value would not
        // be shown to come from a new one.
        FKDAccount::existingObjects().clear();
        EXPECT_EQ(FKDAccount::find(id)->valueAt(c.column), c.reread) << c.set.stringValue();
    }
}

// The default records take no value for most columns: their integers and flags are written as 0.
TEST_F(FKDRecordTest, IntegersAndFlagsNotGivenAreWrittenAsZero) {
    // SQLite's typeof tells a stored 0 from a NULL, which would answer "null" here.
    FKDCategory::createWithInitialValues({{"name", "Auto"}})->save();
    auto rows = _scratch.database()
                    ->createStatement("SELECT typeof(palm_record_id), typeof(deleted), typeof(name), "
                                      "typeof(budget_amount) FROM categories")
                    ->execute();
    EXPECT_EQ(rows[0], (std::vector<std::string>{"integer", "integer", "text", "real"}));
}

TEST_F(FKDRecordTest, SettersChangeOnlyOnADifferentValue) {
    auto account = savedAccount("Savings");
    int announced = 0;
    auto token = FKDAccount::propertyCenter().addObserver("name", account->notificationObject(),
                                                          [&](const Notification&) { ++announced; });
    auto& heard = record<FKDAccount>();
    // Creating the account with a name has raised these flags; they are lowered and saved so that
    // the checks after the second setName show that it raised them again.
    account->setNameModified(false);
    account->setModified(false);
    account->save();
    heard.clear();

    account->setName(std::string("Savings"));
    EXPECT_FALSE(account->hasUnsavedChanges());
    EXPECT_EQ(announced, 0);

    account->setName(std::string("Rainy day"));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(account->hasUnsavedChanges());
    EXPECT_TRUE(account->modified());
    EXPECT_TRUE(account->nameModified());
    // A property change is announced at once, the record's own "changed" only when it is saved.
    EXPECT_TRUE(heard.empty());
    account->save();
    EXPECT_EQ(heard, (std::vector<std::string>{"changed"}));
}

TEST_F(FKDRecordTest, FindersDeliverOneObjectPerRowAndRereadingDropsUnsavedChanges) {
    auto account = savedAccount("Visa");
    account->setName(std::string("Unsaved"));
    // The account is still in the map, so the finder returns it, but refills it from the row:
    // "Unsaved" gives way to "Visa".
    auto found = FKDAccount::findFirstByUid(account->uid());
    EXPECT_EQ(found, account);
    EXPECT_EQ(account->name(), "Visa");
    EXPECT_FALSE(account->hasUnsavedChanges());
    EXPECT_EQ(FKDAccount::findAllByName("visa").front(), account);
}

// Blind to ASCII case only, as LIKE was: other letters match only as they are written.
TEST_F(FKDRecordTest, TextFindersMatchWildcardCharactersOnlyThemselves) {
    for (const char* name : {"100%", "100 percent", "a_b", "axb", "back\\slash", "Émile"})
        savedAccount(name);
    struct Case {
        const char* asked;
        std::vector<std::string> found;
    };
    // "A_B" finds "a_b" but not "axb", so the underscore is no wildcard, and "a\_b" finds nothing,
    // so a backslash escapes nothing. "ÉMILE" finds "Émile" because only ASCII letters differ in
    // case, while "émile" differs in the É itself. A trailing space counts as well.
    for (const Case& c : std::vector<Case>{{"100%", {"100%"}},
                                           {"A_B", {"a_b"}},
                                           {"%", {}},
                                           {"back\\slash", {"back\\slash"}},
                                           {"BACK\\SLASH", {"back\\slash"}},
                                           {"a\\_b", {}},
                                           {"100\\%", {}},
                                           {"AXB", {"axb"}},
                                           {"axb ", {}},
                                           {"Émile", {"Émile"}},
                                           {"émile", {}},
                                           {"ÉMILE", {"Émile"}}}) {
        std::vector<std::string> found;
        for (const auto& account : FKDAccount::findAllByName(c.asked))
            found.push_back(account->name());
        EXPECT_EQ(found, c.found) << c.asked;
    }
}

TEST_F(FKDRecordTest, RemovedRecordLeavesTheMapSoAReusedRowIdIsANewObject) {
    auto first = savedAccount("Old");
    int64_t id = first->identifier();
    first->remove();
    EXPECT_FALSE(FKDAccount::existingObjects().contains(id));
    auto second = savedAccount("New");
    // SQLite gives a new row the largest row id plus one, so removing the last row frees its id.
    // The variable first still holds the old object, which find must not return for that id.
    EXPECT_EQ(second->identifier(), id);
    EXPECT_EQ(FKDAccount::find(id), second);
    EXPECT_EQ(FKDAccount::find(id)->name(), "New");
}

TEST_F(FKDRecordTest, PurgeAndDeleteAllEmptyTheIdentityMap) {
    auto gone = savedAccount("Gone");
    auto kept = savedAccount("Kept");
    // Deleting marks the record; purging then takes its row away and drops it from the map, while
    // the kept account stays in both.
    gone->deleteRecord();
    FKDAccount::purgeDeleted();
    EXPECT_EQ(FKDAccount::count(), 1);
    EXPECT_FALSE(FKDAccount::existingObjects().contains(gone->identifier()));
    EXPECT_TRUE(FKDAccount::existingObjects().contains(kept->identifier()));

    FKDFinancialInstitute::create({{"name", "Bank"}})->save();
    FKDFinancialInstitute::deleteAllRecords();
    EXPECT_EQ(FKDFinancialInstitute::count(), 0);
    EXPECT_TRUE(FKDFinancialInstitute::existingObjects().empty());
}

TEST_F(FKDRecordTest, DeletingAnAccountCascadesOverItsLoadedTransactionsAndSplits) {
    auto account = savedAccount("Checking");
    auto transaction = FKDTransaction::create();
    account->addTransaction(transaction);
    auto split = FKDSplit::create();
    transaction->addSplit(split);
    // Only the account is saved, yet the transaction and the transaction's split get rows too: the
    // save goes down through both levels of children.
    account->save();
    ASSERT_FALSE(transaction->newRecord());
    ASSERT_FALSE(split->newRecord());
    EXPECT_EQ(split->transaction(), transaction);

    auto& heard = record<FKDTransaction>();
    account->deleteRecord();
    EXPECT_TRUE(transaction->deleted());
    EXPECT_TRUE(split->deleted());
    EXPECT_TRUE(account->transactions().empty());
    // The deleted transaction leaves the plain list but stays in the one that includes deleted
    // records.
    EXPECT_EQ(account->transactionsWithDeleted().size(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"deleted", "changed"}));
    // A record already deleted refuses a second deletion, so a caller has to check deleted()
    // first.
    EXPECT_THROW(account->deleteRecord(), InternalInconsistencyException);
}

TEST_F(FKDRecordTest, ChangingTheParentMovesTheChildBetweenLoadedLists) {
    auto first = FKDTransaction::create();
    auto second = FKDTransaction::create();
    first->save();
    second->save();
    auto split = FKDSplit::create();
    first->addSplit(split);
    split->save();
    EXPECT_EQ(first->splits().size(), 1u);
    // Asking also loads the second list while it is still empty, so the move below has to add the
    // split to a list already in memory.
    EXPECT_TRUE(second->splits().empty());
    // No save follows: both parents' lists change as soon as the link does.
    split->setTransaction(second);
    EXPECT_TRUE(first->splits().empty());
    EXPECT_EQ(second->splits(), (std::vector<std::shared_ptr<FKDSplit>>{split}));
}

TEST_F(FKDRecordTest, HandheldRowsAreDetachedCopiesWithTheirReferences) {
    auto currency = FKDCurrency::create({{"symbol", "USD"}});
    auto account = FKDAccount::create({{"name", "Phone account"}});
    account->setCurrency(currency);
    account->save();
    // The same scratch database serves as the handheld's, so one row can be read both as the open
    // file's record and as a handheld one.
    ZuSqlite::setSyncDatabase(_scratch.database());
    auto a = FKDAccount::find(account->identifier(), _scratch.database());
    auto b = FKDAccount::find(account->identifier(), _scratch.database());
    ASSERT_NE(a, nullptr);
    // Each read with a database argument makes a new object, even for the same row, and its
    // currency is a copy too, not the one the open file holds.
    EXPECT_NE(a, b);
    EXPECT_NE(a, account);
    EXPECT_EQ(a->name(), "Phone account");
    ASSERT_NE(a->currency(), nullptr);
    EXPECT_NE(a->currency(), currency);
    EXPECT_EQ(a->currency()->symbol(), "USD");
    EXPECT_FALSE(a->hasUnsavedChanges());
    // Still only the open file's account: neither copy has entered the map.
    EXPECT_EQ(FKDAccount::existingObjects().size(), 1u);
}

// During a merge the handheld's rows are changed before they are written: the open document's
// observers hear of nothing until a row is written into its file.
TEST_F(FKDRecordTest, ChangesOfAHandheldRowReachNoObserverOfTheOpenFile) {
    auto account = savedAccount("Phone account");
    ZuSqlite::setSyncDatabase(_scratch.database());
    auto handheld = FKDAccount::find(account->identifier(), _scratch.database());
    int announced = 0;
    auto token = FKDAccount::propertyCenter().addObserver("", nullptr, [&](const Notification& n) {
        // The observer listens to every account, so the sender is checked here: only the open
        // file's own may be heard.
        EXPECT_EQ(n.object, account->notificationObject());
        ++announced;
    });
    handheld->setName(std::string("Renamed on the phone"));
    // Setting by column index has to stay silent just as the named setter does.
    handheld->setValueAt(FKDAccount::kName, Value("Again"));
    EXPECT_EQ(announced, 0);
    // Shows that the observer does work, so the 0 above means silence and not a missed
    // registration.
    account->setName(std::string("Renamed here"));
    EXPECT_EQ(announced, 1);
}

TEST_F(FKDRecordTest, ClientUidRequirementLivesInTheDefaultsNotTheRow) {
    auto institute = FKDFinancialInstitute::create({{"name", "Bank"}, {"fid", "1234"}});
    institute->save();
    EXPECT_FALSE(institute->requiresClientUID());
    institute->setRequiresClientUID(true);
    EXPECT_TRUE(institute->requiresClientUID());
    EXPECT_FALSE(institute->hasUnsavedChanges());
    // The setting is kept in a dictionary under the institute's fid, "1234", which is why changing
    // it leaves the record without unsaved changes.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey("FinaceSupport")["1234"].boolValue());
}

// Rows read by one query share their equal long texts; a change on one record leaves the others'.
TEST_F(FKDRecordTest, RecordsSharingATextKeepItWhenOneChanges) {
    auto account = savedAccount("Checking");
    const std::string payee = "Corner Grocery and Garden";
    for (int i = 0; i < 3; ++i) {
        auto transaction = FKDTransaction::createTransaction(account);
        transaction->setPayeeName(payee);
        transaction->setMemo(std::string("a memo long enough"));
        transaction->save();
    }
    // Makes the next query build its records from the rows, so that equal texts can be shared
    // between them.
    FKDTransaction::existingObjects().clear();
    auto read = FKDTransaction::transactions();
    ASSERT_EQ(read.size(), 3u);
    read[0]->setPayeeName(std::string("Somebody Else Entirely"));
    // A null memo is read back as an empty string, which is the "" expected in the second place
    // below.
    read[1]->setMemo(std::nullopt);
    read[0]->save();
    read[1]->save();
    EXPECT_EQ(read[1]->payeeName(), payee);
    EXPECT_EQ(read[2]->payeeName(), payee);
    EXPECT_EQ(read[0]->memo(), "a memo long enough");
    EXPECT_EQ(read[2]->memo(), "a memo long enough");

    // The checks above looked at the objects in memory; this second read shows that the saves
    // wrote each change to its own row only.
    FKDTransaction::existingObjects().clear();
    std::vector<std::string> payees, memos;
    for (const auto& transaction : FKDTransaction::transactions()) {
        payees.push_back(transaction->payeeName());
        memos.push_back(transaction->memo());
    }
    EXPECT_EQ(payees, (std::vector<std::string>{"Somebody Else Entirely", payee, payee}));
    EXPECT_EQ(memos, (std::vector<std::string>{"a memo long enough", "", "a memo long enough"}));
}

// A parent link keeps its identifier when its record goes, and a plain reference to a missing row
// keeps the identifier it was read with: both are written back as they were read.
TEST_F(FKDRecordTest, ReferencesWithoutTheirRecordsKeepTheirIdentifiers) {
    auto account = savedAccount("Checking");
    int64_t accountId = account->identifier();
    auto transaction = FKDTransaction::createTransaction(account);
    transaction->setPayeeName(std::string("Shop"));
    transaction->save();
    int64_t id = transaction->identifier();
    // Written by SQL behind the record's back, and with no category 987 in the table. The records
    // and both maps are then let go, so that find reads this row anew.
    _scratch.database()->execute("UPDATE transactions SET category_id = 987 WHERE identifier = " +
                                 std::to_string(id));
    transaction.reset();
    account.reset();
    FKDTransaction::existingObjects().clear();
    FKDAccount::existingObjects().clear();

    transaction = FKDTransaction::find(id);
    ASSERT_NE(transaction, nullptr);
    EXPECT_EQ(transaction->category(), nullptr);
    // The getter has no record to give, but the value by key still gives the identifier that was
    // read.
    EXPECT_EQ(transaction->valueForKey("category"), Value(int64_t{987}));
    EXPECT_EQ(transaction->valueForKey("account"), Value(accountId));
    FKDAccount::existingObjects().clear(); // the parent link's record goes
    // The transaction does not keep its account alive: once the map lets go of it, the getter
    // gives null.
    EXPECT_EQ(transaction->account(), nullptr);
    // An unrelated change gives the save something to write; both identifiers must come through
    // it, neither nulled nor set to 0.
    transaction->setPayeeName(std::string("Another Shop"));
    transaction->save();
    auto row = _scratch.database()
                   ->createStatement("SELECT account_id, category_id FROM transactions WHERE identifier = " +
                                     std::to_string(id))
                   ->execute();
    EXPECT_EQ(row.at(0), (std::vector<std::string>{std::to_string(accountId), "987"}));
}
