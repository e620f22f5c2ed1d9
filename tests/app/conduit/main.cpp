#include "MainThread.h"
#include "PrivateSessionBus.h"
#include "QtMainThread.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <optional>

// Every test process gets a session bus of its own, made before anything asks for one; with
// FENMARK_TEST_NO_SESSION_BUS set there is none at all.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<PrivateSessionBus> bus;
    if (std::getenv("FENMARK_TEST_NO_SESSION_BUS")) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("DISPLAY"); // no autolaunch of a bus for an X display
    } else {
        bus.emplace();
    }
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QtMainThread mainThread;
    MainThread::install(&mainThread);
    int rc = RUN_ALL_TESTS();
    MainThread::install(nullptr);
    return rc;
}
