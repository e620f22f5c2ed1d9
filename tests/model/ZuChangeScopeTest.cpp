/*
 * Checks what observers of payees hear when changes are made inside a scope. The fixture notes the
 * notifications in the order they arrive; the tests open a scope in a block, change records and
 * compare the notes after the block, since a scope delivers when its destructor runs. Held changes
 * are merged on the way: at most one note for a property of a record, then those for the record
 * itself, or a single one for the class when several records changed.
 */
#include "ZuChangeScope.h"

#include "FKDMigrationHandler.h"
#include "FKDPayee.h"
#include "InternalInconsistencyException.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
class ZuChangeScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        // Made before the observers are added, so its creation is not among the notes.
        _payee = payee("Grocer");
        // A record's own notification is noted by name, one whose object is the class gets
        // ":class", and a property's gets a leading dot, so one list shows the order across both
        // centers.
        _tokens.push_back(
            FKDPayee::notificationCenter().addObserver("", nullptr, [this](const Notification& n) {
                heard.push_back(n.object == FKDPayee::classObject() ? n.name + ":class" : n.name);
            }));
        _tokens.push_back(FKDPayee::propertyCenter().addObserver(
            "", nullptr, [this](const Notification& n) { heard.push_back("." + n.name); }));
    }

    static FKDPayee::Pointer payee(const std::string& name) {
        auto payee = FKDPayee::create({{"name", name}});
        payee->save();
        return payee;
    }
    static void rename(const FKDPayee::Pointer& payee, const std::string& name) {
        payee->setName(name);
        payee->save();
    }

    ScratchDatabase _scratch;
    FKDPayee::Pointer _payee;
    std::vector<ObserverToken> _tokens;
    std::vector<std::string> heard;
};
} // namespace

TEST_F(ZuChangeScopeTest, NestedScopesHoldEverythingUntilTheOutermostEnds) {
    {
        ZuChangeScope outer;
        {
            ZuChangeScope inner;
            rename(_payee, "Baker");
            rename(_payee, "Butcher");
        }
        EXPECT_TRUE(heard.empty());
        _payee->setBudgetAmount(50.0);
    }
    // Two renames give one ".name", and properties come before the record's own notification.
    EXPECT_EQ(heard, (std::vector<std::string>{".name", ".budgetAmount", "changed"}));
    EXPECT_EQ(_payee->name(), "Butcher");
}

// What observers knew before the scope and what holds after it decide what they hear.
TEST_F(ZuChangeScopeTest, ARecordsLifeInsideTheScopeIsToldByItsOutcome) {
    struct Case {
        const char* what;
        std::function<void(const FKDPayee::Pointer&)> action;
        std::vector<std::string> heard;
    };
    // The rename of a record created in the scope gives no ".name", as nobody knew the record
    // before; deleting and undeleting cancel out to a plain "changed".
    const std::vector<Case> cases = {
        {"created and deleted",
         [](const FKDPayee::Pointer&) {
             auto fleeting = payee("Fleeting");
             rename(fleeting, "Gone");
             fleeting->deleteRecord();
         },
         {}},
        {"created", [](const FKDPayee::Pointer&) { rename(payee("New"), "Newer"); }, {"created", "changed"}},
        {"deleted", [](const FKDPayee::Pointer& p) { p->deleteRecord(); }, {"deleted", "changed"}},
        {"deleted and undeleted",
         [](const FKDPayee::Pointer& p) {
             p->deleteRecord();
             p->undelete();
         },
         {"changed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made outside the scope, so observers know it already; clearing the notes drops its
        // creation.
        auto existing = payee(std::string("Existing ") + c.what);
        heard.clear();
        {
            ZuChangeScope changes;
            c.action(existing);
        }
        EXPECT_EQ(heard, c.heard);
    }
}

// Only a scope of the record's own connection keeps the changes of a record without a row from
// observers.
TEST_F(ZuChangeScopeTest, ASetterOfARecordWithoutARowIsHeardOutsideAScopeOfItsConnection) {
    struct Case {
        const char* what;
        bool ownScope;
        bool otherScope;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"no scope", false, false, {".name"}},
        {"a scope of its connection", true, false, {}},
        {"a scope of another connection", false, true, {".name"}},
    };
    auto other = ZuSqlite::create(":memory:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto draft = FKDPayee::create({});
        heard.clear();
        {
            // Optionals open just the scopes that the case asks for and still close them at the
            // end of the block.
            std::optional<ZuChangeScope> own, another;
            if (c.ownScope) own.emplace();
            if (c.otherScope) another.emplace(other);
            draft->setName("Draft");
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(ZuChangeScopeTest, SeveralRecordsOfAnEntityAreToldAsOneBulkChangeAfterTheirProperties) {
    auto other = payee("Chemist");
    heard.clear();
    {
        ZuChangeScope changes;
        rename(_payee, "Baker");
        rename(other, "Pharmacy");
        // The new payee gets no notification of its own; it goes into the one for the class.
        payee("Cafe");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{".name", ".name", "changed:class"}));
}

TEST_F(ZuChangeScopeTest, ARecordRemovedInsideTheScopeLivesUntilItIsToldOf) {
    std::string seen;
    auto token = FKDPayee::propertyCenter().addObserver(
        "name", nullptr, [&](const Notification& n) { seen = FKDPayee::recordFromNotification(n)->name(); });
    {
        ZuChangeScope changes;
        _payee->setName(std::string("Removed"));
        _payee->remove();
        // Drops the test's own pointer, so the scope's hold on the record is what lets the
        // observer still read its name.
        _payee.reset();
    }
    EXPECT_EQ(seen, "Removed");
}

TEST_F(ZuChangeScopeTest, AnExceptionEndsTheScopeAndDeliversWhatItHeld) {
    try {
        ZuChangeScope changes;
        rename(_payee, "Baker");
        throw std::runtime_error("import failed");
    } catch (const std::runtime_error&) {
    }
    // The destructor ran while the exception left the block, before the handler. The rename that
    // follows is heard at once, which adds two notes to these two.
    EXPECT_EQ(heard, (std::vector<std::string>{".name", "changed"}));
    rename(_payee, "Butcher");
    EXPECT_EQ(heard.size(), 4u); // no scope is left open
}

TEST_F(ZuChangeScopeTest, AnObserverThatThrowsDuringTheDeliveryIsLoggedNotRaised) {
    auto token =
        FKDPayee::notificationCenter().addObserver(ZuChangedNotification, nullptr, [](const Notification&) {
            throw std::runtime_error("observer failed");
        });
    // The delivery runs in the scope's destructor, and an exception leaving a destructor would end
    // the program, as destructors are noexcept by default.
    EXPECT_NO_THROW({
        ZuChangeScope changes;
        rename(_payee, "Baker");
    });
}

TEST_F(ZuChangeScopeTest, EndingChangesThatWereNeverBegunIsRefused) {
    EXPECT_THROW(_scratch.database()->endChanges(), InternalInconsistencyException);
}

// Enough records, told about in turns, for the held records to be found again by their object rather
// than as the record posted about last.
TEST_F(ZuChangeScopeTest, ManyRecordsPostedInTurnsAreEachToldOnce) {
    std::vector<FKDPayee::Pointer> payees;
    for (int i = 0; i < 300; ++i)
        payees.push_back(payee("Payee " + std::to_string(i)));
    heard.clear();
    {
        ZuChangeScope changes;
        // The second round runs backwards, so payee 299 is renamed twice in a row and the others
        // in turns; each still gives one ".name".
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < payees.size(); ++i)
                rename(payees[round == 0 ? i : payees.size() - 1 - i], "Renamed " + std::to_string(round));
    }
    std::vector<std::string> expected(payees.size(), ".name");
    expected.push_back("changed:class");
    EXPECT_EQ(heard, expected);
}
