#pragma once

#include "FakeFrontEnd.h"
#include "FakePhone.h"
#include "HNServer.h"
#include "RunLoopMainThread.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>

// A server on loopback with chosen ports, a fake front end, and this thread as the main thread.
class SyncServerTest : public ::testing::Test {
protected:
    SyncServerTest() { MainThread::install(&mainThread); }
    ~SyncServerTest() override { MainThread::install(nullptr); }

    static HNServer::Options loopbackOptions() {
        HNServer::Options options;
        options.discoveryPort = 0;
        options.staticPort = 0;
        options.publishService = false;
        options.idleTimeout = std::chrono::seconds(5);
        return options;
    }

    // Runs `script` as the phone on a thread of its own while this thread serves as the main thread,
    // then runs what the server queued for the main thread meanwhile.
    void runPhone(const std::function<void()>& script) {
        auto phone = std::async(std::launch::async, script);
        for (int slice = 0;
             slice < 2000 && phone.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++slice)
            mainThread.runFor(0.01);
        mainThread.runFor(0.05);
        phone.get();
    }

    // A whole exchange by a well-behaved phone on `port`, ending with the merged database back.
    void expectServed(uint16_t port) {
        std::string returned;
        runPhone([&] {
            FakePhone phone(port);
            phone.askedForDatabase();
            phone.sendDatabase("phone database");
            if (phone.receive(21) == "RecieveSyncedDatabase") returned = phone.receiveDatabase();
        });
        EXPECT_EQ(returned, frontEnd.mergedDatabase);
    }

    RunLoopMainThread mainThread;
    FakeFrontEnd frontEnd;
};
