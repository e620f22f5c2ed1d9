#pragma once

#include "HNExchangePace.h"
#include "StopSignal.h"
#include "UniqueFd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The connected socket of one exchange, with the protocol's reads, writes and file transfers. Every
// failure throws HNConnectionError, and so does a phone silent for longer than the idle time-out or
// slower than the exchange's pace, and so does the exchange's cancel signal; the server's stop signal
// throws HNServerStopping.
class HNConnection {
public:
    enum class Reply { fileSend, syncHasToStop, other };

    HNConnection(UniqueFd socket, const StopSignal& stop, const StopSignal& cancel,
                 std::chrono::milliseconds idleTimeout, HNExchangePace::Limits pace);
    HNConnection(const HNConnection&) = delete;
    HNConnection& operator=(const HNConnection&) = delete;
    ~HNConnection() { closeConnection(); }

    // Sends every byte of `message`, without a terminator.
    void sendData(std::string_view message);
    // One receive of up to 200 bytes, matched exactly (trailing NUL bytes allowed).
    Reply receiveReply();
    // One receive of up to 2 bytes, not examined.
    void receiveAcknowledgement();
    // Receives a file announced by its size text into `path`. Throws, before the final "OK", when the
    // phone sends less than it announced.
    void receiveFileToPath(const std::string& path);
    // Sends the file at `path` with its size text; sends nothing when there is no file.
    void sendFilesAtPath(const std::string& path);

private:
    void closeConnection();
    size_t receiveSome(std::span<char> buffer);
    void receiveExactly(std::span<char> buffer);
    void waitFor(short events);
    int64_t receiveSize();

    UniqueFd _socket;
    const StopSignal& _stop;
    const StopSignal& _cancel;
    std::chrono::milliseconds _idleTimeout;
    HNExchangePace _pace;
};
