/*
 * Listens on a loopback port that the kernel picks and keeps it until destruction, so that a test
 * can read the number and see how code copes when it cannot bind there.
 */
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A listening socket that holds a loopback port, as another program would.
class PortHolder {
public:
    PortHolder() : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // Zeroing leaves sin_port at 0, which asks the kernel for a free port; port() reads back
        // the one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 1);
    }
    ~PortHolder() { ::close(_socket); }
    uint16_t port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

private:
    int _socket;
};
