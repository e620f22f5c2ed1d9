/*
 * Handles one discovery datagram per call: reads it without blocking, looks for the request word
 * and sends the host name back to the sender's address, at the port named in the text. No state is
 * kept between calls, so the caller polls the descriptor and calls again whenever it is readable.
 */
#include "HNDiscoveryResponder.h"

#include "HNSockets.h"

#include <array>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr size_t kDatagramLength = 100;
constexpr std::string_view kRequest = "AndroidSyncRequest";
} // namespace

HNDiscoveryResponder::HNDiscoveryResponder(uint16_t port) : _socket(openUdpSocket(port)) {}

uint16_t HNDiscoveryResponder::port() const {
    return boundPort(_socket.get());
}

void HNDiscoveryResponder::answerRequest() {
    std::array<char, kDatagramLength> buffer{};
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t received = ::recvfrom(_socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // No waiting datagram, an error and an empty datagram all end here without an answer.
    if (received <= 0) return;
    // The request is text: it ends at the first NUL, or with the datagram.
    std::string_view text(buffer.data(), size_t(received));
    text = text.substr(0, text.find('\0'));
    if (text.find(kRequest) == std::string_view::npos) return;

    // Only the port is replaced; the address stays the one the datagram came from.
    sender.sin_port = htons(getRemotePort(text));
    // The reply is always the full 100 bytes, with NULs after the host name.
    std::array<char, kDatagramLength> reply{};
    ::gethostname(reply.data(), reply.size());
    // A reply that cannot be sent is dropped, as a lost datagram would be.
    ::sendto(_socket.get(), reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
             reinterpret_cast<sockaddr*>(&sender), senderLength);
}

uint16_t HNDiscoveryResponder::getRemotePort(std::string_view request) {
    size_t bar = request.find('|');
    if (bar == std::string_view::npos) return 0;
    uint16_t port = 0;
    for (char c : request.substr(bar + 1)) {
        if (c < '0' || c > '9') break;
        // "|5000" builds up 5, 50, 500, 5000. Larger numbers wrap at 65536, so "|70000" gives
        // 4464.
        port = uint16_t(port * 10 + (c - '0'));
    }
    return port;
}
