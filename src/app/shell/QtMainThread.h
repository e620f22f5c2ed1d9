#pragma once

#include "MainThread.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <set>

// The main thread of the application: Qt's event loop runs the tasks. No exception leaves a task
// into the event loop: a posted task's failure is logged, a waited-for one's goes back to the waiter.
class QtMainThread : public QObject, public MainThread {
    Q_OBJECT
public:
    explicit QtMainThread(QObject* parent = nullptr);
    ~QtMainThread() override;

    bool isMainThread() const override;
    void performAndWait(Task task) override;
    void post(Task task) override;
    void postAfter(double seconds, Task task) override;

    // Releases every waiter whose task has not started with "main thread stopped"; from then on
    // tasks are dropped and waits refused. Called when the application is about to quit.
    void stop();
    // Runs the event loop for `seconds` on the main thread (a worker panel waiting for its job).
    void runFor(double seconds);

private:
    struct Waiter;

    static void runGuarded(const Task& task);
    bool stopped() const;

    mutable std::mutex _mutex;
    std::set<std::shared_ptr<Waiter>> _waiters;
    bool _stopped = false;
};
