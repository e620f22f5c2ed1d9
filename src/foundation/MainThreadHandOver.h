#pragma once

#include <functional>
#include <memory>

// Hands work from another thread to the main thread. Unlike a plain MainThread::performAndWait, a wait
// ends when the hand-over stops, even when the main thread is the one stopping it; a task that has not
// started by then never runs. The sync server's delegate calls and the worker panel's jobs use it.
class MainThreadHandOver {
public:
    // `throwStopped` throws what a wait throws when the hand-over stops first.
    explicit MainThreadHandOver(std::function<void()> throwStopped = defaultThrowStopped);

    // Runs `task` on the main thread and waits for it; its exception is rethrown here.
    void performAndWait(const std::function<void()>& task);
    // Runs `task` on the main thread later, unless the hand-over has stopped by then. Nobody waits for
    // it: its failure goes to the main thread like any task's.
    void post(std::function<void()> task);
    // Ends every wait and refuses later ones; returns once no task runs. Never from inside a task.
    void stop();

    // While it lives, `current()` on the thread that made it is `handOver`.
    class Scope {
    public:
        explicit Scope(MainThreadHandOver& handOver);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        MainThreadHandOver* _previous;
    };
    // The hand-over of this thread's innermost Scope, or nullptr.
    static MainThreadHandOver* current();

private:
    struct Shared;
    struct Call;

    [[noreturn]] static void defaultThrowStopped();

    std::function<void()> _throwStopped;
    std::shared_ptr<Shared> _shared;
};
