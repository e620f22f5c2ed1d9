#include "HNSockets.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
constexpr int kListenBacklog = 1;

UniqueFd failedStep(const char* step) {
    std::perror(step);
    return UniqueFd();
}

UniqueFd openBoundSocket(int type, uint16_t port) {
    UniqueFd socket(::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid()) return failedStep("socket");
    // Lets a restarted desktop take its TCP port back while old connections linger in TIME_WAIT; a
    // port another program listens on still fails to bind. (On UDP it would share the port instead.)
    int on = 1;
    if (type == SOCK_STREAM) ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return failedStep("bind");
    return socket;
}
} // namespace

UniqueFd openTcpListener(uint16_t port) {
    UniqueFd socket = openBoundSocket(SOCK_STREAM, port);
    if (socket.valid() && ::listen(socket.get(), kListenBacklog) != 0) return failedStep("listen");
    return socket;
}

UniqueFd openUdpSocket(uint16_t port) {
    return openBoundSocket(SOCK_DGRAM, port);
}

uint16_t boundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}
