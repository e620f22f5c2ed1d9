#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiThreadedPoll;

// Publishes the sync service ("_moneysync._tcp" under the computer's name) through the Avahi
// daemon, on Avahi's own thread, which the destructor stops and joins. A name taken by another
// service is replaced by Avahi's alternative name. Without a daemon it logs a warning, tells `failed`
// why (on the constructing thread or Avahi's) and publishes nothing: phones then find the desktop by
// discovery or its fixed port.
class HNBonjourPublisher {
public:
    using Failed = std::function<void(const std::string& reason)>;

    HNBonjourPublisher(uint16_t port, Failed failed);
    HNBonjourPublisher(const HNBonjourPublisher&) = delete;
    HNBonjourPublisher& operator=(const HNBonjourPublisher&) = delete;
    ~HNBonjourPublisher();

private:
    // An Avahi error code; AVAHI_OK once the client runs.
    int start();
    static void clientChanged(AvahiClient* client, int state, void* self);
    static void groupChanged(AvahiEntryGroup* group, int state, void* self);
    void addService(AvahiClient* client);
    void takeAlternativeName();
    void fail(int error);

    uint16_t _port;
    Failed _failed;
    std::string _name;
    AvahiThreadedPoll* _poll = nullptr;
    AvahiClient* _client = nullptr;
    AvahiEntryGroup* _group = nullptr;
};
