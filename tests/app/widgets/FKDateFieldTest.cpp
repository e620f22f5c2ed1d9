/*
 * Types dates into the field as a user would and checks what it holds after one Tab. Each case
 * gets a new Form, so it starts from 19 December 2026; the key presses then build on each other,
 * as each needs the focus the one before has left.
 */
#include "FKDateField.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A field between two others, as in a sheet.
struct Form {
    Form() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        date->setDate(QDate(2026, 12, 19));
        window.show();
        window.activateWindow();
        // Focus checks need an active window, and activation may arrive only through the event
        // loop, so it is awaited.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QLineEdit* before = new QLineEdit;
    FKDateField* date = new FKDateField;
    QLineEdit* after = new QLineEdit;
};

TEST(FKDateFieldTest, TakesADateTypedInTheShortFormAndOneTabLeavesIt) {
    struct Typing {
        const char* keys;
        QDate date;
    };
    // What is not typed keeps its old value: "1/2" keeps the year 2026, "3/" keeps the day 19 as
    // well, and no keys leave the whole date.
    for (const Typing& t : {Typing{"3/7/26", QDate(2026, 3, 7)}, Typing{"12/25/26", QDate(2026, 12, 25)},
                            Typing{"1/2", QDate(2026, 1, 2)}, Typing{"3/", QDate(2026, 3, 19)},
                            Typing{"", QDate(2026, 12, 19)}}) {
        Form form;
        form.date->setDisplayFormat("M/d/yy");
        form.before->setFocus();
        QTest::keyClick(form.before, Qt::Key_Tab);
        EXPECT_TRUE(form.date->hasFocus());
        QTest::keyClicks(form.date, t.keys);
        QTest::keyClick(form.date, Qt::Key_Tab);
        EXPECT_EQ(form.date->date(), t.date) << t.keys << " " << form.date->text().toStdString();
        // Month, day and year must not be separate Tab stops.
        EXPECT_TRUE(form.after->hasFocus()) << t.keys;
        QTest::keyClick(form.after, Qt::Key_Backtab);
        QTest::keyClick(form.date, Qt::Key_Backtab);
        EXPECT_TRUE(form.before->hasFocus()) << "back over the field in one step";
        EXPECT_TRUE(form.date->calendarPopup());
    }
}
} // namespace
