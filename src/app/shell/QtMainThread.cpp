/*
 * Lets other threads run tasks on the thread this object lives in, by queuing them as Qt events. A
 * waited-for task shares a Waiter between the blocked caller, the queued call and stop():
 * whichever of the last two sets `settled` first, under _mutex, is the one that fulfils the
 * promise. Posted tasks have no Waiter and check _stopped instead, once when queued and again when
 * about to run.
 */
#include "QtMainThread.h"

#include "InternalInconsistencyException.h"
#include "Log.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <future>

struct QtMainThread::Waiter {
    std::promise<void> done;
    bool settled = false; // started, or released by stop()
};

namespace {
constexpr const char* kStopped = "main thread stopped";
}

QtMainThread::QtMainThread(QObject* parent) : QObject(parent) {}

QtMainThread::~QtMainThread() {
    stop();
}

bool QtMainThread::isMainThread() const {
    return QThread::currentThread() == thread();
}

void QtMainThread::performAndWait(Task task) {
    // Waiting here on the main thread would deadlock: the blocked event loop is the one that has
    // to run the task.
    assertThat(!isMainThread(), "performAndWait called on the main thread");
    auto waiter = std::make_shared<Waiter>();
    std::future<void> done = waiter->done.get_future();
    {
        std::lock_guard lock(_mutex);
        // Checked under the same lock as the insert: either stop() finds this waiter in the set,
        // or the caller sees _stopped. No waiter can slip between the two and block for ever.
        assertThat(!_stopped, kStopped);
        _waiters.insert(waiter);
    }
    QMetaObject::invokeMethod(
        this,
        [this, waiter, task = std::move(task)] {
            {
                std::lock_guard lock(_mutex);
                _waiters.erase(waiter);
                // stop() has already answered the caller, which may have left with whatever the
                // task refers to; a promise also takes only one result.
                if (waiter->settled) return;
                waiter->settled = true;
            }
            // Runs with _mutex released, as the task may itself call post() or stop(), which lock
            // it.
            try {
                task();
                waiter->done.set_value();
            } catch (...) {
                waiter->done.set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    // Rethrows in the calling thread what the task threw, or the exception set by stop().
    done.get();
}

void QtMainThread::post(Task task) {
    if (stopped()) return;
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            if (!stopped()) runGuarded(task);
        },
        Qt::QueuedConnection);
}

void QtMainThread::postAfter(double seconds, Task task) {
    using namespace std::chrono;
    // The delay counts from now, not from when the main thread gets to start the timer.
    auto due =
        steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(std::max(seconds, 0.0)));
    post([this, due, task = std::move(task)] {
        auto left = duration<double, std::milli>(due - steady_clock::now()).count();
        // Rounded up so that the timer does not fire early: 0.2 ms left becomes 1 ms, and a due
        // time already past becomes 0.
        int milliseconds = static_cast<int>(std::ceil(std::max(left, 0.0)));
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, this, [this, task] {
            if (!stopped()) runGuarded(task);
        });
    });
}

void QtMainThread::stop() {
    std::set<std::shared_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
        // Leaves _waiters empty, so a second call, such as the destructor's after an explicit
        // stop(), has no promise to fulfil twice.
        waiters.swap(_waiters);
        for (const auto& waiter : waiters)
            waiter->settled = true;
    }
    for (const auto& waiter : waiters)
        waiter->done.set_exception(std::make_exception_ptr(InternalInconsistencyException(kStopped)));
}

void QtMainThread::runFor(double seconds) {
    assertThat(isMainThread(), "runFor called off the main thread");
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(std::ceil(seconds * 1000)), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
}

void QtMainThread::runGuarded(const Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        logWarning(std::string("A task on the main thread failed: ") + e.what());
    } catch (...) {
        logWarning("A task on the main thread failed");
    }
}

bool QtMainThread::stopped() const {
    std::lock_guard lock(_mutex);
    return _stopped;
}
