/*
 * Runs a failing and a succeeding action through UserAction::run and asks the application for its
 * active modal widget to learn whether an alert came up.
 */
#include "UserAction.h"
#include "InternalInconsistencyException.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
TEST(UserActionTest, AFailingActionIsShownAndGoesNoFurther) {
    QWidget window;
    window.show();
    EXPECT_NO_THROW(
        UserAction::run(&window, [] { throw InternalInconsistencyException("no <b>account</b> & more"); }));
    // run has already returned while the alert is still open, so the application has to be asked
    // for it.
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "An internal error occurred: no <b>account</b> & more");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    alert->done(0);
}

TEST(UserActionTest, ASucceedingActionShowsNothing) {
    bool ran = false;
    UserAction::run(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
} // namespace
