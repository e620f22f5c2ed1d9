/*
 * Puts one server in this process through a thousand exchanges with good, failing and hostile
 * phones, and checks that it neither leaks nor damages a database. The phones run one after
 * another on a second thread, while the test's own thread serves as the main thread that the front
 * end needs. Descriptors and live heap are measured after a warm-up and again at the end. Because
 * server, front end and phones share the process, those figures cover all of them.
 */
#include "AskedPhone.h"
#include "HNServer.h"
#include "HeadlessSyncView.h"
#include "Log.h"
#include "SyncLogicClass.h"
#include "SyncMergeFixture.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <malloc.h>
#include <memory>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
using Clock = std::chrono::steady_clock;

// The count includes the descriptor that reading the directory itself opens. That is the same in
// each call, so it cancels out when two counts are compared.
size_t openDescriptors() {
    auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return size_t(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)));
}

// Bytes allocated and not yet freed (what the sanitizer's quarantine holds does not count).
size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The phones of the run, in a repeating pattern: one full merge in twenty (a merge is by far the
// slowest exchange), the cheap branches in between (cancels, files that are not databases) and the
// hostile ones (a phone that hangs up in the middle of its file or at once, replies and size texts that
// are garbage).
enum class Phone { merge, cancel, notADatabase, vanishMidTransfer, garbageReply, garbageSize, hangUpAtOnce };
// The twenty entries hold 1 merge, 8 cancels, 3 phones that vanish mid-transfer and 2 of each
// other kind. A thousand exchanges go through them 50 times, which makes 50 merges and 400
// cancels.
constexpr Phone kPattern[] = {Phone::merge,       Phone::cancel,           Phone::vanishMidTransfer,
                              Phone::cancel,      Phone::notADatabase,     Phone::garbageReply,
                              Phone::cancel,      Phone::hangUpAtOnce,     Phone::cancel,
                              Phone::garbageSize, Phone::cancel,           Phone::vanishMidTransfer,
                              Phone::cancel,      Phone::notADatabase,     Phone::garbageReply,
                              Phone::cancel,      Phone::hangUpAtOnce,     Phone::garbageSize,
                              Phone::cancel,      Phone::vanishMidTransfer};

class SyncServerReliabilityTest : public SyncMergeFixture {
protected:
    static constexpr int kExchanges = 1000;
    // The first 100 exchanges are five rounds of the pattern, so each kind has run, and one-time
    // allocations are made, before the baseline is taken.
    static constexpr int kWarmUp = 100;

    // The temporary file keeps the log of a thousand exchanges out of the test output and vanishes
    // when closed. The destructor detaches it first, so nothing logs to a closed file.
    SyncServerReliabilityTest() : log(std::tmpfile()) { setLogOutput(log); }
    ~SyncServerReliabilityTest() override {
        setLogOutput(nullptr);
        std::fclose(log);
    }

    // One phone's exchange; false when the server did not answer as the protocol says.
    bool exchange(uint16_t port, Phone kind) {
        // This phone leaves without waiting for the server's request, so it must be handled before
        // askedPhone.
        if (kind == Phone::hangUpAtOnce) {
            FakePhone(port).hangUp();
            return true;
        }
        auto connected = askedPhone(port);
        if (!connected) return false;
        FakePhone& phone = *connected;
        switch (kind) {
        case Phone::merge:
            phone.sendDatabase(phoneDatabase);
            if (phone.receive(21) != "RecieveSyncedDatabase") return false;
            // The header is enough here; the content of the merge is checked in the desktop file
            // after the run.
            return phone.receiveDatabase().starts_with("SQLite format 3") &&
                   phone.receive(13) == "EndConnection";
        case Phone::cancel:
            phone.send("SyncHasToStop");
            return phone.receive(13) == "EndConnection";
        case Phone::notADatabase:
            phone.sendDatabase(std::string(5000, 'x'));
            return acknowledgeFailure(phone, "00000007");
        case Phone::vanishMidTransfer:
            phone.send("FileSend");
            phone.receive(2);
            // The phone announces the full size but sends half of it. Returning then destroys the
            // connection, which leaves the server waiting for bytes that do not come; there is no
            // answer to check.
            phone.send(std::to_string(phoneDatabase.size()));
            phone.receive(2);
            phone.send(std::string_view(phoneDatabase).substr(0, phoneDatabase.size() / 2));
            return true;
        case Phone::garbageReply:
            phone.send(std::string("\xff\x00FileSend\r\n", 12));
            return phone.disconnectedByServer();
        case Phone::garbageSize:
            phone.send("FileSend");
            phone.receive(2);
            // Eleven digits exceed what 32 bits can hold (4294967295). The server has to hang up
            // rather than wait for that many bytes.
            phone.send("99999999999");
            return phone.disconnectedByServer();
        // Already returned above; listed so that the switch names every kind.
        case Phone::hangUpAtOnce:
            break;
        }
        return true;
    }

    // A failure comes in two parts, the word and an eight-digit code. The phone must answer OK to
    // each before the server goes on.
    static bool acknowledgeFailure(FakePhone& phone, const std::string& code) {
        if (phone.receive(10) != "SyncFailed") return false;
        phone.send("OK");
        if (phone.receive(8) != code) return false;
        phone.send("OK");
        return phone.receive(13) == "EndConnection";
    }

    // The descriptor count once the server has closed what it opened for the last exchange.
    static size_t settledDescriptors(size_t atMost) {
        // Polls for up to 200 times 10 ms, about two seconds, and returns early once the count is
        // down to atMost. With atMost 0 that cannot happen, so the baseline call waits the full
        // time and gets a settled figure.
        size_t count = openDescriptors();
        for (int tries = 0; count > atMost && tries < 200; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            count = openDescriptors();
        }
        return count;
    }

    std::FILE* log;
    std::string phoneDatabase;
};

TEST_F(SyncServerReliabilityTest, ThousandExchangesWithHostilePhonesLeaveServerAndDatabasesSound) {
    // Ann's row has the same uid as the phone's, so each merge updates it. Bob's database belongs
    // to another device and must come through unchanged.
    std::string annPath = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                                  "VALUES (1, X'0100000000000001', 'Work', 0, 0);");
    std::string bobPath = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                                  "VALUES (1, X'0200000000000002', 'Home', 0, 0);",
                                  "Bob", "0B0B");
    std::string bobBefore = ScratchFolder::readFile(bobPath);
    phoneDatabase =
        ScratchFolder::readFile(handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                                         "VALUES (1, X'0100000000000001', 'Job', 0, 1);"));
    // This view takes the place of the fixture's fake one, so no test code has to answer for each
    // merge.
    HeadlessSyncView headless(SyncLogicClass::kMerge, false);
    FKiPhoneSyncController frontEnd(headless, defaults, mainThread);
    HNServer::Options options;
    options.discoveryPort = 0;
    options.staticPort = 0;
    options.publishService = false;
    options.idleTimeout = std::chrono::seconds(5);
    HNServer server(frontEnd, options);

    struct Outcome {
        int served = 0, wrong = 0;
        size_t descriptors = 0, heap = 0, descriptorsAfter = 0, heapAfter = 0;
    };
    // A server that stalls makes the loop stop early and the count fall short, instead of hanging
    // the test.
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    // An exchange waits for work done on the main thread, so running the phones on this thread
    // would leave both sides waiting.
    auto phones = std::async(std::launch::async, [&] {
        Outcome outcome;
        for (int i = 0; i < kExchanges && Clock::now() < deadline; ++i) {
            if (i == kWarmUp) {
                outcome.descriptors = settledDescriptors(0);
                outcome.heap = liveHeapBytes();
            }
            bool answered = exchange(server.staticPort(), kPattern[i % std::size(kPattern)]);
            ++(answered ? outcome.served : outcome.wrong);
        }
        outcome.descriptorsAfter = settledDescriptors(outcome.descriptors);
        outcome.heapAfter = liveHeapBytes();
        return outcome;
    });
    auto started = Clock::now();
    // The extra 20 seconds let an exchange begun just before the deadline and the final settling
    // finish while the main thread is still served.
    while (phones.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           Clock::now() < deadline + std::chrono::seconds(20))
        mainThread.runFor(0.002);
    Outcome outcome = phones.get();
    std::fprintf(stderr, "%d exchanges in %.1f s; descriptors %zu then %zu; live heap %zu then %zu bytes\n",
                 outcome.served + outcome.wrong,
                 std::chrono::duration<double>(Clock::now() - started).count(), outcome.descriptors,
                 outcome.descriptorsAfter, outcome.heap, outcome.heapAfter);

    EXPECT_EQ(outcome.served, kExchanges);
    EXPECT_EQ(outcome.wrong, 0);
    // Equality means that a single descriptor leaked anywhere in the 900 measured exchanges fails
    // the test.
    EXPECT_EQ(outcome.descriptorsAfter, outcome.descriptors);
    // Flat: a leak of even 100 bytes an exchange would show.
    EXPECT_LT(outcome.heapAfter, outcome.heap + 64 * 1024)
        << "live heap grew from " << outcome.heap << " to " << outcome.heapAfter << " bytes";
    EXPECT_EQ(SqlFile(annPath).value("PRAGMA integrity_check"), "ok");
    // One row after 50 merges shows that the phone's class was matched by uid each time and not
    // added again.
    EXPECT_EQ(SqlFile(annPath).rows("SELECT name, modified FROM classes"), std::vector<std::string>{"Job|0"});
    EXPECT_EQ(ScratchFolder::readFile(bobPath), bobBefore);
}
} // namespace
