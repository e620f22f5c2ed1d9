#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop until `done` holds, for at most five seconds; whether it held.
template <class Done> bool processEventsUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
