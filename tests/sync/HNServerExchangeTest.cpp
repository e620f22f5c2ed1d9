/*
 * Runs an HNServer against scripted phones and checks, byte for byte, what it sends and, call by
 * call, what it tells the front end. Each test sets its options, builds the server and plays a
 * phone inside runPhone(), then checks the results copied out to locals. Two tables hold the
 * scripts: ExchangeCase for phones that keep to the protocol and HostileCase for phones that break
 * it. Several tests end by having the same server serve another phone, since one bad exchange must
 * not stop it.
 */
#include "SyncServerTest.h"

#include <memory>
#include <vector>

namespace {
// Bytes that differ from piece to piece, so that a lost, doubled or reordered piece shows.
std::string patterned(size_t length, int seed) {
    // The pattern repeats after 251 bytes, a prime, so a piece displaced by a power of two such as
    // 1024 does not match the bytes expected there.
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + size_t(seed)) % 251);
    return bytes;
}

const std::string kPhoneDatabase = patterned(10000, 1);
// What the server sends while the phone hands its database over: "SendiPhoneDatabase" and the
// "OK"s after "FileSend", the size and the file.
const std::string kHandOver = "SendiPhoneDatabaseOKOKOK";

struct ExchangeCase {
    const char* name;
    std::string phoneDatabase;
    int result;
    std::string merged;
    std::function<void(FakePhone&)> script;
    std::string transcript;
    std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the case's
// raw bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

void handOver(FakePhone& phone, const std::string& database) {
    phone.askedForDatabase();
    phone.sendDatabase(database);
}

// The counts are the lengths of the server's words: 21 for "RecieveSyncedDatabase", 13 for
// "EndConnection". Keep the odd spelling, as the transcripts compare it byte for byte.
void takeBack(FakePhone& phone) {
    phone.receive(21);
    phone.receiveDatabase();
    phone.receive(13);
}

// Takes "SyncFailed" (10 bytes) and an eight-digit code, answering each with "OK", then
// "EndConnection".
void acknowledgeFailure(FakePhone& phone) {
    phone.receive(10);
    phone.send("OK");
    phone.receive(8);
    phone.send("OK");
    phone.receive(13);
}

const std::vector<std::string> kMergeCalls = {"connectionReceived", "databaseReceived"};
const std::vector<std::string> kEarlyCancelCalls = {"connectionReceived", "SyncHasCancelled"};
const std::vector<std::string> kLateCancelCalls = {"connectionReceived", "databaseReceived",
                                                   "SyncHasCancelled"};

std::vector<ExchangeCase> exchangeCases() {
    const std::string merged = patterned(5000, 2);
    // Builds a script that hands the database over and then runs `rest`. The inner lambda copies
    // what it captures, because the script runs after this function has returned.
    auto sendThen = [](std::function<void(FakePhone&)> rest, std::string database = kPhoneDatabase) {
        return [=](FakePhone& phone) {
            handOver(phone, database);
            rest(phone);
        };
    };
    auto cancel = [](FakePhone& phone) {
        phone.send("SyncHasToStop");
        phone.receive(13);
    };
    // The front end's result picks the ending: 0 and 4 send the merged file back, -1 and -2 send
    // the codes 00000001 and 00000007, and -3 ends the connection after the hand-over without
    // another word.
    return {
        {"Merged", kPhoneDatabase, 0, merged, sendThen(takeBack),
         kHandOver + "RecieveSyncedDatabase5000" + merged + "EndConnection", kMergeCalls},
        {"DesktopCreated", kPhoneDatabase, 4, merged, sendThen(takeBack),
         kHandOver + "RecieveSyncedDatabase5000" + merged + "EndConnection", kMergeCalls},
        {"EmptyDatabases", "", 0, "", sendThen(takeBack, ""),
         kHandOver + "RecieveSyncedDatabase0EndConnection", kMergeCalls},
        {"PasswordsDiffer", kPhoneDatabase, -1, merged, sendThen(acknowledgeFailure),
         kHandOver + "SyncFailed00000001EndConnection", kMergeCalls},
        {"NotADatabase", kPhoneDatabase, -2, merged, sendThen(acknowledgeFailure),
         kHandOver + "SyncFailed00000007EndConnection", kMergeCalls},
        {"RefusedByTheFrontEnd", kPhoneDatabase, -3, merged, sendThen([](FakePhone&) {}), kHandOver,
         kMergeCalls},
        {"CancelBeforeSending", "", 0, merged,
         [=](FakePhone& phone) {
             phone.askedForDatabase();
             cancel(phone);
         },
         "SendiPhoneDatabaseEndConnection", kEarlyCancelCalls},
        {"CancelPaddedWithNuls", "", 0, merged,
         [](FakePhone& phone) {
             phone.askedForDatabase();
             // The length is given because a string built from the literal alone would end at the
             // first NUL: 13 letters and 3 NULs make 16 bytes.
             phone.send(std::string("SyncHasToStop\0\0\0", 16));
             phone.receive(13);
         },
         "SendiPhoneDatabaseEndConnection", kEarlyCancelCalls},
        {"CancelAfterMerge", kPhoneDatabase, 0, merged, sendThen([=](FakePhone& phone) {
             // The phone stops here in place of fetching the file. The front end has merged by
             // then, so it hears of both the database and the cancel.
             phone.receive(21);
             cancel(phone);
         }),
         kHandOver + "RecieveSyncedDatabaseEndConnection", kLateCancelCalls},
    };
}

class ExchangeTest : public SyncServerTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ExchangeTest, SendsExactlyTheBytesThePhoneExpects) {
    const ExchangeCase& c = GetParam();
    frontEnd.result = c.result;
    frontEnd.mergedDatabase = c.merged;
    HNServer server(frontEnd, loopbackOptions());
    std::string transcript;
    bool disconnected = false;
    runPhone([&] {
        FakePhone phone(server.staticPort());
        c.script(phone);
        disconnected = phone.disconnectedByServer();
        transcript = phone.transcript();
    });
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_TRUE(disconnected);
    EXPECT_EQ(frontEnd.calls, c.calls);
    EXPECT_FALSE(frontEnd.everOffMainThread);
    // After an early cancel the front end has no file to compare; the size check keeps calls[1] in
    // range.
    if (c.calls.size() > 1 && c.calls[1] == "databaseReceived") {
        EXPECT_EQ(frontEnd.receivedDatabase, c.phoneDatabase);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBranch, ExchangeTest, ::testing::ValuesIn(exchangeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// `merged` tells whether the front end gets the database before the exchange breaks, which adds
// one call to those expected.
struct HostileCase {
    const char* name;
    std::function<void(FakePhone&)> script;
    bool merged;
    std::string transcript;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

// Goes as far as the size. The server answers "FileSend" with the "OK" read here; a second "OK" in
// a transcript means that it took the size as well.
void announce(FakePhone& phone, const std::string& sizeText) {
    phone.askedForDatabase();
    phone.send("FileSend");
    phone.receive(2);
    phone.send(sizeText);
}

std::vector<HostileCase> hostileCases() {
    // 2000000000 is above 1 GiB (1073741824) but still fits in a signed 32-bit integer, so its
    // refusal cannot come from an overflow there.
    return {
        {"UnknownReply",
         [](FakePhone& phone) {
             phone.askedForDatabase();
             phone.send("Hello");
         },
         false, "SendiPhoneDatabase"},
        {"OverlongReply",
         [](FakePhone& phone) {
             phone.askedForDatabase();
             phone.send(std::string(500, 'F'));
         },
         false, "SendiPhoneDatabase"},
        {"SizeNotDigits", [](FakePhone& phone) { announce(phone, "12a4"); }, false, "SendiPhoneDatabaseOK"},
        {"NegativeSize", [](FakePhone& phone) { announce(phone, "-5"); }, false, "SendiPhoneDatabaseOK"},
        {"SizeAboveOneGiB", [](FakePhone& phone) { announce(phone, "2000000000"); }, false,
         "SendiPhoneDatabaseOK"},
        {"HangsUpMidFile",
         [](FakePhone& phone) {
             announce(phone, "10000");
             phone.receive(2);
             phone.send(std::string(5000, 'p'));
             phone.hangUp();
         },
         false, "SendiPhoneDatabaseOKOK"},
        {"HangsUpWhileTheDatabaseGoesBack",
         [](FakePhone& phone) {
             handOver(phone, "phone database");
             phone.receive(21);
             phone.send("FileSend");
             // Takes the size, "2000000", which is shorter than the 10 bytes asked for. The "OK"
             // that follows lets the file start, and the hang-up cuts it off.
             phone.receiveSome(10);
             phone.send("OK");
             phone.hangUp();
         },
         true, kHandOver + "RecieveSyncedDatabase2000000"},
    };
}

class HostilePhoneTest : public SyncServerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePhoneTest, EndsOnlyThatExchange) {
    const HostileCase& c = GetParam();
    frontEnd.mergedDatabase = std::string(2000000, 'm');
    HNServer server(frontEnd, loopbackOptions());
    std::string transcript;
    // Starts true because a phone that hung up by itself has no disconnection by the server to
    // wait for.
    bool disconnected = true;
    runPhone([&] {
        FakePhone phone(server.staticPort());
        c.script(phone);
        if (!phone.hungUp()) disconnected = phone.disconnectedByServer();
        transcript = phone.transcript();
    });
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_TRUE(disconnected);
    // The front end hears of the early end, so that its progress window does not wait for good.
    std::vector<std::string> calls = {"connectionReceived", "exchangeEndedEarly"};
    if (c.merged) calls.insert(calls.begin() + 1, "databaseReceived");
    EXPECT_EQ(frontEnd.calls, calls);

    frontEnd.mergedDatabase = "merged";
    expectServed(server.staticPort());
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostilePhoneTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncServerTest, TurnsASecondPhoneAwayDuringAnExchange) {
    HNServer server(frontEnd, loopbackOptions());
    std::string returned;
    bool secondDisconnected = false;
    std::string secondTranscript;
    runPhone([&] {
        FakePhone first(server.staticPort());
        first.askedForDatabase();
        {
            // The first phone holds the exchange, having been asked for its database. It came by
            // the static port and this one comes by the dynamic port, so the test also shows that
            // both ports share one exchange.
            FakePhone second(server.dynamicPort());
            secondDisconnected = second.disconnectedByServer();
            secondTranscript = second.transcript();
        }
        first.sendDatabase("");
        first.receive(21);
        returned = first.receiveDatabase();
    });
    EXPECT_TRUE(secondDisconnected);
    EXPECT_EQ(secondTranscript, "");
    EXPECT_EQ(returned, "merged");
    EXPECT_EQ(frontEnd.calls, kMergeCalls);
}

// A phone that connects again the moment it has read "EndConnection", and tries only once, is asked
// for its database each time.
TEST_F(SyncServerTest, ServesAPhoneThatReconnectsRightAfterAnExchange) {
    HNServer server(frontEnd, loopbackOptions());
    int served = 0;
    runPhone([&] {
        auto phone = std::make_unique<FakePhone>(server.staticPort());
        for (int round = 0; round < 20 && phone->askedForDatabase(); ++round) {
            ++served;
            phone->send("SyncHasToStop");
            if (phone->receive(13) != "EndConnection") break;
            // The new phone is built before the assignment destroys the old one, so for a moment
            // both exist.
            phone = std::make_unique<FakePhone>(server.staticPort());
        }
    });
    EXPECT_EQ(served, 20);
}

// A phone stopped in the middle of its file holds the exchange until the desktop cancels it; the
// next phone is served.
TEST_F(SyncServerTest, CancellingEndsAStalledExchangeAtOnce) {
    HNServer server(frontEnd, loopbackOptions()); // an idle time-out of 5 s
    bool disconnected = false;
    // The longest duration, so the check below fails unless a real time was measured.
    auto waited = std::chrono::steady_clock::duration::max();
    runPhone([&] {
        FakePhone stalled(server.staticPort());
        stalled.askedForDatabase();
        stalled.send("FileSend");
        stalled.receive(2);
        stalled.send("10000");
        stalled.receive(2);
        stalled.send(std::string(5000, 'p'));
        auto cancelled = std::chrono::steady_clock::now();
        server.cancelExchange();
        disconnected = stalled.disconnectedByServer();
        waited = std::chrono::steady_clock::now() - cancelled;
    });
    EXPECT_TRUE(disconnected);
    // Well below the idle time-out, so a pass cannot come from the server merely giving up on a
    // silent phone.
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(frontEnd.calls, (std::vector<std::string>{"connectionReceived", "exchangeEndedEarly"}));
    server.cancelExchange(); // none runs: the next exchange is not touched
    frontEnd.calls.clear();
    expectServed(server.staticPort());
    EXPECT_EQ(frontEnd.calls, kMergeCalls);
}

TEST_F(SyncServerTest, GivesUpOnASilentPhone) {
    HNServer::Options options = loopbackOptions();
    options.idleTimeout = std::chrono::milliseconds(200);
    HNServer server(frontEnd, options);
    bool disconnected = false;
    runPhone([&] {
        FakePhone silent(server.staticPort());
        silent.askedForDatabase();
        disconnected = silent.disconnectedByServer();
    });
    EXPECT_TRUE(disconnected);
    expectServed(server.staticPort());
}

TEST_F(SyncServerTest, DropsAPhoneThatTricklesAndServesTheNext) {
    HNServer::Options options = loopbackOptions(); // the idle time-out of 5 s is never reached
    // The phone's 20 bytes a second lie far below the 1024 required, so the time allowed stays
    // close to this grace.
    options.exchangeGrace = std::chrono::seconds(1);
    options.minimumBytesPerSecond = 1024;
    HNServer server(frontEnd, options);
    int trickled = 0;
    runPhone([&] {
        FakePhone slow(server.staticPort());
        slow.askedForDatabase();
        slow.send("FileSend");
        slow.receive(2);
        slow.send("100000");
        slow.receive(2);
        // A byte every 50 ms, for at most 4 s; the server should give up after about a second.
        while (trickled < 80 && slow.send("x")) {
            ++trickled;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Forty bytes take at least 2 s at 50 ms each, so a smaller count shows that the server hung
    // up before the loop's own end at 80; about 20 are expected.
    EXPECT_LT(trickled, 40);
    expectServed(server.staticPort());
}
} // namespace
