#include "FKMessageBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Clicks the close button of that kind's line, and lets the closed line go.
void close(FKMessageBar& bar, const QString& kind) {
    bar.findChild<QLabel*>(kind)->parentWidget()->findChild<QToolButton*>()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One line per kind: a later notice replaces its kind's text, each line closes on its own, and the bar
// goes once the last line is closed.
TEST(FKMessageBarTest, ShowsOneLinePerKindAndHidesWhenTheLastIsClosed) {
    FKMessageBar bar;
    EXPECT_TRUE(bar.isHidden());
    bar.showMessage("refused", "first");
    bar.showMessage("refused", "again");
    bar.showMessage("port", "taken");
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.message("refused"), "again");
    EXPECT_EQ(bar.findChildren<QLabel*>("refused").size(), 1);
    close(bar, "refused");
    EXPECT_EQ(bar.message("refused"), "");
    EXPECT_EQ(bar.message("port"), "taken");
    EXPECT_FALSE(bar.isHidden());
    // A kind closed a moment ago comes back as a line of its own.
    bar.showMessage("refused", "third");
    EXPECT_EQ(bar.message("refused"), "third");
    close(bar, "port");
    close(bar, "refused");
    EXPECT_TRUE(bar.isHidden());
}

// A phone's name is shown as it is, not read as markup.
TEST(FKMessageBarTest, ShowsTextAsPlainText) {
    FKMessageBar bar;
    bar.showMessage("early", "<b>Ann</b> & co");
    EXPECT_EQ(bar.findChild<QLabel*>("early")->textFormat(), Qt::PlainText);
}
} // namespace
