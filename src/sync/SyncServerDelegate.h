#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the Wi-Fi sync server asks of the sync front end. The server calls every operation on the main
// thread.
class SyncServerDelegate {
public:
    // Takes the merge's result code (0 merged, 4 desktop made from the handheld, -1 the passwords
    // differ, -2 refused or not a database, anything else ends the exchange without a word).
    using Reply = std::function<void(int result)>;

    virtual ~SyncServerDelegate() = default;

    // A phone has connected and an exchange begins; the server waits until it returns.
    virtual void connectionReceived() = 0;
    // The phone's database has arrived whole at `databasePath`. The delegate calls `reply` once, on the
    // main thread, during this call or later (after asking the user); the server waits for it. On 0
    // and 4 the file at `databasePath` is what goes back to the phone.
    virtual void databaseReceived(const std::string& databasePath, Reply reply) = 0;
    // The phone sent "SyncHasToStop". Queued: the server does not wait for it.
    virtual void SyncHasCancelled() = 0;
    // The exchange ended before its last message; `reason` says how (the phone hung up, stopped or
    // stayed silent, sent what the protocol does not allow, or the exchange was cancelled here). Queued.
    virtual void exchangeEndedEarly(const std::string& reason) = 0;
    // Phones cannot reach the desktop in one of its ways: the fixed port could not be opened (another
    // program may hold it), or the service could not be published under the computer's name (`reason`
    // says why; this may come more than once). Queued.
    virtual void staticPortUnavailable(uint16_t port) = 0;
    virtual void serviceNotPublished(const std::string& reason) = 0;
};
