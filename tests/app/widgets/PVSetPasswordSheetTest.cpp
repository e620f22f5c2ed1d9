/*
 * Drives the set and the change password sheets with key clicks and their OK buttons, on a scratch
 * database. Both sheets hang on one controller: setOrChangePassword() shows the set sheet while
 * there is no password and the change sheet once there is one. The outcome is read from the host,
 * from FKPasswordCrib and from whether the sheet is still visible.
 */
#include "PVSetPasswordSheet.h"

#include "CorePasswordHost.h"
#include "FKDMigrationHandler.h"
#include "PVSetPasswordController.h"
#include "ProcessEventsUntil.h"
#include "ScratchDatabase.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Field = PVPasswordSheetView::Field;
using Kind = PVSetPasswordSheet::Kind;

class PVSetPasswordSheetTest : public ::testing::Test {
protected:
    // The database is migrated before a test can store a password. A failed ASSERT here makes
    // gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        _controller.setSheets(_set, _change);
        _window.show();
    }

    static void fill(PVSetPasswordSheet& sheet, const QString& oldPassword, const QString& newPassword,
                     const QString& confirmation) {
        // The set sheet has no such field and field() gives nullptr, so `oldPassword` is ignored
        // there.
        if (QLineEdit* old = sheet.field(Field::OldPassword)) QTest::keyClicks(old, oldPassword);
        QTest::keyClicks(sheet.field(Field::NewPassword), newPassword);
        // QTest::keyClicks() sends the keys straight to the widget and leaves the focus alone. The
        // mismatch test needs the focus on the confirmation.
        sheet.field(Field::ConfirmNewPassword)->setFocus();
        QTest::keyClicks(sheet.field(Field::ConfirmNewPassword), confirmation);
    }
    static void pressOk(PVSetPasswordSheet& sheet) {
        sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    static QMessageBox* alert(PVSetPasswordSheet& sheet) { return sheet.findChild<QMessageBox*>("okAlert"); }

    ScratchDatabase _scratch;
    CorePasswordHost _host;
    // Declared before the sheets, so it is destroyed after them: a Qt parent deletes the children
    // it still has, and the sheets are members, not heap objects.
    QWidget _window;
    PVSetPasswordController _controller{_host};
    PVSetPasswordSheet _set{&_window, _controller, Kind::Set};
    PVSetPasswordSheet _change{&_window, _controller, Kind::Change};
};

// The password guards the opening and the stored logins only: neither sheet claims it protects the data.
TEST_F(PVSetPasswordSheetTest, BothSheetsSayWhatThePasswordDoesAndDoesNot) {
    for (PVSetPasswordSheet* sheet : {&_set, &_change}) {
        QString said;
        for (QLabel* label : sheet->findChildren<QLabel*>())
            said += label->text();
        EXPECT_TRUE(said.contains("before it opens this database")) << said.toStdString();
        EXPECT_TRUE(said.contains("encrypts the online banking logins")) << said.toStdString();
        EXPECT_TRUE(said.contains("other programs can still read")) << said.toStdString();
        EXPECT_FALSE(said.contains("protects this database")) << said.toStdString();
    }
}

TEST_F(PVSetPasswordSheetTest, SetChangeAndRemoveThroughTheSheets) {
    EXPECT_EQ(_set.field(Field::OldPassword), nullptr);
    _controller.setOrChangePassword();
    ASSERT_TRUE(_set.isVisible());
    EXPECT_EQ(_set.windowModality(), Qt::WindowModal);
    EXPECT_EQ(_set.field(Field::NewPassword)->echoMode(), QLineEdit::Password);
    fill(_set, "", "secret", "secret");
    pressOk(_set);
    EXPECT_FALSE(_set.isVisible());
    EXPECT_TRUE(FKPasswordCrib::checkPassword("secret"));
    ASSERT_NE(_host.documentContext, nullptr);

    _controller.setOrChangePassword();
    ASSERT_TRUE(_change.isVisible()) << "a protected database gets the change sheet";
    EXPECT_EQ(_change.field(Field::OldPassword)->text(), "");
    // An empty new password with an empty confirmation, after the right old one, removes the
    // password.
    fill(_change, "secret", "", "");
    pressOk(_change);
    EXPECT_FALSE(_change.isVisible());
    EXPECT_FALSE(_host.hasPassword());
    EXPECT_EQ(_host.documentContext, nullptr);
}

TEST_F(PVSetPasswordSheetTest, AMismatchAlertsAndPutsTheFocusBackOnTheNewPasswordAfterATenthOfASecond) {
    _controller.setOrChangePassword();
    // The two differ only in the case of one letter, so the comparison has to respect case.
    fill(_set, "", "secret", "Secret");
    QElapsedTimer elapsed;
    elapsed.start();
    pressOk(_set);
    ASSERT_NE(alert(_set), nullptr);
    EXPECT_EQ(alert(_set)->text(), "Your new password doesn't match the confirm password.");
    EXPECT_TRUE(_set.isVisible());
    // The focus moves from the event loop, not during the click, so here it is still on the
    // confirmation.
    EXPECT_EQ(_set.focusWidget(), _set.field(Field::ConfirmNewPassword));
    ASSERT_TRUE(processEventsUntil([&] { return _set.focusWidget() == _set.field(Field::NewPassword); }));
    // Leaves 5 ms of slack below the tenth of a second, since a coarse Qt timer may fire up to 5 %
    // early.
    EXPECT_GE(elapsed.elapsed(), 95);
    alert(_set)->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(_host.hasPassword());
    // The refused OK left the sheet up; cancelling it is what closes it.
    _controller.cancelPanel();
    EXPECT_FALSE(_set.isVisible());
}
} // namespace
