#pragma once

#include <string>

// What the Wi-Fi sync server asks of the sync front end. The server calls every operation on the main
// thread.
class SyncServerDelegate {
public:
    virtual ~SyncServerDelegate() = default;

    // A phone has connected and an exchange begins; the server waits until it returns.
    virtual void connectionReceived() = 0;
    // The phone's database has arrived whole at `databasePath`; the server waits until it returns.
    // Answers the merge's result code (0 merged, 4 desktop made from the handheld, -1 the passwords
    // differ, -2 not a database, anything else ends the exchange without a word). On 0 and 4 the file
    // at `databasePath` is what goes back to the phone.
    virtual int databaseReceived(const std::string& databasePath) = 0;
    // The phone sent "SyncHasToStop". Queued: the server does not wait for it.
    virtual void SyncHasCancelled() = 0;
};
