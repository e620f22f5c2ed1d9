/*
 * Plays the phone's side of discovery over one UDP socket. The constructor binds it to a loopback
 * port that the kernel picks, port() reads that number back for the request text, ask() sends from
 * the same socket and reply() collects what arrives there.
 */
#include "FakeDiscoveryPhone.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}
} // namespace

FakeDiscoveryPhone::FakeDiscoveryPhone() : _socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = loopback(0);
    ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

FakeDiscoveryPhone::~FakeDiscoveryPhone() {
    ::close(_socket);
}

uint16_t FakeDiscoveryPhone::port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void FakeDiscoveryPhone::ask(uint16_t responderPort, std::string_view datagram) {
    sockaddr_in address = loopback(responderPort);
    ::sendto(_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
}

std::optional<FakeDiscoveryPhone::Reply> FakeDiscoveryPhone::reply(int milliseconds) {
    pollfd entry{_socket, POLLIN, 0};
    // Bounds the wait, since recvfrom alone would block; a time-out (0) and an error (-1) both
    // count as no reply.
    if (::poll(&entry, 1, milliseconds) <= 0) return std::nullopt;
    std::string bytes(1000, '\0');
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    ssize_t received =
        ::recvfrom(_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (received < 0) return std::nullopt;
    // Cuts the buffer to the datagram's true length, so a 100-byte reply compares as 100 bytes,
    // NULs included.
    bytes.resize(size_t(received));
    return Reply{bytes, ntohs(sender.sin_port)};
}
