/*
 * Puts the password window on a fake host that records each outcome, and plays a user who types or
 * cancels. The host supplies users and database paths, the controller opens the window, and the
 * result comes back as an entry in the host's list: after a short delay for a right password, at
 * once for Escape.
 */
#include "FKEnterPasswordWindow.h"

#include "CorePasswordHost.h"
#include "FKEnterPasswordController.h"
#include "PasswordFiles.h"
#include "ProcessEventsUntil.h"
#include "ScratchDatabase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class FKEnterPasswordWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        _host.users = {{"Bob", "9F9F"}, {"Ann", "0A1B"}};
        _host.paths = {{"", _scratch.file("Standalone.fkdatabase")}};
        // A real database is made with the password Alone, so that the window checks against a
        // file and not against a canned answer.
        makeUserDatabase(_host.paths[""], "Alone");
        _shell.show();
    }

    QPushButton* ok() const { return _window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }
    QMessageBox* alert() const { return _window.findChild<QMessageBox*>("okAlert"); }

    ScratchDatabase _scratch;
    CorePasswordHost _host;
    QWidget _shell;
    // Declared last because it is built from the host and the shell, and is destroyed before them.
    FKEnterPasswordWindow _window{_host, &_shell};
};

TEST_F(FKEnterPasswordWindowTest, AProtectedStandaloneOpensOnlyAfterItsPassword) {
    _window.controller().askForPassword(false, {"Standalone", ""});
    ASSERT_TRUE(_window.isVisible());
    EXPECT_EQ(_window.windowTitle(), "Enter Password");
    EXPECT_EQ(_window.windowModality(), Qt::ApplicationModal);
    QComboBox* users = _window.usersPopup();
    ASSERT_EQ(users->count(), 3);
    EXPECT_EQ(users->currentText(), "Standalone");
    EXPECT_EQ(users->currentData().toString(), "");
    // The standalone entry leads and the users follow by name: the host lists Bob first, yet Ann
    // stands at 1.
    EXPECT_EQ(users->itemText(1), "Ann");
    EXPECT_EQ(users->itemData(1).toString(), "0A1B");
    EXPECT_TRUE(users->isEnabled());

    // Differs from the right password only in the case of its first letter.
    QTest::keyClicks(_window.passwordField(), "alone");
    ok()->click();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->text(), "Your password is incorrect. Passwords are case-sensitive.");
    EXPECT_TRUE(_window.isVisible()) << "the window stays for another try";
    QMessageBox* wrong = alert();
    wrong->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(wrong->isVisible());
    // A wrong password is no outcome, so the host must not hear of it.
    EXPECT_TRUE(_host.finished.empty());

    _window.passwordField()->setText("Alone");
    ok()->click();
    EXPECT_FALSE(_window.isVisible());
    EXPECT_TRUE(_host.finished.empty()) << "the outcome follows after 0.1 s";
    ASSERT_TRUE(processEventsUntil([&] { return !_host.finished.empty(); }));
    EXPECT_EQ(_host.finished, (std::vector<CorePasswordHost::Finished>{
                                  {FKEnteredPassword{{"Standalone", ""}, "Alone"}, false}}));
}

TEST_F(FKEnterPasswordWindowTest, EscapeCancelsAtOnce) {
    // The first argument locks the choice of user and comes back unchanged as the second part of
    // the outcome.
    _window.controller().askForPassword(true, {"Standalone", ""});
    EXPECT_FALSE(_window.usersPopup()->isEnabled());
    QTest::keyClick(&_window, Qt::Key_Escape);
    EXPECT_FALSE(_window.isVisible());
    EXPECT_EQ(_host.finished, (std::vector<CorePasswordHost::Finished>{{std::nullopt, true}}));
}
} // namespace
