#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The phone's side of an exchange on loopback, scripted by a test. Every read gives up after a few
// seconds, so a script never hangs on a server that stays silent.
class FakePhone {
public:
    explicit FakePhone(uint16_t port);
    FakePhone(const FakePhone&) = delete;
    FakePhone& operator=(const FakePhone&) = delete;
    ~FakePhone();

    // False when the connection is already broken.
    bool send(std::string_view bytes);
    // Exactly `count` bytes, or fewer when the server closes or stays silent.
    std::string receive(size_t count);
    // One read of up to `limit` bytes, as the phone reads a size text.
    std::string receiveSome(size_t limit);
    // True when the server ends the connection without sending anything more.
    bool disconnectedByServer();
    void hangUp();
    bool hungUp() const { return _socket < 0; }

    // Every byte the server has sent so far, in order.
    const std::string& transcript() const { return _transcript; }

    // Reads the desktop's first message; true when it is "SendiPhoneDatabase".
    bool askedForDatabase();
    // The phone's half of handing over its database when asked, from "FileSend" to the final "OK".
    void sendDatabase(std::string_view database);
    // The phone's half of taking the merged database back, after "RecieveSyncedDatabase".
    std::string receiveDatabase();

private:
    int _socket = -1;
    std::string _transcript;
};
