/*
 * Checks the order in which the session controller closes, locks, opens and shows a user's
 * database, and what it does when a step fails or an event comes late. The fake view writes its
 * commands to one list of strings, and a test compares the whole list, so an extra, lacking or
 * misplaced call fails it. Questions such as the path or whether a user is protected are not
 * written. calls() empties the list as it reads it, so a comparison covers what happened since the
 * last one. Later events, such as a password or a conduit start, are played by calling the
 * controller.
 */
#include "FKSessionController.h"

#include "FKBlowfishContext.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {
using User = FKSessionController::User;
using Opening = FKSessionView::Opening;
using State = FKSessionController::State;

// Only the name steers the fake: it gives the path, as in Ann.fkdatabase, and is the key for
// protectedUsers.
const User kAnn{"Ann", "0A1B"}, kBob{"Bob", "9F9F"}, kStandalone{"Standalone", ""};

// Writes each call as a line; answers as the test sets it up.
class FakeSessionView : public FKSessionView {
public:
    std::vector<std::string> calls;
    std::set<std::string> protectedUsers;
    // Held and Refused are answered from inside takeLock(). Waits answers nothing, which leaves
    // the controller waiting until the test calls lockHeld().
    enum class Lock { Held, Refused, Waits } lock = Lock::Held;
    // Results for the coming openings, used up one by one. Once the list is empty an opening
    // succeeds, so a single Incompatible means one failure and then success.
    std::deque<Opening> openings;
    bool contextFits = true;
    std::string moveError;
    Context open;
    std::vector<std::function<void()>> delayed;
    FKSessionController* controller = nullptr;

    std::string databasePath(const User& user) override { return user.name + ".fkdatabase"; }
    bool isProtected(const User& user) override { return protectedUsers.count(user.name) != 0; }
    void askForPassword(const User& user, bool switching) override {
        calls.push_back("askForPassword " + user.name + (switching ? " switching" : ""));
    }
    // The answer arrives before this call returns, so the controller must be ready for it before
    // it asks: with Held, the rest of the opening runs nested in here.
    void takeLock(const std::string& path) override {
        calls.push_back("takeLock " + path);
        if (lock == Lock::Held) controller->lockHeld();
        if (lock == Lock::Refused) controller->lockRefused("in use");
    }
    Opening openDocument(const std::string& path, int& schemaVersion) override {
        calls.push_back("openDocument " + path);
        schemaVersion = 17;
        Opening opening = openings.empty() ? Opening::Opened : openings.front();
        if (!openings.empty()) openings.pop_front();
        return opening;
    }
    bool applyContext(const Context& candidate) override {
        calls.push_back(std::string("applyContext") + (candidate ? " given" : ""));
        if (contextFits) open = candidate;
        return contextFits;
    }
    Context documentContext() override { return open; }
    void showDocument(const User& user) override { calls.push_back("showDocument " + user.name); }
    void promptIfScheduledTransactionsAreDue() override { calls.push_back("prompt"); }
    void forgetDocument() override {
        calls.push_back("forget");
        // The context goes with the document, so a controller that wants to use it again must read
        // documentContext() before this call.
        open = nullptr;
    }
    std::string moveAside(const std::string& path, int schemaVersion) override {
        calls.push_back("moveAside " + path + " " + std::to_string(schemaVersion));
        return moveError;
    }
    void askIncompatible(const std::string& path) override { calls.push_back("askIncompatible " + path); }
    void alert(const std::string& message) override { calls.push_back("alert " + message); }
    void alertAndTerminate(const std::string& message, const std::string&) override {
        calls.push_back("alertAndTerminate " + message);
    }
    void terminate() override { calls.push_back("terminate"); }
    void showSyncWindow(bool shown) override {
        calls.push_back(shown ? "syncWindow shown" : "syncWindow hidden");
    }
    void runAfter(double seconds, std::function<void()> task) override {
        // std::to_string(0.5) gives 0.500000, and its first three characters leave 0.5 in the
        // list.
        calls.push_back("after " + std::to_string(seconds).substr(0, 3));
        delayed.push_back(std::move(task));
    }
    void runDelayed() {
        // The tasks are moved out first, so one that schedules another adds to an emptied list and
        // not to the one being walked. Overtaken tasks run too, since the view has no way to drop
        // them: the controller must recognise a stale one itself.
        auto tasks = std::move(delayed);
        for (auto& task : tasks)
            task();
    }
};

class FKSessionControllerTest : public ::testing::Test {
protected:
    // The view answers the lock through this pointer, so it has to be set before a test starts a
    // session.
    FKSessionControllerTest() { view.controller = &controller; }
    // The calls since the last look.
    std::vector<std::string> calls() { return std::exchange(view.calls, {}); }

    FakeSessionView view;
    FKSessionController controller{view};
};

using Calls = std::vector<std::string>;
// The full run of a good opening without a password. It starts with a forget even when nothing is
// open, takes the lock before touching the file, and prompts only after the document is shown.
const Calls kOpensAnn{"forget",       "takeLock Ann.fkdatabase", "openDocument Ann.fkdatabase",
                      "applyContext", "showDocument Ann",        "prompt"};

struct StartCase {
    const char* what;
    std::set<std::string> protectedUsers;
    FakeSessionView::Lock lock;
    std::deque<Opening> openings;
    Calls expected;
    State state;
};

class FKSessionStart : public FKSessionControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FKSessionStart, StartUpOpensOrAsksOrAlerts) {
    const StartCase& c = GetParam();
    view.protectedUsers = c.protectedUsers;
    view.lock = c.lock;
    view.openings = c.openings;
    // The first argument tells whether the wizard is done; false would leave the controller in
    // FirstRun.
    controller.start(true, kAnn);
    EXPECT_EQ(calls(), c.expected) << c.what;
    EXPECT_EQ(controller.state(), c.state) << c.what;
}

// The rows stop the opening at different points. A refused lock or a failed opening adds a second
// forget before the user is told, and of these rows only the failed migration also ends the
// program. Where the lock or the password is awaited, the list simply breaks off.
INSTANTIATE_TEST_SUITE_P(
    Cases, FKSessionStart,
    ::testing::Values(
        StartCase{"an open database", {}, FakeSessionView::Lock::Held, {}, kOpensAnn, State::DocumentOpen},
        StartCase{"a protected one waits for its password",
                  {"Ann"},
                  FakeSessionView::Lock::Held,
                  {},
                  {"askForPassword Ann"},
                  State::AwaitingPassword},
        StartCase{"the conduit holds the lock",
                  {},
                  FakeSessionView::Lock::Waits,
                  {},
                  {"forget", "takeLock Ann.fkdatabase"},
                  State::WaitingForLock},
        StartCase{"another program holds the lock",
                  {},
                  FakeSessionView::Lock::Refused,
                  {},
                  {"forget", "takeLock Ann.fkdatabase", "forget", "alert in use"},
                  State::NoDocument},
        StartCase{"a schema too old",
                  {},
                  FakeSessionView::Lock::Held,
                  {Opening::Incompatible},
                  {"forget", "takeLock Ann.fkdatabase", "openDocument Ann.fkdatabase", "forget",
                   "askIncompatible Ann.fkdatabase"},
                  State::AskingReset},
        StartCase{"a failed migration",
                  {},
                  FakeSessionView::Lock::Held,
                  {Opening::Fatal},
                  {"forget", "takeLock Ann.fkdatabase", "openDocument Ann.fkdatabase", "forget",
                   "alertAndTerminate A fatal error occured while trying to open the database at "
                   "'Ann.fkdatabase'."},
                  State::NoDocument},
        StartCase{"another program's file",
                  {},
                  FakeSessionView::Lock::Held,
                  {Opening::Foreign},
                  {"forget", "takeLock Ann.fkdatabase", "openDocument Ann.fkdatabase", "forget",
                   "alert Ann.fkdatabase is not a Fenmark database."},
                  State::NoDocument}));

TEST_F(FKSessionControllerTest, BeforeTheWizardNothingOpensNotEvenAfterAConduitSync) {
    controller.start(false, kAnn);
    controller.conduitStarting();
    controller.conduitStopping(kAnn);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(controller.state(), State::FirstRun);
}

TEST_F(FKSessionControllerTest, BeforeTheWizardNeitherTheMenuNorAUserOpensADatabase) {
    controller.start(false, kStandalone);
    controller.openCloseMainWindow(kStandalone);
    controller.chooseUser(kAnn, kStandalone);
    // Run in case the choice was only put off: a queued switch would show up in the list here.
    view.runDelayed();
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(controller.state(), State::FirstRun);
    // The wizard's own way ends the first run.
    controller.reopen(kStandalone, true, nullptr);
    EXPECT_EQ(controller.state(), State::DocumentOpen);
}

// The scheduled prompt follows each successful open once, and no failed one.
TEST_F(FKSessionControllerTest, QuitLeavesAnIncompatibleFileAndResetOpensANewOneWithOnePrompt) {
    view.openings = {Opening::Incompatible};
    controller.start(true, kAnn);
    calls();
    controller.incompatibleAnswered(false);
    EXPECT_EQ(calls(), Calls{"terminate"});

    // The first start used up the queued result, so it is set again. Just one is queued, so the
    // opening after the reset succeeds.
    view.openings = {Opening::Incompatible};
    controller.start(true, kAnn);
    calls();
    controller.incompatibleAnswered(true);
    Calls expected{"moveAside Ann.fkdatabase 17"};
    expected.insert(expected.end(), kOpensAnn.begin(), kOpensAnn.end());
    EXPECT_EQ(calls(), expected);
}

TEST_F(FKSessionControllerTest, AFailedResetMoveAlertsAndQuits) {
    view.openings = {Opening::Incompatible};
    view.moveError = "read-only";
    controller.start(true, kAnn);
    calls();
    controller.incompatibleAnswered(true);
    // The list ends here: after a failed move no new opening is tried. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(calls(), (Calls{"moveAside Ann.fkdatabase 17", "alertAndTerminate read-only"}));
}

TEST_F(FKSessionControllerTest, TheLockWaitEndsInTheOpenOrTheAlert) {
    view.lock = FakeSessionView::Lock::Waits;
    controller.start(true, kAnn);
    calls();
    // Picks up where takeLock() left off, so neither forget nor takeLock is logged again.
    controller.lockHeld();
    EXPECT_EQ(calls(), (Calls{"openDocument Ann.fkdatabase", "applyContext", "showDocument Ann", "prompt"}));
    controller.lockHeld(); // a late signal opens nothing twice
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(FKSessionControllerTest, ChoosingAnotherUserClosesThenOpensAfterTheDelay) {
    controller.start(true, kAnn);
    calls();
    // The second argument is the current user, so this choice changes nothing and not even the
    // delay is asked for.
    controller.chooseUser(kAnn, kAnn);
    EXPECT_EQ(calls(), Calls{});
    controller.chooseUser(kBob, kAnn);
    EXPECT_EQ(calls(), (Calls{"forget", "after 0.5"}));
    view.runDelayed();
    EXPECT_EQ(calls(), (Calls{"forget", "takeLock Bob.fkdatabase", "openDocument Bob.fkdatabase",
                              "applyContext", "showDocument Bob", "prompt"}));
}

TEST_F(FKSessionControllerTest, ADelayedSwitchThatAConduitStartOvertookOpensNothing) {
    controller.start(true, kAnn);
    controller.chooseUser(kBob, kAnn);
    // The task stays in the view's list and does run below, so the controller itself must treat it
    // as overtaken.
    controller.conduitStarting();
    calls();
    view.runDelayed();
    EXPECT_EQ(calls(), Calls{});
    EXPECT_TRUE(controller.inSyncMode());
}

TEST_F(FKSessionControllerTest, ACancelledSwitchToAProtectedUserKeepsTheDocument) {
    view.protectedUsers = {"Bob"};
    controller.start(true, kAnn);
    calls();
    controller.chooseUser(kBob, kAnn);
    // The password is asked for while Ann's document is still open. Forgetting it first would
    // leave nothing to return to on a cancel.
    EXPECT_EQ(calls(), Calls{"askForPassword Bob switching"});
    EXPECT_TRUE(controller.documentOpen());
    controller.passwordCancelled(true);
    EXPECT_EQ(calls(), Calls{});
    EXPECT_TRUE(controller.documentOpen());
}

TEST_F(FKSessionControllerTest, AProtectedStartOpensAfterThePasswordAndCancelQuits) {
    view.protectedUsers = {"Ann"};
    controller.start(true, kAnn);
    calls();
    // The flag matches what askForPassword was given: false at start-up, where there is no
    // document to go back to, so a cancel quits.
    controller.passwordCancelled(false);
    EXPECT_EQ(calls(), Calls{"terminate"});

    controller.start(true, kAnn);
    calls();
    auto context = std::make_shared<FKBlowfishContext>("secret");
    controller.passwordAccepted(kAnn, context);
    EXPECT_EQ(calls(), (Calls{"forget", "takeLock Ann.fkdatabase", "openDocument Ann.fkdatabase",
                              "applyContext given", "showDocument Ann", "prompt"}));
    EXPECT_EQ(view.open, context);
}

// The conduit's kept context may be another password's: the document does not stay open on it.
TEST_F(FKSessionControllerTest,
       AfterTheConduitTheKeptContextMustFitElseThePasswordWindowAndCancelLeavesNoDocument) {
    auto context = std::make_shared<FKBlowfishContext>("secret");
    view.protectedUsers = {"Ann"};
    controller.start(true, kAnn);
    controller.passwordAccepted(kAnn, context);
    calls();
    // The context has to be read before the forget, which clears it in the view. That it comes
    // back below as "applyContext given" proves the order.
    controller.conduitStarting();
    EXPECT_EQ(calls(), (Calls{"forget", "syncWindow shown"}));
    EXPECT_TRUE(controller.inSyncMode());

    // Bob is not in protectedUsers, so here the refused context alone brings up the password
    // window.
    view.contextFits = false;
    controller.conduitStopping(kBob);
    EXPECT_EQ(calls(),
              (Calls{"syncWindow hidden", "forget", "takeLock Bob.fkdatabase", "openDocument Bob.fkdatabase",
                     "applyContext given", "forget", "askForPassword Bob switching"}));
    // The misfit has already closed the document, so this cancel leaves none. The program still
    // goes on, since the flag says switching.
    controller.passwordCancelled(true);
    EXPECT_EQ(controller.state(), State::NoDocument);
}

TEST_F(FKSessionControllerTest, TheConduitsUsersDatabaseOpensWithTheKeptContextAndAStopAloneDoesNothing) {
    controller.conduitStopping(kBob);
    EXPECT_EQ(calls(), Calls{});
    auto context = std::make_shared<FKBlowfishContext>("secret");
    controller.start(true, kAnn);
    // Set after start(), whose opening replaces the view's context with an empty one.
    view.open = context;
    controller.conduitStarting();
    calls();
    controller.conduitStopping(kBob);
    EXPECT_EQ(view.open, context);
    EXPECT_EQ(calls(),
              (Calls{"syncWindow hidden", "forget", "takeLock Bob.fkdatabase", "openDocument Bob.fkdatabase",
                     "applyContext given", "showDocument Bob", "prompt"}));
}

TEST_F(FKSessionControllerTest, CloseMainWindowClosesAndOpenMainWindowOpensTheCurrentUser) {
    controller.start(true, kAnn);
    calls();
    controller.openCloseMainWindow(kAnn);
    EXPECT_EQ(calls(), Calls{"forget"});
    EXPECT_EQ(controller.state(), State::NoDocument);
    // Protection is added only now, so that start() could open without a password. The same menu
    // call now opens instead of closing, because no document is left.
    view.protectedUsers = {"Ann"};
    controller.openCloseMainWindow(kAnn);
    EXPECT_EQ(calls(), Calls{"askForPassword Ann switching"});
}

TEST_F(FKSessionControllerTest, AReopenAfterASyncAsksOnlyWhenToldAndProtected) {
    view.protectedUsers = {"Bob"};
    controller.start(true, kAnn);
    calls();
    auto context = std::make_shared<FKBlowfishContext>("secret");
    controller.reopen(kBob, true, context);
    EXPECT_EQ(calls(), Calls{"askForPassword Bob switching"});
    // With false the given context is used at once, although Bob is protected and his password
    // window is still unanswered.
    controller.reopen(kBob, false, context);
    EXPECT_EQ(calls(), (Calls{"forget", "takeLock Bob.fkdatabase", "openDocument Bob.fkdatabase",
                              "applyContext given", "showDocument Bob", "prompt"}));
}

// A sync forgets the document before it replaces the file; a cancelled password window leaves none.
TEST_F(FKSessionControllerTest, ASyncThatForgotTheDocumentLeavesNoneWhenThePasswordIsCancelled) {
    view.protectedUsers = {"Ann"};
    controller.start(true, kAnn);
    controller.passwordAccepted(kAnn, std::make_shared<FKBlowfishContext>("secret"));
    calls();
    controller.forgetDocument();
    EXPECT_EQ(calls(), Calls{"forget"});
    EXPECT_EQ(controller.state(), State::NoDocument);
    controller.reopen(kAnn, true, nullptr);
    EXPECT_EQ(calls(), Calls{"askForPassword Ann switching"});
    controller.passwordCancelled(true);
    EXPECT_EQ(controller.state(), State::NoDocument);
    EXPECT_FALSE(controller.documentOpen());
}

TEST_F(FKSessionControllerTest, ForgettingTheDocumentKeepsTheFirstRunAndCancelsADelayedSwitch) {
    controller.start(false, kAnn);
    // The state must not fall to NoDocument here, since from there the menu call could open a
    // database before the wizard is done.
    controller.forgetDocument();
    EXPECT_EQ(controller.state(), State::FirstRun);

    controller.start(true, kAnn);
    controller.chooseUser(kBob, kAnn);
    controller.forgetDocument();
    calls();
    view.runDelayed();
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(controller.state(), State::NoDocument);
}
} // namespace
