/*
 * Carries the bytes of one exchange over its socket. Each send and receive first goes through
 * waitFor, which polls the socket together with the stop and cancel signals, so the socket calls
 * themselves never block. Bytes moved earn waiting time from the pace and time spent in poll uses
 * it up. Messages have no framing: a short message is whatever one receive delivers, so the two
 * sides must take turns. File transfers build on this with a size text, an acknowledgement, the
 * content in pieces and a last acknowledgement.
 */
#include "HNConnection.h"

#include "HNConnectionError.h"
#include "HNServerStopping.h"
#include "HandheldDatabase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>

namespace {
constexpr size_t kReplyLength = 200;
constexpr size_t kAcknowledgementLength = 2;
constexpr size_t kSizeTextLength = 10;
constexpr size_t kPieceLength = 4096;
constexpr int64_t kMaxFileSize = HandheldDatabase::kMaxDatabaseSize;
constexpr const char* kFellBehind = "the phone fell behind the slowest pace allowed";

[[noreturn]] void fail(const std::string& what) {
    throw HNConnectionError(what);
}

[[noreturn]] void failWithErrno(const std::string& what) {
    fail(what + ": " + std::strerror(errno));
}

// The received bytes are exactly `text`, perhaps followed by NUL bytes.
bool matches(std::string_view received, std::string_view text) {
    // "FileSend" followed by two NULs matches, "FileSendX" fails on its last character, and
    // "FileSen" already fails the first comparison.
    return received.substr(0, text.size()) == text &&
           std::all_of(received.begin() + std::min(text.size(), received.size()), received.end(),
                       [](char c) { return c == '\0'; });
}

std::string_view withoutTrailingNuls(std::string_view text) {
    // For empty or all-NUL text the search gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return text.substr(0, text.find_last_not_of('\0') + 1);
}
} // namespace

HNConnection::HNConnection(UniqueFd socket, const StopSignal& stop, const StopSignal& cancel,
                           std::chrono::milliseconds idleTimeout, HNExchangePace::Limits pace)
    : _socket(std::move(socket)), _stop(stop), _cancel(cancel), _idleTimeout(idleTimeout), _pace(pace) {}

void HNConnection::sendData(std::string_view message) {
    while (!message.empty()) {
        waitFor(POLLOUT);
        // A blocking send would escape the time-outs and both signals. MSG_NOSIGNAL turns a phone
        // that hung up into an error instead of a SIGPIPE.
        ssize_t sent = ::send(_socket.get(), message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (sent < 0) failWithErrno("send");
        _pace.moved(size_t(sent));
        // The socket may take only part of the message; the rest goes out after another wait.
        message.remove_prefix(size_t(sent));
    }
}

HNConnection::Reply HNConnection::receiveReply() {
    std::array<char, kReplyLength> buffer{};
    std::string_view reply(buffer.data(), receiveSome(buffer));
    if (matches(reply, "FileSend")) return Reply::fileSend;
    if (matches(reply, "SyncHasToStop")) return Reply::syncHasToStop;
    return Reply::other;
}

void HNConnection::receiveAcknowledgement() {
    std::array<char, kAcknowledgementLength> buffer{};
    receiveSome(buffer);
}

void HNConnection::receiveFileToPath(const std::string& path) {
    int64_t remaining = receiveSize();
    sendData("OK");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::array<char, kPieceLength> piece;
    // A failed write ends the loop early and is reported after the close. An announced size of 0
    // skips the loop and leaves an empty file.
    while (remaining > 0 && file) {
        std::span<char> part(piece.data(), size_t(std::min<int64_t>(remaining, kPieceLength)));
        // A piece is never longer than what remains of the file, so bytes that follow the content
        // stay in the socket for the next receive.
        receiveExactly(part);
        file.write(part.data(), std::streamsize(part.size()));
        remaining -= int64_t(part.size());
    }
    // Closing flushes the stream's buffer, so the check must come afterwards to notice a disk that
    // filled up on the last bytes, and before the "OK" that confirms the file.
    file.close();
    if (!file) fail("could not write the received database");
    sendData("OK");
}

void HNConnection::sendFilesAtPath(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return;
    // The file was opened at its end, so the position is its size, or -1 on failure.
    int64_t remaining = file.tellg();
    if (remaining < 0 || remaining > kMaxFileSize) fail("the database is too large to send");
    file.seekg(0);
    sendData(std::to_string(remaining));
    receiveAcknowledgement();
    std::array<char, kPieceLength> piece;
    while (remaining > 0) {
        size_t length = size_t(std::min<int64_t>(remaining, kPieceLength));
        // A file that has become shorter since it was measured ends the exchange here, because the
        // phone was promised the full size.
        if (!file.read(piece.data(), std::streamsize(length))) fail("could not read the database to send");
        sendData(std::string_view(piece.data(), length));
        remaining -= int64_t(length);
    }
    receiveAcknowledgement();
}

void HNConnection::closeConnection() {
    if (!_socket.valid()) return;
    ::shutdown(_socket.get(), SHUT_RDWR);
    _socket.reset();
}

// The size text: one to ten decimal digits, at most kMaxFileSize.
int64_t HNConnection::receiveSize() {
    std::array<char, kSizeTextLength> buffer{};
    std::string_view text = withoutTrailingNuls(std::string_view(buffer.data(), receiveSome(buffer)));
    bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    int64_t size = 0;
    // Ten digits make at most 9,999,999,999, which fits an int64_t, so the conversion cannot
    // overflow. "1024" padded with NULs gives 1024.
    if (digitsOnly) std::from_chars(text.data(), text.data() + text.size(), size);
    if (!digitsOnly || size > kMaxFileSize) fail("the phone announced an unusable database size");
    return size;
}

// One receive; the phone closing the connection ends the exchange.
size_t HNConnection::receiveSome(std::span<char> buffer) {
    for (;;) {
        waitFor(POLLIN);
        ssize_t received = ::recv(_socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        // The socket can turn out not to be ready after all; the loop then waits again, still
        // within the time limits.
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (received < 0) failWithErrno("recv");
        if (received == 0) fail("the phone closed the connection");
        _pace.moved(size_t(received));
        return size_t(received);
    }
}

void HNConnection::receiveExactly(std::span<char> buffer) {
    while (!buffer.empty())
        buffer = buffer.subspan(receiveSome(buffer));
}

void HNConnection::waitFor(short events) {
    std::chrono::milliseconds left = _pace.left();
    // Checked before polling, so a phone that has used up its allowance fails even if data is
    // ready.
    if (left.count() == 0) fail(kFellBehind);
    std::array<pollfd, 3> entries{
        {{_socket.get(), events, 0}, {_stop.fd(), POLLIN, 0}, {_cancel.fd(), POLLIN, 0}}};
    auto started = std::chrono::steady_clock::now();
    // The shorter limit applies: with an idle time-out of 60 s and 12 s of allowance left, the
    // wait lasts at most 12 s.
    int ready = ::poll(entries.data(), entries.size(), int(std::min(_idleTimeout, left).count()));
    _pace.waited(std::chrono::steady_clock::now() - started);
    // Returning without readiness is harmless because both callers use non-blocking calls and come
    // back here on EAGAIN.
    if (ready < 0 && errno == EINTR) return;
    if (ready < 0) failWithErrno("poll");
    // Either limit may have ended the poll. The wait has been charged by now, so an empty
    // allowance means that the pace was the one.
    if (ready == 0 && _pace.left().count() == 0) fail(kFellBehind);
    if (ready == 0) fail("the phone stayed silent too long");
    // Both signals win over a ready socket, and stopping wins over cancelling. Errors on the
    // socket itself are left to the send or receive that follows.
    if (entries[1].revents) throw HNServerStopping();
    if (entries[2].revents) fail("the sync was cancelled on the desktop");
}
