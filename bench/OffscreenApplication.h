#pragma once

#include "QtMainThread.h"

#include <QApplication>

#include <clocale>

// The desktop's widgets without a display, as the program runs them: Qt's offscreen platform, numbers
// written in the C locale, and Qt's main thread standing for the program's until the bench ends.
class OffscreenApplication {
public:
    OffscreenApplication(int& argc, char** argv) : _offscreen(offscreen()), _qt(argc, argv) {
        std::setlocale(LC_NUMERIC, "C");
        MainThread::install(&_mainThread);
    }
    ~OffscreenApplication() { MainThread::install(nullptr); }
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

    QtMainThread& mainThread() { return _mainThread; }

private:
    // The platform is chosen before QApplication is made.
    static bool offscreen() { return qputenv("QT_QPA_PLATFORM", "offscreen"); }

    bool _offscreen;
    QApplication _qt;
    QtMainThread _mainThread;
};
