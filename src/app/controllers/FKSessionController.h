#pragma once

#include "FKSessionView.h"

#include <string>

// Which user's database is open, and the way there: the password window for a protected database, the
// lock, the opening with its alerts (a failed migration, a schema too old, another program's file), and
// stepping aside while the conduit synchronises. Every open closes the document before it and, when it
// succeeds, gives the new one a context that reproduces its crib.
class FKSessionController {
public:
    using User = FKSessionView::User;
    using Context = FKSessionView::Context;

    enum class State {
        FirstRun,
        AwaitingPassword,
        WaitingForLock,
        AskingReset,
        DocumentOpen,
        SyncMode,
        NoDocument
    };

    // The pause between closing one user's database and opening the one chosen in the users menu.
    static constexpr double kSwitchDelay = 0.5;

    explicit FKSessionController(FKSessionView& view) : _view(view) {}

    State state() const { return _state; }
    bool documentOpen() const { return _state == State::DocumentOpen; }
    bool inSyncMode() const { return _state == State::SyncMode; }
    bool firstRun() const { return _state == State::FirstRun; }

    // Start-up: the current user's database, through the password window when protected; nothing
    // before the first-run wizard was done.
    void start(bool wizardDone, const User& current);
    // The users menu: `checked` is the user whose item is checked. Nothing in the first run.
    void chooseUser(const User& user, const User& checked);
    // Open/Close Main Window: closes the open document, or opens the current user's database. Nothing in
    // the first run.
    void openCloseMainWindow(const User& current);
    // After a sync or the wizard: opens the user's database with the sync's context, or, when asked and
    // protected, asks for its password first.
    void reopen(const User& user, bool askForPassword, const Context& context);

    // The password window's outcome.
    void passwordAccepted(const User& user, const Context& context);
    void passwordCancelled(bool switching);

    void lockHeld();
    void lockRefused(const std::string& message);
    void incompatibleAnswered(bool reset);

    // A sync is about to replace the file: the document closes and, outside the first run and the
    // conduit, the session holds none until a reopen opens one.
    void forgetDocument();

    // The conduit starts: the document's context is kept, the document closed and the lock let go.
    void conduitStarting();
    // The conduit stopped: the database of the user it synchronised opens with the kept context.
    void conduitStopping(const User& conduitUser);

private:
    void askOrOpen(const User& user, bool switching);
    void askForPassword(const User& user, bool switching);
    void open(const User& user, const Context& context);
    void opened();
    void closeAnd(State state);

    FKSessionView& _view;
    State _state = State::NoDocument;
    User _user;
    Context _context;
    std::string _path;
    int _schemaVersion = 0;
    Context _contextWhileSyncing;
    // Counts the opens asked for, so that a delayed one that another request overtook does nothing.
    unsigned _request = 0;
};
