#include "FKDefaults.h"
#include "PVApplication.h"
#include "QtMainThread.h"
#include "UserDefaults.h"

#include <QApplication>

#include <clocale>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication qt(argc, argv); // sets LC_ALL from the environment
    // Numbers the core writes with printf must not take the locale's decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    QtMainThread mainThread;
    MainThread::install(&mainThread);
    FKDefaults::registerDefaults(UserDefaults::standardUserDefaults());
    int rc;
    {
        PVApplication app(UserDefaults::standardUserDefaults(), mainThread);
        app.start();
        rc = qt.exec();
    }
    MainThread::install(nullptr);
    return rc;
}
