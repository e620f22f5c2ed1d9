/*
 * Moves a session between its states as users are chosen, passwords answered, locks granted and
 * syncs run. Each way to a database ends in open, which closes the old document and asks for the
 * lock; lockHeld then opens the file, and opened applies the context before the document is shown.
 * Answers that come back later are checked against _state, and delayed opens against _request, so
 * those that no longer fit do nothing.
 */
#include "FKSessionController.h"

#include "Localized.h"

#include <fmt/format.h>

#include <utility>

void FKSessionController::start(bool wizardDone, const User& current) {
    if (!wizardDone) {
        _state = State::FirstRun;
        return;
    }
    askOrOpen(current, false);
}

// Before the first-run wizard is done no database opens: it ends the first run itself.
void FKSessionController::chooseUser(const User& user, const User& checked) {
    if (user == checked || _state == State::FirstRun) return;
    if (_view.isProtected(user)) {
        askForPassword(user, true);
        return;
    }
    // The old document closes now and the new one opens after the pause. If another open, a sync
    // or a further choice raises _request from, say, 4 to 5 meanwhile, the closure holding 4 does
    // nothing.
    closeAnd(State::NoDocument);
    unsigned request = ++_request;
    _view.runAfter(kSwitchDelay, [this, user, request] {
        if (request == _request) open(user, nullptr);
    });
}

void FKSessionController::openCloseMainWindow(const User& current) {
    if (_state == State::FirstRun) return;
    if (documentOpen())
        closeAnd(State::NoDocument);
    else
        askOrOpen(current, true);
}

void FKSessionController::reopen(const User& user, bool askForPassword, const Context& context) {
    if (askForPassword && _view.isProtected(user)) {
        // The parameter hides the method of the same name, hence this->.
        this->askForPassword(user, true);
        return;
    }
    open(user, context);
}

void FKSessionController::passwordAccepted(const User& user, const Context& context) {
    open(user, context);
}

// At start-up there is nothing to go back to, so the program ends. When switching, a document that
// is still open stays open and only a waiting session changes state.
void FKSessionController::passwordCancelled(bool switching) {
    if (!switching) {
        _view.terminate();
        return;
    }
    if (_state == State::AwaitingPassword) _state = State::NoDocument;
}

void FKSessionController::lockHeld() {
    if (_state != State::WaitingForLock) return;
    switch (_view.openDocument(_path, _schemaVersion)) {
    case FKSessionView::Opening::Opened:
        opened();
        return;
    case FKSessionView::Opening::Incompatible:
        // The state is set before the question, since incompatibleAnswered ignores an answer in
        // any other state.
        closeAnd(State::AskingReset);
        _view.askIncompatible(_path);
        return;
    case FKSessionView::Opening::Fatal:
        closeAnd(State::NoDocument);
        _view.alertAndTerminate(
            fmt::format(
                fmt::runtime(localized("A fatal error occured while trying to open the database at '{}'.")),
                _path),
            localized("Fenmark must quit now."));
        return;
    case FKSessionView::Opening::Foreign:
        closeAnd(State::NoDocument);
        _view.alert(fmt::format(fmt::runtime(localized("{} is not a Fenmark database.")), _path));
        return;
    }
}

void FKSessionController::lockRefused(const std::string& message) {
    if (_state != State::WaitingForLock) return;
    closeAnd(State::NoDocument);
    _view.alert(message);
}

void FKSessionController::incompatibleAnswered(bool reset) {
    if (_state != State::AskingReset) return;
    if (!reset) {
        _view.terminate();
        return;
    }
    std::string error = _view.moveAside(_path, _schemaVersion);
    if (!error.empty()) {
        _state = State::NoDocument;
        _view.alertAndTerminate(error, localized("Fenmark must quit now."));
        return;
    }
    // Passes the session's own members by reference, so closeAnd must not clear _user or _context
    // before open has used them.
    open(_user, _context);
}

void FKSessionController::forgetDocument() {
    ++_request;
    // The first run and the sync keep their states, as their own endings depend on them.
    closeAnd(_state == State::FirstRun || _state == State::SyncMode ? _state : State::NoDocument);
}

void FKSessionController::conduitStarting() {
    if (_state == State::FirstRun) return;
    // Read before closeAnd makes the view forget the document it belongs to.
    _contextWhileSyncing = _view.documentContext();
    ++_request;
    closeAnd(State::SyncMode);
    _view.showSyncWindow(true);
}

void FKSessionController::conduitStopping(const User& conduitUser) {
    if (!inSyncMode()) return;
    _view.showSyncWindow(false);
    _state = State::NoDocument;
    // The exchange empties the kept context, so that it serves this one open only.
    open(conduitUser, std::exchange(_contextWhileSyncing, nullptr));
}

void FKSessionController::askOrOpen(const User& user, bool switching) {
    if (_view.isProtected(user))
        askForPassword(user, switching);
    else
        open(user, nullptr);
}

// A document open meanwhile stays open until the password is accepted.
void FKSessionController::askForPassword(const User& user, bool switching) {
    if (!documentOpen()) _state = State::AwaitingPassword;
    _view.askForPassword(user, switching);
}

void FKSessionController::open(const User& user, const Context& context) {
    // The state, user, context and path are all set before takeLock, because lockHeld relies on
    // them and both lock answers are dropped unless the state is WaitingForLock.
    closeAnd(State::WaitingForLock);
    ++_request;
    _user = user;
    _context = context;
    _path = _view.databasePath(user);
    _view.takeLock(_path);
}

// A protected database opens only with a context that reproduces its crib: a conduit's kept context
// may be another password's, and a crib may have come with a sync.
void FKSessionController::opened() {
    if (!_view.applyContext(_context)) {
        // Closing first makes askForPassword enter AwaitingPassword; passing true means that a
        // cancel leaves no document open instead of quitting.
        closeAnd(State::NoDocument);
        askForPassword(_user, true);
        return;
    }
    _state = State::DocumentOpen;
    _view.showDocument(_user);
    _view.promptIfScheduledTransactionsAreDue();
}

void FKSessionController::closeAnd(State state) {
    _view.forgetDocument();
    _state = state;
}
