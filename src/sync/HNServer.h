#pragma once

#include "HNDelegateCalls.h"
#include "HNDiscoveryResponder.h"
#include "StopSignal.h"
#include "UniqueFd.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class HNBonjourPublisher;
class PrivateTempFolder;

// The desktop's side of the Wi-Fi sync: answers the phone's discovery datagrams, listens on the fixed
// port and on a port published by Bonjour, and runs one exchange at a time, handing the received
// database to its delegate on the main thread. Two threads of its own (listening, exchanges) and
// Avahi's; all stop and are joined when the server goes.
class HNServer {
public:
    struct Options {
        uint16_t discoveryPort = 4997;
        uint16_t staticPort = 6675;
        bool publishService = true;
        // A phone silent this long while the desktop waits for it ends the exchange.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
        // The slowest pace an exchange may keep: after this grace, the bytes moved must keep up with
        // the minimum rate, so an exchange lasts at most the grace plus its files' size at that rate.
        std::chrono::milliseconds exchangeGrace = std::chrono::seconds(60);
        uint64_t minimumBytesPerSecond = 64 * 1024;
    };

    // Starts serving at once. `delegate` is not owned and must outlive the server.
    HNServer(SyncServerDelegate& delegate, Options options);
    HNServer(const HNServer&) = delete;
    HNServer& operator=(const HNServer&) = delete;
    // Ends a running exchange, gives up a wait for the main thread, and joins every thread.
    ~HNServer();

    // The bound ports; 0 for a socket that could not be set up.
    uint16_t discoveryPort() const { return _discovery.port(); }
    uint16_t staticPort() const;
    uint16_t dynamicPort() const;

    // Ends the running exchange at its next wait for the phone, as if the phone had hung up; nothing
    // while none runs. Any thread.
    void cancelExchange();

private:
    void listenLoop();
    void acceptConnection(int listener);
    void connectionLoop();
    UniqueFd waitForConnection();
    void serve(UniqueFd socket);
    // The next phone may be handed over; once per exchange.
    void releaseSlot(bool& released);

    Options _options;
    StopSignal _stop;
    HNDelegateCalls _delegate;
    std::unique_ptr<PrivateTempFolder> _tempFolder;
    std::string _databasePath; // the received database, in the private folder
    HNDiscoveryResponder _discovery;
    UniqueFd _fdForListeningStatic;
    UniqueFd _fdForListeningDynamic;
    std::unique_ptr<HNBonjourPublisher> _netService;

    std::mutex _mutex;
    std::condition_variable _handedOver;
    UniqueFd _socketIsReady;         // a connection accepted and not yet taken by the exchange thread
    bool _connectonIsActive = false; // from hand-over to its exchange's last message
    bool _stopping = false;
    std::shared_ptr<StopSignal> _exchangeCancel; // the running exchange's

    std::thread _listenThread;
    std::thread _connectionThread;
};
