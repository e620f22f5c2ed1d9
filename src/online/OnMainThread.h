#pragma once

#include <functional>
#include <memory>

// Runs `task` on the main thread and waits for it: at once when called there, through the thread's
// hand-over when it has one (see MainThreadHandOver::Scope), else handed over plainly.
void runOnMainThread(const std::function<void()>& task);

// The hand-overs of a job's thread to the main thread. Unlike a plain MainThread::performAndWait, a
// wait ends when the hand-over stops, even when the main thread is the one stopping it; a task that
// has not started by then never runs.
class MainThreadHandOver {
public:
    MainThreadHandOver();

    // Runs `task` on the main thread and waits for it; its exception is rethrown here. Throws
    // std::runtime_error when the hand-over stops first, or has stopped.
    void performAndWait(const std::function<void()>& task);
    // Ends every wait and refuses later ones; returns once no task runs. Never from inside a task.
    void stop();

    // While it lives, runOnMainThread on the thread that made it hands over through `handOver`.
    class Scope {
    public:
        explicit Scope(MainThreadHandOver& handOver);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        MainThreadHandOver* _previous;
    };

private:
    struct Shared;

    std::shared_ptr<Shared> _shared;
};
