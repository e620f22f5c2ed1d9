/*
 * Drives a whole sync exchange between HNServer and a fake phone. The phone sends its database
 * from a second thread while the test's thread runs the main-thread loop in short slices. The test
 * then compares the merged desktop file with the bytes the phone received.
 */
#include "FakePhone.h"
#include "HNServer.h"
#include "SyncMergeFixture.h"

#include <chrono>
#include <future>

namespace {
class WiFiSyncTest : public SyncMergeFixture {
protected:
    // The phone's side of a whole exchange, run on a thread of its own while this thread serves as the
    // main thread; answers the database the phone got back.
    std::string syncPhone(const std::string& database) {
        HNServer::Options options;
        options.discoveryPort = 0;
        options.staticPort = 0;
        options.publishService = false;
        options.idleTimeout = std::chrono::seconds(5);
        HNServer server(controller, options);
        auto phone = std::async(std::launch::async, [&] {
            FakePhone phone(server.staticPort());
            phone.askedForDatabase();
            phone.sendDatabase(database);
            return phone.receive(21) == "RecieveSyncedDatabase" ? phone.receiveDatabase() : std::string();
        });
        // Up to 2000 slices of 0.01 s, about 20 seconds. Calling get() at once would block the
        // thread that has to run the main-thread work the exchange waits for.
        for (int slice = 0;
             slice < 2000 && phone.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++slice)
            mainThread.runFor(0.01);
        mainThread.runFor(0.05);
        return phone.get();
    }
};

TEST_F(WiFiSyncTest, ThePhoneGetsTheMergedDesktopDatabaseBack) {
    std::string path = desktop("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                               "VALUES (1, X'0100000000000001', 'Work', 0, 0);");
    // Same uid on both sides, but only the phone's row has modified at 1, so its name Job replaces
    // Work and the merged row ends with modified at 0.
    std::string phoneDatabase =
        ScratchFolder::readFile(handheld("INSERT INTO classes (identifier, uid, name, deleted, modified) "
                                         "VALUES (1, X'0100000000000001', 'Job', 0, 1);"));
    std::string returned = syncPhone(phoneDatabase);
    EXPECT_EQ(SqlFile(path).value("SELECT name, modified FROM classes"), "Job|0");
    EXPECT_EQ(returned, ScratchFolder::readFile(path));
    EXPECT_EQ(view.reopened, std::vector<std::string>{"Ann|0A1B|ask"});
}
} // namespace
