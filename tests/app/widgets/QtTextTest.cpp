/*
 * Checks that strings and dates keep their value when converted to Qt's types and back.
 */
#include "QtText.h"

#include <gtest/gtest.h>

namespace {
TEST(QtTextTest, TextsAreUtf8BothWays) {
    std::string text = "Caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(toQString(text), QString::fromUtf8("Café €"));
    EXPECT_EQ(toStdString(toQString(text)), text);
}

TEST(QtTextTest, DatesCountFrom2001) {
    EXPECT_EQ(toQDateTime(Date(0)), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    // 1970 began 978307200 seconds before 2001.
    EXPECT_EQ(toQDateTime(Date(-978307200.0)).toSecsSinceEpoch(), 0);
    // The fractions are whole milliseconds and exact in binary, so plain equality holds.
    for (double seconds : {0.0, 1.5, 788918400.25, -31536000.0})
        EXPECT_EQ(toDate(toQDateTime(Date(seconds))).timeIntervalSinceReferenceDate(), seconds);
}
} // namespace
