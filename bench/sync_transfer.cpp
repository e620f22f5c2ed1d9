// A 100 MB database sent by a phone to the Wi-Fi sync server and sent back to it, over loopback, against
// a plain socket copy of the same bytes there and back. The round trip must stay within 2 s.
#include "BenchTimer.h"
#include "HNServer.h"
#include "RunLoopMainThread.h"

#include <arpa/inet.h>
#include <cstdio>
#include <future>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// Decimal megabytes: 100,000,000 bytes, sent in 24,414 full pieces and a last one of 256 bytes.
constexpr size_t kDatabaseBytes = 100 * 1000 * 1000;
constexpr size_t kPiece = 4096;
constexpr double kLimitMs = 2000;

// Leaves the received file as it is, so that the same bytes go back.
class PassThroughFrontEnd : public SyncServerDelegate {
public:
    void connectionReceived() override {}
    void databaseReceived(const std::string&, Reply reply) override { reply(0); }
    void SyncHasCancelled() override {}
    void exchangeEndedEarly(const std::string&) override {}
    void staticPortUnavailable(uint16_t) override {}
    void serviceNotPublished(const std::string&) override {}
};

// Returns a connected loopback socket that the caller closes. The port is taken in host order, so
// one read from a sockaddr must go through ntohs first.
int connectTo(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect");
    return fd;
}

// One send may take only part of the bytes, so the view shrinks by what was taken until nothing is
// left.
void sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, which throws
        // below, where a SIGPIPE would kill the benchmark.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) throw std::runtime_error("send failed");
        bytes.remove_prefix(size_t(sent));
    }
}

// TCP keeps no message boundaries, so recv is repeated until count bytes are in. A connection
// closed early gives 0 and throws like an error.
std::string receiveExactly(int fd, size_t count) {
    std::string bytes(count, '\0');
    for (size_t at = 0; at < count;) {
        ssize_t received = ::recv(fd, bytes.data() + at, count - at, 0);
        if (received <= 0) throw std::runtime_error("receive failed");
        at += size_t(received);
    }
    return bytes;
}

// For a message of unknown length: a single recv of at most limit bytes, and an empty string on a
// closed connection or an error.
std::string receiveSome(int fd, size_t limit) {
    std::string bytes(limit, '\0');
    ssize_t received = ::recv(fd, bytes.data(), limit, 0);
    bytes.resize(received > 0 ? size_t(received) : 0);
    return bytes;
}

// The phone's side of a whole exchange, as the phone sends its file: in pieces of 4096 bytes.
std::string phoneRoundTrip(uint16_t port, const std::string& database) {
    int fd = connectTo(port);
    // The server's fixed messages are taken by length alone. Each count must match exactly, since
    // leftover bytes would be read as the start of the next message.
    receiveExactly(fd, 18);
    sendAll(fd, "FileSend");
    receiveExactly(fd, 2);
    sendAll(fd, std::to_string(database.size()));
    receiveExactly(fd, 2);
    for (size_t at = 0; at < database.size(); at += kPiece)
        sendAll(fd, std::string_view(database).substr(at, kPiece));
    receiveExactly(fd, 2);
    sendAll(fd, "OK");
    receiveExactly(fd, 21);
    sendAll(fd, "FileSend");
    // The size comes as decimal text: "100000000" is 9 characters, within the limit of 10. stoul
    // throws on an empty text.
    size_t size = std::stoul(receiveSome(fd, 10));
    sendAll(fd, "OK");
    std::string returned = receiveExactly(fd, size);
    sendAll(fd, "OK");
    receiveExactly(fd, 13);
    ::close(fd);
    return returned;
}

double serverRoundTrip(RunLoopMainThread& mainThread, uint16_t port, const std::string& database) {
    return bestMilliseconds(1, [&] {
        // std::cref keeps std::async from copying the 100 MB into the phone's thread.
        auto phone = std::async(std::launch::async, phoneRoundTrip, port, std::cref(database));
        // The zero wait only polls, so this thread goes on running the main loop while the phone's
        // thread talks to the server.
        while (phone.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            mainThread.runFor(0.001);
        // get also rethrows whatever ended the phone's thread.
        if (phone.get() != database) throw std::runtime_error("the database came back changed");
    });
}

// The same bytes over a plain loopback connection to a peer that sends them straight back.
double plainRoundTrip(const std::string& database) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0, so bind lets the system pick a free one and getsockname reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    double ms = bestMilliseconds(1, [&] {
        std::thread peer([&] {
            int fd = ::accept(listener, nullptr, nullptr);
            // The peer takes in everything before it answers. The other side sends all its bytes
            // before it reads, so two sides sending at once could fill both buffers and block for
            // good.
            sendAll(fd, receiveExactly(fd, database.size()));
            ::close(fd);
        });
        int fd = connectTo(ntohs(address.sin_port));
        sendAll(fd, database);
        std::string returned = receiveExactly(fd, database.size());
        ::close(fd);
        peer.join();
        if (returned != database) throw std::runtime_error("the plain copy came back changed");
    });
    ::close(listener);
    return ms;
}
} // namespace

int main() {
    std::string database(kDatabaseBytes, '\0');
    // The pattern repeats every 251 bytes, which does not divide 4096, so a lost or swapped full
    // piece would change the bytes that are compared.
    for (size_t i = 0; i < database.size(); ++i)
        database[i] = char((i * 7) % 251);

    RunLoopMainThread mainThread;
    MainThread::install(&mainThread);
    PassThroughFrontEnd frontEnd;
    HNServer::Options options;
    options.discoveryPort = 0;
    options.staticPort = 0;
    options.publishService = false;
    double best = 1e300, baseline = 1e300;
    {
        // The inner block destroys the server while the main thread object is still installed and
        // the front end still exists.
        HNServer server(frontEnd, options);
        for (int run = 0; run < 3; ++run) {
            baseline = std::min(baseline, plainRoundTrip(database));
            best = std::min(best, serverRoundTrip(mainThread, server.staticPort(), database));
        }
    }
    MainThread::install(nullptr);
    std::printf("%-40s %9.1f ms   baseline %9.1f ms   ratio %.2f   limit %.0f ms %s\n",
                "100 MB database round trip", best, baseline, best / baseline, kLimitMs,
                best <= kLimitMs ? "ok" : "OVER");
    // Only the best of the three server runs decides the exit code; the baseline is printed for
    // comparison.
    return best <= kLimitMs ? 0 : 1;
}
