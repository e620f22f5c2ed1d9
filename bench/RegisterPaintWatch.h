#pragma once

#include "FKRegisterView.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>

// Notes when a register table paints (with `withRows`, only while it has rows): what the register
// shows is on the window. Watches every widget of the application, so that it may be installed
// before the register exists.
class RegisterPaintWatch : public QObject {
public:
    explicit RegisterPaintWatch(bool withRows) : _withRows(withRows) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool painted = false;

    // Runs the event loop until the register has painted, at most `limit`; whether it did.
    bool waitForPaint(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!painted && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* table = qobject_cast<FKRegisterView*>(watched->parent());
        if (table && table->viewport() == watched && table->model() &&
            (!_withRows || table->model()->rowCount() > 0))
            painted = true;
        return false;
    }

private:
    bool _withRows;
};
