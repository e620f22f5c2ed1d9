#pragma once

#include "UniqueFd.h"

#include <cstdint>
#include <string_view>

// Answers the phone's discovery datagrams ("AndroidSyncRequest|PORT") with the computer's host name,
// sent from the discovery port to the reply port; the phone learns the desktop's address from it.
class HNDiscoveryResponder {
public:
    // Without a socket (the port cannot be bound) there is no discovery for the run.
    explicit HNDiscoveryResponder(uint16_t port);

    int fd() const { return _socket.get(); }
    uint16_t port() const;
    // Reads one waiting datagram, if any, and answers it when it is a discovery request.
    void answerRequest();

    // The reply port: the decimal digits after the first "|", in 16 bits; 0 without a "|".
    static uint16_t getRemotePort(std::string_view request);

private:
    UniqueFd _socket;
};
