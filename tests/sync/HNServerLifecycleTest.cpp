/*
 * Checks how an HNServer starts and stops: joining while a phone is connected, dropping a call
 * that still waits for the main thread, and carrying on when the fixed port is taken or the
 * service cannot be published. Front-end calls arrive only when the main thread runs its tasks, so
 * the tests use runFor() or runQueued() before they check them.
 */
#include "FakeDiscoveryPhone.h"
#include "Log.h"
#include "PortHolder.h"
#include "SyncServerTest.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A main thread that only collects what is posted to it, so a test decides when (and whether) it runs.
class QueueMainThread : public MainThread {
public:
    bool isMainThread() const override { return std::this_thread::get_id() == _id; }
    void performAndWait(Task) override { throw std::logic_error("not used by the server"); }
    void post(Task task) override {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
        _posted.notify_all();
    }
    // Ignores the delay: the task is queued at once and runs when the test says so.
    void postAfter(double, Task task) override { post(std::move(task)); }

    bool waitForPost() {
        std::unique_lock lock(_mutex);
        return _posted.wait_for(lock, std::chrono::seconds(5), [&] { return !_tasks.empty(); });
    }
    void runQueued() {
        std::unique_lock lock(_mutex);
        auto tasks = std::move(_tasks);
        // Unlocked before the tasks run, because a task that posts again would otherwise deadlock
        // on this mutex; what it posts waits for the next call.
        lock.unlock();
        for (auto& task : tasks)
            task();
    }

private:
    std::thread::id _id = std::this_thread::get_id();
    std::mutex _mutex;
    std::condition_variable _posted;
    std::deque<Task> _tasks;
};

// Sends warnings to a private file for the life of the scope.
class WarningCapture {
public:
    WarningCapture() : _file(std::tmpfile()) { setLogOutput(_file); }
    ~WarningCapture() {
        // The log lets go of the file first, since a later warning would otherwise go to a closed
        // file.
        setLogOutput(nullptr);
        std::fclose(_file);
    }
    std::string text() const {
        std::string all;
        std::rewind(_file);
        for (int c; (c = std::fgetc(_file)) != EOF;)
            all += char(c);
        return all;
    }

private:
    std::FILE* _file;
};

TEST_F(SyncServerTest, StopsAndJoinsWhileAPhoneIsConnected) {
    std::optional<HNServer> server(std::in_place, frontEnd, loopbackOptions());
    std::promise<void> asked;
    auto askedFuture = asked.get_future();
    // The port is copied here so that the phone's thread does not touch the server object, which
    // reset() destroys while that thread still runs.
    auto phone = std::async(std::launch::async, [&, port = server->staticPort()] {
        FakePhone phone(port);
        phone.askedForDatabase();
        asked.set_value();
        return phone.disconnectedByServer();
    });
    // The main thread has to keep running its tasks until the phone is asked, as the server waits
    // for connectionReceived; 500 slices of 10 ms give it about 5 s.
    for (int slice = 0;
         slice < 500 && askedFuture.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++slice)
        mainThread.runFor(0.01);
    server.reset();
    EXPECT_TRUE(phone.get());
    EXPECT_EQ(frontEnd.calls, std::vector<std::string>{"connectionReceived"});
}

TEST_F(SyncServerTest, StopsWhileWaitingForTheMainThreadAndDropsTheCall) {
    QueueMainThread queue;
    MainThread::install(&queue);
    std::optional<HNServer> server(std::in_place, frontEnd, loopbackOptions());
    FakePhone phone(server->staticPort());
    ASSERT_TRUE(queue.waitForPost());
    // Nothing runs the queue here, so this returns only if the server stops waiting for its posted
    // call. The task left behind must then do nothing when it runs.
    server.reset();
    EXPECT_TRUE(phone.disconnectedByServer());
    queue.runQueued();
    EXPECT_TRUE(frontEnd.calls.empty());
}

TEST_F(SyncServerTest, ServesOnThePublishedPortWhenTheFixedPortIsTaken) {
    PortHolder otherProgram;
    HNServer::Options options = loopbackOptions();
    options.staticPort = otherProgram.port();
    ::testing::internal::CaptureStderr();
    HNServer server(frontEnd, options);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("bind: Address already in use"), std::string::npos) << errors;
    EXPECT_EQ(server.staticPort(), 0);
    mainThread.runFor(0.05);
    EXPECT_EQ(frontEnd.calls, std::vector<std::string>{"staticPortUnavailable"});
    expectServed(server.dynamicPort());
}

TEST_F(SyncServerTest, WithoutAvahiDaemonWarnsAndStillAnswersDiscoveryAndTheFixedPort) {
    // No system bus at this address, so no daemon can answer.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/fenmark-test-bus", 1);
    // Declared before the server and so destroyed after it: the log's file stays open while the
    // server shuts down.
    WarningCapture warnings;
    HNServer::Options options = loopbackOptions();
    options.publishService = true;
    HNServer server(frontEnd, options);
    EXPECT_NE(warnings.text().find("Could not publish service"), std::string::npos) << warnings.text();
    mainThread.runFor(0.05);
    EXPECT_EQ(frontEnd.calls, std::vector<std::string>{"serviceNotPublished"});

    FakeDiscoveryPhone discovery;
    discovery.ask(server.discoveryPort(), "AndroidSyncRequest|" + std::to_string(discovery.port()));
    auto reply = discovery.reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.size(), 100u);
    expectServed(server.staticPort());
}
} // namespace
