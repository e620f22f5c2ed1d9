/*
 * Checks against a real Avahi daemon how the driver's sync server appears on the network: under
 * which name, on which port, and what happens when the name is taken. Each test has a fresh
 * namespace, starts the server in it, reads the published port from its error output and compares
 * that with what avahi-browse resolves. Where the namespace cannot be set up, the tests are
 * skipped with the reason.
 */
#include "AvahiNamespace.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {
constexpr const char* kServiceType = "_moneysync._tcp";

struct Service {
    std::string name;
    int port;
};

// avahi-browse's parsable form writes some characters as a backslash and three decimal digits.
std::string unescaped(const std::string& text) {
    // For example, "My\032Phone" becomes "My Phone", as decimal 32 is the space.
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure that three characters follow the backslash; one not followed by a
        // digit is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            result += char(std::stoi(text.substr(i + 1, 3)));
            // Moves to the last digit; the loop's own step then goes past it.
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

class AvahiPublishingTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so the tests can use `avahi` without
    // checking it again.
    void SetUp() override {
        if (!avahi.unavailable().empty()) GTEST_SKIP() << avahi.unavailable();
    }

    // The driver's server in the namespace; answers its published port.
    int startServer() {
        server = avahi.start({FKDRIVER_PATH, "sync-server", "--discovery-port", "0", "--static-port", "0"},
                             "server.log");
        // 0 stands for no port, which the tests turn into a failure that shows the server's
        // errors.
        if (!server->waitForError("published port", 20)) return 0;
        std::smatch found;
        std::string errors = server->errors();
        return std::regex_search(errors, found, std::regex("published port (\\d+)")) ? std::stoi(found[1])
                                                                                     : 0;
    }

    // The services that avahi-browse resolves, once it finds `count` of them, within a few seconds.
    std::vector<Service> services(size_t count) {
        std::vector<Service> found;
        // The deadline is looked at between browses only, so a call can outlast it by one browse,
        // about 10 seconds more.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Each round starts afresh, so that a service gone or renamed since the last listing
            // is not counted.
            found.clear();
            for (const std::string& line : avahi.browse(kServiceType)) {
                // =;interface;protocol;name;type;domain;host;address;port;txt
                std::vector<std::string> fields;
                std::stringstream in(line);
                for (std::string field; std::getline(in, field, ';');)
                    fields.push_back(field);
                Service service{unescaped(fields.at(3)), std::stoi(fields.at(8))};
                // A service can be resolved once on each of fk0 and fk1. Without this check, one
                // service seen twice would satisfy services(2).
                bool seen = false;
                for (const Service& other : found)
                    seen = seen || (other.name == service.name && other.port == service.port);
                if (!seen) found.push_back(service);
            }
        }
        return found;
    }

    static std::string computerName() {
        // The zeroed array and the length short by one keep the name terminated even when it is
        // cut off.
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        return name;
    }

    // Declared before `server` and so destroyed after it: the server is killed while its namespace
    // still exists.
    AvahiNamespace avahi;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(AvahiPublishingTest, PublishesTheServiceUnderTheComputersNameOnThePublishedPort) {
    int port = startServer();
    ASSERT_NE(port, 0) << server->errors();
    auto found = services(1);
    ASSERT_EQ(found.size(), 1u) << server->errors();
    EXPECT_EQ(found[0].name, computerName());
    EXPECT_EQ(found[0].port, port);
    // The server has to handle SIGTERM and exit with 0; if the signal itself killed it,
    // waitForExit would give no value and the check would fail.
    server->signal(SIGTERM);
    EXPECT_EQ(server->waitForExit(20), 0) << server->errors();
}

TEST_F(AvahiPublishingTest, TakesAvahisAlternativeNameWhenTheNameIsTaken) {
    auto other = avahi.start({"avahi-publish", "-s", computerName(), kServiceType, "1"}, "other.log");
    // Waits until the other service holds the name; otherwise the server might get it first and
    // keep it unchanged.
    ASSERT_TRUE(other->waitForError("Established", 15)) << other->errors();
    int port = startServer();
    ASSERT_NE(port, 0) << server->errors();
    auto found = services(2);
    ASSERT_EQ(found.size(), 2u) << server->errors();
    // Looked up by port, because the name is what is being tested.
    auto ours = std::find_if(found.begin(), found.end(), [&](const Service& s) { return s.port == port; });
    ASSERT_NE(ours, found.end());
    // Avahi's first alternative for a name adds " #2", so "box" becomes "box #2".
    EXPECT_EQ(ours->name, computerName() + " #2");
}
} // namespace
