#pragma once

#include <string>

class HNConnection;
class HNDelegateCalls;

// One exchange with a phone, from the desktop's side: ask for the phone's database, hand it to the
// delegate, and send the merged database or the failure back. A failed send or receive throws
// HNConnectionError and ends the exchange.
class HNExchange {
public:
    HNExchange(HNConnection& connection, HNDelegateCalls& delegate, std::string databasePath);

    void run();

private:
    // Asks for the phone's database and receives it; false when the phone cancelled or sent
    // something else than a file.
    bool requestDatabase();
    void returnDatabase();
    void reportFailure(const char* code);
    void cancel();

    HNConnection& _connection;
    HNDelegateCalls& _delegate;
    std::string _databasePath;
};
