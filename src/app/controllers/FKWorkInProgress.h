#pragma once

#include <functional>
#include <memory>

class MainThread;

// Work in progress on the main thread (an open sheet or alert, an import, an online run). What must not
// happen under it (a conduit start, closing or replacing the document) is asked for with whenIdle and
// runs once the count is back at 0. Main thread only.
class FKWorkInProgress {
public:
    using Task = std::function<void()>;

    // Holds the guard for as long as it lives; a moved-from scope holds nothing.
    class Scope {
    public:
        explicit Scope(FKWorkInProgress& guard);
        ~Scope();
        Scope(Scope&& other) noexcept;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;

    private:
        FKWorkInProgress* _guard;
    };

    // Waiting tasks run in a task posted to `mainThread` once the count reaches 0, never inside the
    // end of a scope, which may be a dialog's or a document's destruction.
    explicit FKWorkInProgress(MainThread& mainThread);
    ~FKWorkInProgress();
    FKWorkInProgress(const FKWorkInProgress&) = delete;
    FKWorkInProgress& operator=(const FKWorkInProgress&) = delete;

    bool busy() const;
    // Runs `task` now when nothing is in progress and nothing asked for earlier still waits; otherwise
    // after the count has gone back to 0, in the order asked. A failing task is logged.
    void whenIdle(Task task);

private:
    struct State;

    void enter();
    void leave();
    void postDrain();

    MainThread& _mainThread;
    std::shared_ptr<State> _state;
};
