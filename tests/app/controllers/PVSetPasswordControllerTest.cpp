/*
 * Checks how PVSetPasswordController sets, changes and removes a password, using a
 * CorePasswordHost on a scratch database and two fake sheets. setOrChangePassword() shows the
 * sheet that fits the current state, closePanel() acts as OK and cancelPanel() dismisses it. Both
 * sheets append what happens to them to one shared list, so comparing that list checks the order
 * of the calls as well as their content. A refused entry leaves its sheet open, and a test has to
 * cancel it before it opens the next.
 */
#include "PVSetPasswordController.h"

#include "CorePasswordHost.h"
#include "FKDMigrationHandler.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
using Field = PVPasswordSheetView::Field;

// One object plays both the sheet and its panel, so the calls to either interface end up in the
// same list in the order they came.
class FakePasswordSheet : public PVPasswordSheetView, public PVPanelView {
public:
    FakePasswordSheet(std::string name, PVPanelController* delegate, std::vector<std::string>& events)
        : _name(std::move(name)), _delegate(delegate), _events(events) {}

    PVPanelView& panelView() override { return *this; }
    // A field that was never filled reads as empty, just like one that was cleared.
    std::string text(Field field) const override {
        auto found = fields.find(field);
        return found == fields.end() ? "" : found->second;
    }
    void clearFields() override {
        for (auto& [field, text] : fields)
            text.clear();
    }
    void focusFirstField() override { _events.push_back(_name + " focus first"); }
    void focusFieldAfter(Field field, double seconds) override {
        // std::to_string() gives six decimals, so 0.1 becomes "0.100000" and its first three
        // characters "0.1". This suits delays below ten seconds.
        _events.push_back(_name + " focus " + names.at(field) + " after " +
                          std::to_string(seconds).substr(0, 3));
    }
    void alert(const std::string& message) override { _events.push_back(_name + " alert " + message); }

    PVPanelController* delegate() const override { return _delegate; }
    std::string name() const override { return _name; }
    bool isVisible() const override { return _visible; }
    void beginSheet() override {
        _visible = true;
        _events.push_back(_name + " shown");
    }
    void endSheet(int code) override {
        _visible = false;
        _events.push_back(_name + " ended " + std::to_string(code));
    }

    std::map<Field, std::string> fields;
    const std::map<Field, std::string> names = {
        {Field::OldPassword, "old"}, {Field::NewPassword, "new"}, {Field::ConfirmNewPassword, "confirm"}};

private:
    std::string _name;
    PVPanelController* _delegate;
    std::vector<std::string>& _events;
    bool _visible = false;
};

// The events are compared as whole strings, so these texts must match the controller's alerts to
// the letter.
const std::string kMismatch = "Your new password doesn't match the confirm password.";
const std::string kInvalid =
    "Passwords must be at least 2 characters and have at least two unique characters.";
const std::string kWrongOld = "Your old password is incorrect. Passwords are case-sensitive.";

class PVSetPasswordControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp() and keeps the test body from running.
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        _controller.setSheets(_set, _change);
    }

    // Opens the sheet that fits, fills it and presses OK.
    void enter(const std::string& oldPassword, const std::string& newPassword,
               const std::string& confirmation) {
        // The sheet is opened before the fields are filled, because opening it clears them.
        _controller.setOrChangePassword();
        // Asked before closePanel(), which may change the answer. At this point it still tells
        // which of the two sheets was opened.
        FakePasswordSheet& shown = _host.hasPassword() ? _change : _set;
        // The sheet for a first password gets no old one, so oldPassword has no effect in that
        // case.
        if (&shown == &_change) shown.fields[Field::OldPassword] = oldPassword;
        shown.fields[Field::NewPassword] = newPassword;
        shown.fields[Field::ConfirmNewPassword] = confirmation;
        _controller.closePanel();
    }

    ScratchDatabase _scratch;
    CorePasswordHost _host;
    // Declared before the sheets, which keep a reference to this list and the address of the
    // controller.
    std::vector<std::string> _events;
    PVSetPasswordController _controller{_host};
    FakePasswordSheet _set{"set", &_controller, _events};
    FakePasswordSheet _change{"change", &_controller, _events};
};

TEST_F(PVSetPasswordControllerTest, ANewPasswordNeedsTwoCharactersNotAllTheSame) {
    // An empty password is accepted and means no password. "a" is too short, "aa" and "aaaa" have
    // one distinct character, and "aab" passes with two.
    const struct {
        const char* password;
        bool stored;
    } cases[] = {{"", true}, {"a", false}, {"aa", false}, {"aaaa", false}, {"ab", true}, {"aab", true}};
    for (const auto& c : cases) {
        _events.clear();
        enter("", c.password, c.password);
        std::vector<std::string> expected = {"set focus first", "set shown"};
        if (c.stored)
            expected.push_back("set ended 1");
        else
            expected.insert(expected.end(), {"set alert " + kInvalid, "set focus new after 0.1"});
        EXPECT_EQ(_events, expected) << "'" << c.password << "'";
        // For "" the first character is the terminating zero, so the expression is false: the
        // entry was accepted, yet no password exists.
        EXPECT_EQ(_host.hasPassword(), c.stored && *c.password) << c.password;
        EXPECT_EQ(_host.documentContext != nullptr, c.stored && *c.password) << c.password;
        // The two contexts must agree in each case, also when both are null.
        EXPECT_EQ(_host.syncContext, _host.documentContext);
        if (_host.hasPassword()) enter(c.password, "", ""); // back to no password for the next case
        // Only a refused password leaves the sheet open. Without the cancel the next case would
        // start with it still showing.
        if (_set.isVisible()) _controller.cancelPanel();
    }
}

TEST_F(PVSetPasswordControllerTest, AMismatchKeepsTheSheetAndFocusesTheNewPassword) {
    // The two differ only in the case of one letter and are valid otherwise, so the alert can come
    // only from the comparison.
    enter("", "secret", "Secret");
    EXPECT_EQ(_events, (std::vector<std::string>{"set focus first", "set shown", "set alert " + kMismatch,
                                                 "set focus new after 0.1"}));
    EXPECT_TRUE(_set.isVisible());
    EXPECT_FALSE(_host.hasPassword());
}

TEST_F(PVSetPasswordControllerTest, TheChangeSheetChecksTheOldPasswordFirst) {
    enter("", "secret", "secret");
    ASSERT_TRUE(_host.hasPassword());
    // Kept to show that refused changes leave the context as it was.
    const auto context = _host.documentContext;
    // Each case breaks a single rule. In the third, for example, the old password is right and
    // both new ones are long enough, so only the mismatch is left to report.
    const struct {
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        std::vector<std::string> tail;
    } cases[] = {
        {"Secret", "other", "other", {"change alert " + kWrongOld, "change focus old after 0.1"}},
        {"", "other", "other", {"change alert " + kWrongOld, "change focus old after 0.1"}},
        {"secret", "other", "Other", {"change alert " + kMismatch, "change focus new after 0.1"}},
        {"secret", "o", "o", {"change alert " + kInvalid, "change focus new after 0.1"}},
    };
    for (const auto& c : cases) {
        _events.clear();
        enter(c.oldPassword, c.newPassword, c.confirmation);
        // There is no "ended" event in a refused change, as the sheet stays open.
        std::vector<std::string> expected = {"change focus first", "change shown"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(_events, expected) << c.oldPassword << " " << c.newPassword << " " << c.confirmation;
        EXPECT_EQ(_host.documentContext, context) << "nothing is stored";
        EXPECT_TRUE(FKPasswordCrib::checkPassword("secret"));
        _controller.cancelPanel();
    }
    _events.clear();
    // With the right old password, an empty new one removes the password, and both contexts become
    // null.
    enter("secret", "", "");
    EXPECT_EQ(_events, (std::vector<std::string>{"change focus first", "change shown", "change ended 1"}));
    EXPECT_FALSE(_host.hasPassword());
    EXPECT_EQ(_host.documentContext, nullptr);
    EXPECT_EQ(_host.syncContext, nullptr);
}

TEST_F(PVSetPasswordControllerTest, EachShowingStartsWithEmptyFields) {
    // Filled before the sheet opens, as if left over from an earlier showing.
    _set.fields = {{Field::NewPassword, "typed"}, {Field::ConfirmNewPassword, "before"}};
    _controller.setOrChangePassword();
    EXPECT_EQ(_set.text(Field::NewPassword), "");
    EXPECT_EQ(_set.text(Field::ConfirmNewPassword), "");
    // Leaving the sheet without OK must not store anything.
    _controller.cancelPanel();
    EXPECT_FALSE(_host.hasPassword());
}
} // namespace
