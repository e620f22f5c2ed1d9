/*
 * Exercises the password prompt without a window: a fake view and a host that records its calls
 * are handed to the controller, and each test plays the user. A test calls askForPassword, which
 * fills the pop-up and shows the window, then sets the typed text or the selected row in the view,
 * and ends with ok or cancel. A right password does not reach the host directly; it goes through a
 * delayed task that the view keeps until the test runs it. The users differ in their database
 * files, so the same steps give a match, a refusal or an open door.
 */
#include "FKEnterPasswordController.h"

#include "CorePasswordHost.h"
#include "PasswordFiles.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using Item = FKEnterPasswordView::Item;

class FakeEnterPasswordView : public FKEnterPasswordView {
public:
    void setUsers(const std::vector<Item>& newItems, size_t newSelected, bool newEnabled) override {
        // The rows, the selection and the enabled state arrive in one call, so the tests can
        // compare what a whole refresh left behind.
        items = newItems;
        selected = newSelected;
        enabled = newEnabled;
    }
    size_t selectedIndex() const override { return selected; }
    std::string password() const override { return typed; }
    void clearPassword() override { typed.clear(); }
    void showWindow() override { shown = true; }
    void hideWindow() override { shown = false; }
    void alert(const std::string& message) override { alerts.push_back(message); }
    void runAfter(double seconds, std::function<void()> task) override {
        // The task is kept and not run, which lets a test look at the state between OK and the
        // report to the host.
        delay = seconds;
        later = std::move(task);
    }

    std::vector<Item> items;
    // Starts beyond any row of the short lists used here, so an expected index can only come from
    // setUsers.
    size_t selected = 99;
    bool enabled = false;
    std::string typed;
    bool shown = false;
    std::vector<std::string> alerts;
    double delay = 0;
    std::function<void()> later;
};

const FKPasswordUser kAnnA{"Ann", "0A1B"}, kAnnC{"Ann", "0C0C"}, kBob{"bob", "0B0B"}, kCarol{"Carol", "0D0D"};
// The empty device id is also the key under which SetUp files the standalone database.
const FKPasswordUser kStandalone{"Standalone", ""};

// Standalone and Ann on 0C0C are protected; Bob's file cannot be read; Carol has none.
class FKEnterPasswordControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The users are given out of order, so the sorted pop-up is the controller's work.
        _host.users = {kCarol, kAnnC, kBob, kAnnA};
        _host.paths = {{"", _scratch.file("Standalone.fkdatabase")},
                       {"0C0C", _scratch.file("Ann.fkdatabase")},
                       {"0B0B", _scratch.file("bob.fkdatabase")}};
        makeUserDatabase(_host.paths[""], "Alone");
        makeUserDatabase(_host.paths["0C0C"], "Annie");
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a test opens the file.
        std::ofstream(_host.paths["0B0B"]) << "no database at all, but long enough to look like a header";
    }

    ScratchDatabase _scratch;
    CorePasswordHost _host;
    FakeEnterPasswordView _view;
    // Declared last because it is built on the host and the view, and so it is destroyed before
    // them.
    FKEnterPasswordController _controller{_host, _view};
};

TEST_F(FKEnterPasswordControllerTest, ThePopUpListsTheUsersByNameWithTheirDevicesAsData) {
    _view.typed = "left over";
    _controller.askForPassword(false, kAnnC);
    // Only the two users named Ann get their device id in the title, since the name alone would
    // not tell them apart. "bob" stands before "Carol", which a plain byte comparison would
    // reverse because capitals sort first.
    EXPECT_EQ(_view.items,
              (std::vector<Item>{
                  {"Ann (0A1B)", "0A1B"}, {"Ann (0C0C)", "0C0C"}, {"bob", "0B0B"}, {"Carol", "0D0D"}}));
    EXPECT_EQ(_view.selected, 1u);
    EXPECT_TRUE(_view.enabled) << "at start-up the user may pick another user";
    EXPECT_TRUE(_view.shown);
    EXPECT_EQ(_view.typed, "");

    _controller.askForPassword(true, kCarol);
    EXPECT_EQ(_view.selected, 3u);
    EXPECT_FALSE(_view.enabled) << "while switching, the users menu chose the user already";
    EXPECT_TRUE(_controller.isSwitching());
}

TEST_F(FKEnterPasswordControllerTest, StandaloneIsListedWhenItsDatabaseIsTheOneToOpen) {
    _controller.askForPassword(false, kStandalone);
    ASSERT_EQ(_view.items.size(), 5u);
    EXPECT_EQ(_view.items[_view.selected], (Item{"Standalone", ""}));
    // Asking again rebuilds the list, so the Standalone row from the call before is gone: five
    // rows become four.
    _controller.askForPassword(false, kBob);
    EXPECT_EQ(_view.items.size(), 4u);
}

TEST_F(FKEnterPasswordControllerTest, OkChecksThePasswordAgainstTheSelectedUsersCrib) {
    const std::string wrong = "Your password is incorrect. Passwords are case-sensitive.";
    const struct {
        FKPasswordUser user;
        const char* password;
        bool right;
    } cases[] = {
        {kStandalone, "Alone", true},
        {kStandalone, "alone", false},
        {kStandalone, "", false},
        {kAnnC, "Annie", true},
        {kAnnC, "Alone", false},
        {kAnnA, "", true},
        {kBob, "", false},
        {kBob, "Annie", false},
    };
    // A user without a database (Ann on 0A1B) gets in with an empty password, while Bob's
    // unreadable file refuses both the empty password and "Annie".
    for (const auto& c : cases) {
        _host.finished.clear();
        _view.alerts.clear();
        // All cases share one view, so a task left by an earlier case would otherwise pass for a
        // new one.
        _view.later = nullptr;
        _controller.askForPassword(false, c.user);
        _view.typed = c.password;
        _controller.ok();
        const std::string label = c.user.name + "/" + c.user.deviceId + " '" + c.password + "'";
        EXPECT_EQ(_controller.didEnterPassword(), c.right) << label;
        EXPECT_EQ(_view.shown, !c.right) << label << ": a wrong password keeps the window";
        EXPECT_EQ(_view.alerts, c.right ? std::vector<std::string>{} : std::vector<std::string>{wrong})
            << label;
        EXPECT_TRUE(_host.finished.empty()) << label << ": nothing before the delay";
        if (!c.right) continue;
        ASSERT_TRUE(_view.later) << label;
        EXPECT_DOUBLE_EQ(_view.delay, 0.1);
        _view.later();
        EXPECT_EQ(_host.finished,
                  (std::vector<CorePasswordHost::Finished>{{FKEnteredPassword{c.user, c.password}, false}}))
            << label;
    }
}

TEST_F(FKEnterPasswordControllerTest, TheUserPickedInThePopUpIsTheOneChecked) {
    _controller.askForPassword(false, kStandalone);
    // The controller has to read the row back from the view at OK; the user passed to
    // askForPassword was row 0.
    _view.selected = 2; // Ann (0C0C), after Standalone and Ann (0A1B)
    _view.typed = "Annie";
    _controller.ok();
    ASSERT_TRUE(_view.later);
    _view.later();
    ASSERT_EQ(_host.finished.size(), 1u);
    EXPECT_EQ(_host.finished[0].entered->user, kAnnC);
}

TEST_F(FKEnterPasswordControllerTest, CancelTellsTheHostAtOnceWithNothing) {
    for (bool switching : {false, true}) {
        _host.finished.clear();
        _controller.askForPassword(switching, kAnnC);
        // The right password is typed on purpose: cancelling must still report no entry.
        _view.typed = "Annie";
        _controller.cancel();
        EXPECT_FALSE(_view.shown);
        EXPECT_FALSE(_controller.didEnterPassword());
        // No delayed task is run here, so the report must have come from cancel itself, along with
        // the switching flag given to askForPassword.
        EXPECT_EQ(_host.finished, (std::vector<CorePasswordHost::Finished>{{std::nullopt, switching}}));
    }
}
} // namespace
