/*
 * Plays the phone's part of a database exchange over a blocking loopback socket. The scripted
 * methods are built from send, receive and receiveSome, and their order must mirror the server's,
 * since each side waits for the other's short replies. Bytes read through receiveSome are also
 * kept in the transcript.
 */
#include "FakePhone.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr size_t kPiece = 4096;
}

FakePhone::FakePhone(uint16_t port) : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    timeval timeout{5, 0};
    ::setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(_socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the phone could not connect");
}

FakePhone::~FakePhone() {
    hangUp();
}

bool FakePhone::send(std::string_view bytes) {
    // One call may take only part of the bytes, so the rest is sent until nothing is left.
    while (!bytes.empty()) {
        ssize_t sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

std::string FakePhone::receive(size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
        std::string piece = receiveSome(count - bytes.size());
        if (piece.empty()) break;
        bytes += piece;
    }
    return bytes;
}

// A closed connection, an error and a timeout all give an empty string, which is what ends the
// loop in receive.
std::string FakePhone::receiveSome(size_t limit) {
    std::string bytes(limit, '\0');
    ssize_t received = ::recv(_socket, bytes.data(), limit, 0);
    bytes.resize(received > 0 ? size_t(received) : 0);
    _transcript += bytes;
    return bytes;
}

bool FakePhone::disconnectedByServer() {
    char byte;
    // A byte that does arrive is consumed and not added to the transcript. Silence until the
    // timeout gives false, as the connection is then still open.
    ssize_t received = ::recv(_socket, &byte, 1, 0);
    // A reset counts too: the server closes with the rest of a long reply unread.
    return received == 0 || (received < 0 && errno == ECONNRESET);
}

void FakePhone::hangUp() {
    if (_socket < 0) return;
    ::close(_socket);
    // Makes a second call harmless, such as the destructor's after a test hung up itself.
    _socket = -1;
}

bool FakePhone::askedForDatabase() {
    // The expected text is 18 characters long.
    return receive(18) == "SendiPhoneDatabase";
}

void FakePhone::sendDatabase(std::string_view database) {
    send("FileSend");
    // The two-byte replies are waited for but not compared; a test can check them in the
    // transcript.
    receive(2);
    send(std::to_string(database.size()));
    receive(2);
    for (size_t at = 0; at < database.size(); at += kPiece)
        send(database.substr(at, kPiece));
    receive(2);
    send("OK");
}

std::string FakePhone::receiveDatabase() {
    send("FileSend");
    // The size has no end mark and its length is unknown, so one read takes it. The "OK" goes out
    // only afterwards, which lets a server that waits for it keep the database out of this read.
    std::string size = receiveSome(10);
    send("OK");
    std::string database = receive(size.empty() ? 0 : std::stoul(size));
    send("OK");
    return database;
}
