#include "FKPanelWorkerController.h"
#include "FKDownloadCancel.h"
#include "OnMainThread.h"
#include "RunLoopMainThread.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// Waits on the worker, at most ten seconds, until `condition` holds.
template <class Condition> bool waitFor(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// A job of three steps that stops before a step once it is cancelled.
class StepJob : public FKPanelWorkerController {
public:
    ~StepJob() override { stopWorking(); }

    std::vector<std::function<void()>> steps{3, [] {}};
    std::atomic<int> jobsStarted{0};
    std::atomic<int> stepsRun{0};
    int doneCalls = 0;
    int cancelDoneCalls = 0;
    int doneCallsAtCancelDone = -1;
    bool flagAtDone = false;
    bool startAgainWhenDone = false;

protected:
    void doWork() override {
        ++jobsStarted;
        for (const auto& step : steps) {
            if (cancelled()) return;
            step();
            ++stepsRun;
        }
        setSuccess(true);
    }
    void doneWorking() override {
        ++doneCalls;
        flagAtDone = FKDownloadCancel::downloadCanceled();
        if (startAgainWhenDone) startWorking();
    }
    void cancelDone() override {
        ++cancelDoneCalls;
        doneCallsAtCancelDone = doneCalls;
    }
};

class FKPanelWorkerControllerTest : public ::testing::Test {
protected:
    FKPanelWorkerControllerTest() { MainThread::install(&_loop); }
    ~FKPanelWorkerControllerTest() override { FKDownloadCancel::resetCancelDownload(); }

    // Turns the main loop, at most ten seconds, until the job's end has been handled.
    void finish(StepJob& job) {
        for (int i = 0; i < 100 && job.working(); ++i)
            _loop.runFor(0.1);
    }

    RunLoopMainThread _loop;
};
} // namespace

TEST_F(FKPanelWorkerControllerTest, RunsTheJobOnAWorkerAndEndsOnTheMainThread) {
    StepJob job;
    std::thread::id worker;
    job.steps[0] = [&] { worker = std::this_thread::get_id(); };
    job.startWorking();
    EXPECT_TRUE(job.working());
    EXPECT_EQ(job.statusText(), "Retrieving bank list...");
    finish(job);
    EXPECT_FALSE(job.working());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(job.stepsRun, 3);
    EXPECT_TRUE(job.success());
    EXPECT_EQ(job.doneCalls, 1);
    EXPECT_EQ(job.statusText(), "Select bank");
    EXPECT_FALSE(job.error());
}

TEST_F(FKPanelWorkerControllerTest, ASecondStartWhileRunningStartsNothing) {
    StepJob job;
    std::atomic<bool> release{false};
    job.steps[0] = [&] { waitFor([&] { return release.load(); }); };
    job.startWorking();
    job.startWorking();
    release = true;
    finish(job);
    EXPECT_EQ(job.jobsStarted, 1);
    EXPECT_EQ(job.doneCalls, 1);
}

TEST_F(FKPanelWorkerControllerTest, AnExceptionBecomesTheJobsErrorAndTheJobStillEnds) {
    StepJob job;
    job.steps[1] = [] { throw std::runtime_error("disk I/O error"); };
    job.startWorking();
    finish(job);
    EXPECT_FALSE(job.working());
    ASSERT_TRUE(job.error());
    EXPECT_EQ(*job.error(), "disk I/O error");
    EXPECT_FALSE(job.success());
    EXPECT_EQ(job.doneCalls, 1);

    job.steps[1] = [] {};
    job.startWorking();
    finish(job);
    EXPECT_FALSE(job.error());
}

TEST_F(FKPanelWorkerControllerTest, CancelStopsTheJobAtItsNextStepAndNothingRunsAfterIt) {
    StepJob job;
    job.startAgainWhenDone = true;
    bool handedOver = false;
    std::atomic<bool> started{false};
    job.steps[0] = [&] {
        started = true;
        waitFor([] { return FKDownloadCancel::downloadCanceled(); });
        // Work handed to the main thread is served while Cancel waits.
        runOnMainThread([&] { handedOver = true; });
    };
    job.startWorking();
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    // Cancel only raises the flag; the main loop serves the hand-over and the job's end after it.
    job.cancelWorking();
    EXPECT_TRUE(job.working());
    EXPECT_TRUE(FKDownloadCancel::downloadCanceled());
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(job.cancelDoneCalls, 0);
    finish(job);
    EXPECT_FALSE(job.working());
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(job.stepsRun, 1);
    EXPECT_FALSE(job.success());
    // doneWorking ran with the flag still raised and could start nothing; the cancel ended after it.
    EXPECT_EQ(job.doneCalls, 1);
    EXPECT_TRUE(job.flagAtDone);
    EXPECT_EQ(job.jobsStarted, 1);
    EXPECT_EQ(job.cancelDoneCalls, 1);
    EXPECT_EQ(job.doneCallsAtCancelDone, 1);
    EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
}

TEST_F(FKPanelWorkerControllerTest, CancelWhileIdleLeavesTheFlagAlone) {
    StepJob job;
    job.cancelWorking();
    EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
    EXPECT_FALSE(job.wasCancelled());
    EXPECT_EQ(job.cancelDoneCalls, 1);
}

TEST_F(FKPanelWorkerControllerTest, AControllerThatGoesWhileItsJobRunsStopsTheJob) {
    {
        StepJob job;
        job.steps[0] = [] { waitFor([] { return FKDownloadCancel::downloadCanceled(); }); };
        job.startWorking();
    }
    EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
    // The end message of the gone controller is dropped.
    _loop.runFor(0.1);
}

// The main loop does not turn while the controller goes: its end releases the job's wait, and the
// handed-over work never runs.
TEST_F(FKPanelWorkerControllerTest, AControllerThatGoesEndsTheJobsWaitForTheMainThread) {
    bool handedOver = false;
    std::atomic<bool> waiting{false};
    std::atomic<int> stepsRun{-1};
    {
        StepJob job;
        job.steps[0] = [&] {
            waiting = true;
            runOnMainThread([&] { handedOver = true; });
        };
        job.startWorking();
        ASSERT_TRUE(waitFor([&] { return waiting.load(); }));
        job.stopWorking();
        stepsRun = job.stepsRun.load();
    }
    _loop.runFor(0.1);
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(stepsRun, 0);
    EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
}
