#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The phone's discovery on loopback: asks a responder and reads its answer from the phone's own port.
class FakeDiscoveryPhone {
public:
    struct Reply {
        std::string bytes;
        uint16_t fromPort;
    };

    FakeDiscoveryPhone();
    FakeDiscoveryPhone(const FakeDiscoveryPhone&) = delete;
    FakeDiscoveryPhone& operator=(const FakeDiscoveryPhone&) = delete;
    ~FakeDiscoveryPhone();

    uint16_t port() const;
    void ask(uint16_t responderPort, std::string_view datagram);
    // The next reply, waiting up to `milliseconds`.
    std::optional<Reply> reply(int milliseconds = 2000);

private:
    int _socket;
};
