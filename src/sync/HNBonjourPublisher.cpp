/*
 * Registers one service with the Avahi daemon and follows the daemon's state from then on. The
 * constructor creates a client on Avahi's threaded poll; when the client reports that it runs, the
 * service is added to an entry group, which is created once and reset for each new attempt. A name
 * collision, found by the add call or reported later by the group, leads to an alternative name
 * and another attempt. Errors end in one method that logs them and tells the owner.
 */
#include "HNBonjourPublisher.h"

#include "Log.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <fmt/format.h>

namespace {
constexpr const char* kServiceType = "_moneysync._tcp";
}

HNBonjourPublisher::HNBonjourPublisher(uint16_t port, Failed failed)
    : _port(port), _failed(std::move(failed)) {
    int error = start();
    if (error != AVAHI_OK) fail(error);
}

HNBonjourPublisher::~HNBonjourPublisher() {
    // Without a poll object start() gave up at its first step, so there is nothing else to free.
    if (!_poll) return;
    // Stopping the thread first means that no callback can run while the client is being freed.
    // The client goes before the poll object because it is attached to that loop.
    avahi_threaded_poll_stop(_poll);
    if (_client) avahi_client_free(_client); // frees the entry group too
    avahi_threaded_poll_free(_poll);
}

int HNBonjourPublisher::start() {
    _poll = avahi_threaded_poll_new();
    if (!_poll) return AVAHI_ERR_NO_MEMORY;
    int error = AVAHI_OK;
    // Avahi may call back before this returns, on the constructing thread and with _client still
    // null. Code reached from the callbacks must therefore use the client it is handed, not
    // _client.
    _client = avahi_client_new(
        avahi_threaded_poll_get(_poll), AvahiClientFlags(0),
        [](AvahiClient* c, AvahiClientState s, void* self) { clientChanged(c, s, self); }, this, &error);
    if (!_client) return error;
    return avahi_threaded_poll_start(_poll) < 0 ? AVAHI_ERR_FAILURE : AVAHI_OK;
}

void HNBonjourPublisher::clientChanged(AvahiClient* client, int state, void* self) {
    auto* publisher = static_cast<HNBonjourPublisher*>(self);
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        publisher->addService(client);
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host name changes: publish again once the daemon runs under the new one.
        if (publisher->_group) avahi_entry_group_reset(publisher->_group);
        break;
    case AVAHI_CLIENT_FAILURE:
        publisher->fail(avahi_client_errno(client));
        break;
    default:
        break;
    }
}

void HNBonjourPublisher::groupChanged(AvahiEntryGroup* group, int state, void* self) {
    auto* publisher = static_cast<HNBonjourPublisher*>(self);
    if (state == AVAHI_ENTRY_GROUP_COLLISION) {
        // The name must change before the service is added again, or the same collision would come
        // back: "Desk" becomes "Desk #2".
        publisher->takeAlternativeName();
        publisher->addService(avahi_entry_group_get_client(group));
    } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
        publisher->fail(avahi_client_errno(avahi_entry_group_get_client(group)));
    }
}

void HNBonjourPublisher::addService(AvahiClient* client) {
    if (!_group) {
        _group = avahi_entry_group_new(
            client, [](AvahiEntryGroup* g, AvahiEntryGroupState s, void* self) { groupChanged(g, s, self); },
            this);
        if (!_group) return fail(avahi_client_errno(client));
    }
    const char* hostName = avahi_client_get_host_name(client);
    // The host name is taken only while _name is empty, so an alternative name chosen after a
    // collision survives later calls.
    if (_name.empty() && hostName) _name = hostName;
    // Emptying the group lets this method run repeatedly without adding the service on top of an
    // earlier entry.
    avahi_entry_group_reset(_group);
    int error =
        avahi_entry_group_add_service(_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                      _name.c_str(), kServiceType, nullptr, nullptr, _port, nullptr);
    if (error == AVAHI_ERR_COLLISION) {
        takeAlternativeName();
        return addService(client);
    }
    // The daemon announces nothing until the group is committed.
    if (error == AVAHI_OK) error = avahi_entry_group_commit(_group);
    if (error != AVAHI_OK) fail(error);
}

void HNBonjourPublisher::takeAlternativeName() {
    char* alternative = avahi_alternative_service_name(_name.c_str());
    _name = alternative;
    avahi_free(alternative);
}

void HNBonjourPublisher::fail(int error) {
    logWarning(fmt::format("Error {}: Could not publish service ({})", error, avahi_strerror(error)));
    _failed(avahi_strerror(error));
}
