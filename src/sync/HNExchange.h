#pragma once

#include <functional>
#include <string>

class HNConnection;
class HNDelegateCalls;

// One exchange with a phone, from the desktop's side: ask for the phone's database, hand it to the
// delegate, and send the merged database or the failure back. A failed send or receive, or a phone
// that answers what the protocol does not allow, throws HNConnectionError and ends the exchange.
class HNExchange {
public:
    // `ending` runs just before the exchange's last message, which the phone may answer at once by
    // connecting again.
    HNExchange(HNConnection& connection, HNDelegateCalls& delegate, std::string databasePath,
               std::function<void()> ending);

    void run();

private:
    // Asks for the phone's database and receives it; false when the phone cancelled.
    bool requestDatabase();
    void returnDatabase();
    void reportFailure(const char* code);
    void cancel();
    void endConnection();

    HNConnection& _connection;
    HNDelegateCalls& _delegate;
    std::string _databasePath;
    std::function<void()> _ending;
};
