// The driver's server on the protocol's own ports, 4997 and 6675. A machine has one of each, so CTest
// runs these tests one at a time.
#include "ChildProcess.h"
#include "FakeDiscoveryPhone.h"
#include "FakePhone.h"
#include "ScratchFolder.h"

#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr uint16_t kDiscoveryPort = 4997;
constexpr uint16_t kStaticPort = 6675;

// A socket bound to a port on loopback, listening when it is a TCP one, as another program would.
class PortHolder {
public:
    PortHolder(int type, uint16_t port) : _socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Connections of an earlier test waiting out their close must not count as taking the port.
        int yes = 1;
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _bound = ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (type == SOCK_STREAM) ::listen(_socket, 1);
    }
    ~PortHolder() { ::close(_socket); }
    bool bound() const { return _bound; }

private:
    int _socket;
    bool _bound = false;
};

class SyncServerFixedPortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [type, port] : {std::pair{SOCK_DGRAM, kDiscoveryPort}, std::pair{SOCK_STREAM, kStaticPort}})
            if (!PortHolder(type, port).bound())
                GTEST_SKIP() << "port " << port << " is taken by a program outside the tests";
    }

    // The driver with the protocol's ports, no Avahi daemon to reach; answers its published port.
    uint16_t start() {
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{FKDRIVER_PATH, "sync-server"},
            std::map<std::string, std::string>{
                {"HOME", folder.path().string()},
                {"XDG_CONFIG_HOME", folder.file("config")},
                {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/fenmark-test-bus"}},
            folder.file("errors"));
        EXPECT_TRUE(server->waitForError("published port", 20)) << server->errors();
        std::smatch found;
        std::string errors = server->errors();
        if (!std::regex_search(errors, found, std::regex("published port (\\d+)"))) return 0;
        return uint16_t(std::stoi(found[1]));
    }

    static void expectCancelServed(uint16_t port) {
        FakePhone phone(port);
        ASSERT_TRUE(phone.askedForDatabase());
        phone.send("SyncHasToStop");
        EXPECT_EQ(phone.receive(13), "EndConnection");
    }

    void stop() {
        server->signal(SIGTERM);
        EXPECT_EQ(server->waitForExit(20), 0) << server->errors();
    }

    ScratchFolder folder;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(SyncServerFixedPortsTest, ServesDiscoveryAndPhonesOnTheProtocolsPortsByDefault) {
    start();
    EXPECT_NE(server->errors().find("discovery port 4997, fixed port 6675"), std::string::npos)
        << server->errors();
    FakeDiscoveryPhone discovery;
    discovery.ask(kDiscoveryPort, "AndroidSyncRequest|" + std::to_string(discovery.port()));
    auto reply = discovery.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.size(), 100u);
    expectCancelServed(kStaticPort);
    stop();
}

TEST_F(SyncServerFixedPortsTest, WhenTheFixedPortIsTakenSaysSoAndServesOnThePublishedPort) {
    PortHolder otherProgram(SOCK_STREAM, kStaticPort);
    ASSERT_TRUE(otherProgram.bound());
    uint16_t published = start();
    EXPECT_NE(server->errors().find("bind: Address already in use"), std::string::npos) << server->errors();
    ASSERT_NE(published, 0);
    expectCancelServed(published);
    stop();
}
} // namespace
