#include "MainThread.h"
#include "QtMainThread.h"

#include <QApplication>
#include <gtest/gtest.h>

// Offscreen, so that the tests need no display; one application and one main thread for every test.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QtMainThread mainThread;
    MainThread::install(&mainThread);
    int rc = RUN_ALL_TESTS();
    MainThread::install(nullptr);
    return rc;
}
