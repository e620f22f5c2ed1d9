#pragma once

#include "FKUserDirectory.h"

#include <functional>
#include <memory>
#include <string>

class FKBlowfishContext;

// What the session controller has the application do: windows, alerts, the lock and the document.
// The application implements it; the controller's tests fake it.
class FKSessionView {
public:
    using User = FKUserDirectory::User;
    using Context = std::shared_ptr<FKBlowfishContext>;

    enum class Opening {
        Opened,       // the document is open
        Incompatible, // its schema is too old to migrate
        Fatal,        // its migration failed
        Foreign,      // another program's database, left untouched
    };

    virtual ~FKSessionView() = default;

    // The user's database file, its folders made.
    virtual std::string databasePath(const User& user) = 0;
    // Whether opening the user's database needs the password window first.
    virtual bool isProtected(const User& user) = 0;
    // The password window for `user`; the application hands its outcome back to the controller.
    virtual void askForPassword(const User& user, bool switching) = 0;

    // Takes the lock of the database at `path`; lockHeld() or lockRefused() follows, possibly before
    // this returns.
    virtual void takeLock(const std::string& path) = 0;
    // Opens the database whose lock is held; `schemaVersion` receives the version of a file that cannot
    // migrate.
    virtual Opening openDocument(const std::string& path, int& schemaVersion) = 0;
    // Gives the just-opened document `candidate` when it reproduces the database's crib (or none when
    // the database has no crib), also to the sync controller; false when the document may not stay open.
    virtual bool applyContext(const Context& candidate) = 0;
    // The open document's context; none without a document.
    virtual Context documentContext() = 0;
    // The document's content in the main window, under the user's name; the user becomes the current one.
    virtual void showDocument(const User& user) = 0;
    virtual void promptIfScheduledTransactionsAreDue() = 0;
    // Closes the open document, ends a lock wait and lets the lock go; nothing when none is open.
    virtual void forgetDocument() = 0;

    // Moves the database aside before a new one starts at its path; an error text when it cannot.
    virtual std::string moveAside(const std::string& path, int schemaVersion) = 0;
    // "Quit" (false) or "Reset" (true); the answer goes to incompatibleAnswered().
    virtual void askIncompatible(const std::string& path) = 0;
    virtual void alert(const std::string& message) = 0;
    // An alert with the single button "Quit"; the application terminates after it.
    virtual void alertAndTerminate(const std::string& message, const std::string& informative) = 0;
    virtual void terminate() = 0;

    virtual void showSyncWindow(bool shown) = 0;
    // Runs `task` on the main thread after `seconds`.
    virtual void runAfter(double seconds, std::function<void()> task) = 0;
};
