/*
 * Runs the sync service on two threads. The listening thread polls the discovery socket and both
 * listeners, and hands an accepted connection to the exchange thread through a single slot guarded
 * by the mutex. The slot is claimed on acceptance and released just before the exchange's last
 * message, or after its cleanup if it never gets that far; connections that arrive in between are
 * shut down. Stopping raises a signal that both threads' polls watch and also wakes the waits that
 * do not poll.
 */
#include "HNServer.h"

#include "HNBonjourPublisher.h"
#include "HNConnection.h"
#include "HNExchange.h"
#include "HNServerStopping.h"
#include "HNSockets.h"
#include "Log.h"
#include "PrivateTempFolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <utility>
#include <vector>

HNServer::HNServer(SyncServerDelegate& delegate, Options options)
    : _options(options), _delegate(delegate), _tempFolder(std::make_unique<PrivateTempFolder>()),
      _databasePath(_tempFolder->path() + "/FenmarkDatabase.db"), _discovery(options.discoveryPort),
      _fdForListeningStatic(openTcpListener(options.staticPort)), _fdForListeningDynamic(openTcpListener(0)) {
    // A phone that hangs up mid-send must end only its exchange.
    std::signal(SIGPIPE, SIG_IGN);
    if (!_fdForListeningStatic.valid()) _delegate.staticPortUnavailable(options.staticPort);
    // Port 0 means that the dynamic listener could not be set up, so there is nothing to publish.
    if (_options.publishService && dynamicPort() != 0)
        _netService = std::make_unique<HNBonjourPublisher>(
            dynamicPort(), [this](const std::string& reason) { _delegate.serviceNotPublished(reason); });
    // The threads start last because they use the members set up before them.
    _listenThread = std::thread([this] { listenLoop(); });
    _connectionThread = std::thread([this] { connectionLoop(); });
}

HNServer::~HNServer() {
    // Every kind of wait must be released before the joins: the signal ends the polls, stopping
    // the delegate calls frees an exchange waiting for the main thread, which may be this one, and
    // the flag ends the wait for a connection.
    _stop.raise();
    _delegate.stop();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _handedOver.notify_all();
    _listenThread.join();
    _connectionThread.join();
}

uint16_t HNServer::staticPort() const {
    return boundPort(_fdForListeningStatic.get());
}

uint16_t HNServer::dynamicPort() const {
    return boundPort(_fdForListeningDynamic.get());
}

// Answers discovery datagrams and accepts connections on both listeners until the server stops.
void HNServer::listenLoop() {
    // The stop signal must stay the first entry, since the loop tests it by index.
    std::vector<pollfd> entries{{_stop.fd(), POLLIN, 0}};
    for (int fd : {_discovery.fd(), _fdForListeningStatic.get(), _fdForListeningDynamic.get()})
        if (fd >= 0) entries.push_back({fd, POLLIN, 0});
    for (;;) {
        if (::poll(entries.data(), entries.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return logWarning(fmt::format("The Wi-Fi sync stops listening: {}", std::strerror(errno)));
        }
        if (entries[0].revents) return;
        for (const pollfd& entry : entries) {
            if (!entry.revents) continue;
            if (entry.fd == _discovery.fd())
                _discovery.answerRequest();
            else if (entry.fd != _stop.fd())
                acceptConnection(entry.fd);
        }
    }
}

// Hands the connection to the exchange thread, or turns it away at once while an exchange runs.
void HNServer::acceptConnection(int listener) {
    UniqueFd socket(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    if (!socket.valid()) return;
    std::lock_guard lock(_mutex);
    if (_connectonIsActive) {
        ::shutdown(socket.get(), SHUT_RDWR);
        return;
    }
    // Claimed here and not when the exchange starts, so a second phone accepted before the
    // exchange thread wakes is turned away.
    _connectonIsActive = true;
    _socketIsReady = std::move(socket);
    _handedOver.notify_one();
}

void HNServer::connectionLoop() {
    for (UniqueFd socket = waitForConnection(); socket.valid(); socket = waitForConnection())
        serve(std::move(socket));
}

// The next connection; an invalid one once the server stops.
UniqueFd HNServer::waitForConnection() {
    std::unique_lock lock(_mutex);
    _handedOver.wait(lock, [this] { return _socketIsReady.valid() || _stopping; });
    // Stopping wins over a connection that is already waiting, which is then never served.
    if (_stopping) return UniqueFd();
    return std::move(_socketIsReady);
}

void HNServer::cancelExchange() {
    std::lock_guard lock(_mutex);
    // There is no signal between exchanges, nor once the slot has been released for the last
    // message.
    if (_exchangeCancel) _exchangeCancel->raise();
}

void HNServer::releaseSlot(bool& released) {
    // The second call for the same exchange must do nothing: after the first, the slot may already
    // belong to the next phone, and clearing it again would let a third one in.
    if (std::exchange(released, true)) return;
    std::lock_guard lock(_mutex);
    _connectonIsActive = false;
    _exchangeCancel.reset();
}

// A phone that connects again as soon as it has read the last message is handed over, and served once
// this exchange has closed its socket.
void HNServer::serve(UniqueFd socket) {
    // Shared, because releaseSlot drops the member's reference while the connection still polls
    // this signal.
    auto cancel = std::make_shared<StopSignal>();
    {
        std::lock_guard lock(_mutex);
        _exchangeCancel = cancel;
    }
    bool released = false;
    {
        // The inner block closes the socket before the final release below, so an exchange that
        // failed frees the slot only when its connection is gone.
        HNConnection connection(std::move(socket), _stop, *cancel, _options.idleTimeout,
                                {_options.exchangeGrace, _options.minimumBytesPerSecond});
        try {
            _delegate.connectionReceived();
            HNExchange(connection, _delegate, _databasePath, [&] { releaseSlot(released); }).run();
        } catch (const HNServerStopping&) {
        } catch (const std::exception& e) {
            // A cancellation from the desktop arrives here too, as an HNConnectionError, while a
            // server stop ends quietly above.
            logWarning(fmt::format("The Wi-Fi sync ended early: {}", e.what()));
            _delegate.exchangeEndedEarly(e.what());
        }
        // The phone's data does not outlive its exchange.
        std::error_code ignored;
        // Done before this thread takes the next connection, which writes to the same path. With
        // the error code, a file that was never received causes no exception.
        std::filesystem::remove(_databasePath, ignored);
    }
    // Covers exchanges that ended without a last message, through an exception or a refused
    // database.
    releaseSlot(released);
}
