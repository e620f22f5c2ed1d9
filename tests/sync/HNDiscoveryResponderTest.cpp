/*
 * Sends datagrams to an HNDiscoveryResponder over loopback and checks what comes back. A test
 * sends with phone.ask(), lets deliver() run the responder once on the test's own thread, then
 * reads phone.reply(). The last test calls the port parser directly.
 */
#include "HNDiscoveryResponder.h"
#include "FakeDiscoveryPhone.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {
class DiscoveryTest : public ::testing::Test {
protected:
    // Lets the responder read what the phone sent; true when a datagram arrived.
    bool deliver() {
        pollfd entry{responder.fd(), POLLIN, 0};
        if (::poll(&entry, 1, 2000) != 1) return false;
        // A datagram that gets no answer is read here too, so true does not promise a reply.
        responder.answerRequest();
        return true;
    }

    std::string request() const { return "AndroidSyncRequest|" + std::to_string(phone.port()); }

    // The name followed by NULs up to 100 bytes, so comparing with it also checks the padding.
    static std::string hostNameReply() {
        std::string reply(100, '\0');
        ::gethostname(reply.data(), reply.size());
        return reply;
    }

    HNDiscoveryResponder responder{0};
    FakeDiscoveryPhone phone;
};

TEST_F(DiscoveryTest, AnswersWithTheHostNameInOneHundredBytesFromItsPort) {
    phone.ask(responder.port(), request());
    ASSERT_TRUE(deliver());
    auto reply = phone.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, hostNameReply());
    EXPECT_EQ(reply->fromPort, responder.port());
}

TEST_F(DiscoveryTest, IgnoresOtherDatagramsAndKeepsListening) {
    // Carries a valid reply port, so a missing port cannot explain the silence.
    phone.ask(responder.port(), "hello|" + std::to_string(phone.port()));
    ASSERT_TRUE(deliver());
    EXPECT_FALSE(phone.reply(100));

    phone.ask(responder.port(), request());
    ASSERT_TRUE(deliver());
    EXPECT_TRUE(phone.reply());
}

TEST_F(DiscoveryTest, ReadsAFullDatagramWithoutTerminatorWithinItsLength) {
    std::string full = request() + "x";
    full.resize(100, 'x');
    phone.ask(responder.port(), full);
    ASSERT_TRUE(deliver());
    EXPECT_TRUE(phone.reply());
}

TEST(DiscoveryReplyPort, IsTheNumberAfterTheFirstBarInSixteenBits) {
    // Reading stops at the first non-digit, so "51x3" gives 51, and no digits give 0. 70000 does
    // not fit in 16 bits and wraps to 70000 - 65536 = 4464.
    const std::pair<const char*, uint16_t> cases[] = {
        {"AndroidSyncRequest|5123", 5123}, {"AndroidSyncRequest", 0},  {"AndroidSyncRequest|5123|77", 5123},
        {"AndroidSyncRequest|51x3", 51},   {"AndroidSyncRequest|", 0}, {"AndroidSyncRequest|70000", 4464},
    };
    for (auto [request, port] : cases)
        EXPECT_EQ(HNDiscoveryResponder::getRemotePort(request), port) << request;
}
} // namespace
