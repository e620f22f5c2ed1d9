/*
 * Runs the driver's sync-server as a child process and talks to it as phones do over real sockets.
 * The start helper launches it and reads the chosen ports from its error output, which the tests
 * then use to connect. What the server did is judged from the bytes the phones receive, the
 * desktop database file, the log lines and the exit code.
 */
#include "AskedPhone.h"
#include "ChildProcess.h"
#include "FakeDiscoveryPhone.h"
#include "SyncMergeFixture.h"

#include <csignal>
#include <memory>
#include <regex>

namespace {
class SyncServerCommandTest : public SyncMergeFixture {
protected:
    struct Ports {
        uint16_t discovery = 0, fixed = 0, published = 0;
    };

    // The driver's server on ports the system chooses, with no Avahi daemon to reach; answers once it
    // has said which ports it serves.
    void start(std::vector<std::string> arguments) {
        // The fixed arguments go in front, so a test passes just the options it adds.
        arguments.insert(arguments.begin(),
                         {FKDRIVER_PATH, "sync-server", "--discovery-port", "0", "--static-port", "0"});
        server = std::make_unique<ChildProcess>(
            arguments,
            std::map<std::string, std::string>{
                {"HOME", folder.path().string()},
                {"XDG_CONFIG_HOME", folder.file("config")},
                {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/fenmark-test-bus"}},
            folder.file("errors"));
        ASSERT_TRUE(server->waitForError("published port", 20)) << server->errors();
        std::smatch found;
        std::string errors = server->errors();
        // With port 0 the system picks the numbers, so the log line is where the test learns them.
        ASSERT_TRUE(std::regex_search(
            errors, found, std::regex("discovery port (\\d+), fixed port (\\d+), published port (\\d+)")));
        ports = {uint16_t(std::stoi(found[1])), uint16_t(std::stoi(found[2])), uint16_t(std::stoi(found[3]))};
    }

    std::unique_ptr<ChildProcess> server;
    Ports ports;
};

TEST_F(SyncServerCommandTest, ServesPhonesAndLogsEachExchangeUntilSIGTERM) {
    // The server shares no path to this file: the test reads its bytes here and sends them over
    // the socket.
    std::string phoneDatabase = ScratchFolder::readFile(handheld(
        "INSERT INTO classes (identifier, uid, name, deleted, modified) VALUES (1, X'01', 'Work', 0, 1);"));
    start({"--allow-new-device"});

    FakeDiscoveryPhone discovery;
    // The request carries the phone's own port after the bar, which is where the fake phone
    // listens for the reply.
    discovery.ask(ports.discovery, "AndroidSyncRequest|" + std::to_string(discovery.port()));
    auto reply = discovery.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.size(), 100u);

    std::string returned;
    {
        // The block ends the connection before the next phone comes. This phone uses the published
        // port and the later ones the fixed port, so both are shown to serve.
        FakePhone phone(ports.published);
        ASSERT_TRUE(phone.askedForDatabase());
        phone.sendDatabase(phoneDatabase);
        // The count is the length of the expected word, here 21 bytes; the spelling is the one
        // sent over the wire and has to match it exactly.
        ASSERT_EQ(phone.receive(21), "RecieveSyncedDatabase");
        returned = phone.receiveDatabase();
        EXPECT_EQ(phone.receive(13), "EndConnection");
    }
    std::string desktopPath = SyncDataFolder::databasePath("Ann", "0A1B");
    // The phone gets a byte-for-byte copy of the desktop database, not just the same rows.
    EXPECT_EQ(returned, ScratchFolder::readFile(desktopPath));
    EXPECT_EQ(SqlFile(desktopPath).value("SELECT name FROM classes"), "Work");
    {
        auto phone = askedPhone(ports.fixed);
        ASSERT_TRUE(phone);
        phone->send("SyncHasToStop");
        EXPECT_EQ(phone->receive(13), "EndConnection");
    }
    {
        auto phone = askedPhone(ports.fixed);
        ASSERT_TRUE(phone);
        // An unknown reply is answered with a closed connection, without the EndConnection a
        // cancel gets.
        phone->send("garbage");
        EXPECT_TRUE(phone->disconnectedByServer());
    }
    // Waiting for this line lets the last exchange finish before the signal, which could otherwise
    // cut it short.
    ASSERT_TRUE(server->waitForError("sent no database", 10)) << server->errors();

    server->signal(SIGTERM);
    EXPECT_EQ(server->waitForExit(20), 0);
    std::string errors = server->errors();
    for (const char* line : {"sync: result 4 (desktop database made from the handheld's)",
                             "sync: the phone cancelled", "sync: stopping on SIGTERM"})
        EXPECT_NE(errors.find(line), std::string::npos) << line << " missing from:\n" << errors;
}

TEST_F(SyncServerCommandTest, SIGINTDuringAnExchangeEndsItAndStopsTheServer) {
    start({});
    FakePhone phone(ports.fixed);
    // Once asked, the phone stays silent, so the signal arrives while the server is waiting for
    // its answer.
    ASSERT_TRUE(phone.askedForDatabase());
    server->signal(SIGINT);
    EXPECT_EQ(server->waitForExit(20), 0) << server->errors();
    EXPECT_TRUE(phone.disconnectedByServer());
    EXPECT_NE(server->errors().find("sync: stopping on SIGINT"), std::string::npos) << server->errors();
}

TEST_F(SyncServerCommandTest, RefusesBadOptions) {
    // Each entry is split at the equals sign and passed as two arguments, so "--static-port=65536"
    // becomes "--static-port" and "65536", one more than the highest port. Exit code 2 sets a bad
    // option apart from the 1 that a failed merge command returns.
    for (const char* option : {"--mode=3", "--static-port=65536", "--discovery-port=-1", "--mode=x"}) {
        std::string text = option;
        std::string name = text.substr(0, text.find('=')), value = text.substr(text.find('=') + 1);
        ChildProcess run({FKDRIVER_PATH, "sync-server", name, value}, {{"HOME", folder.path().string()}},
                         folder.file("bad"));
        EXPECT_EQ(run.waitForExit(20), 2) << option << ": " << run.errors();
    }
}
} // namespace
