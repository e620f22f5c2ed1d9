/*
 * Runs the bank list download as a job against local servers while the test turns the main loop.
 * The tests follow a job from its start to its end and check the stored banks, the status text and
 * what the view was told. Success, an unreachable directory and a cancel are covered. The cancel
 * flag and the directory address are shared by the whole process, so tests put them back.
 */
#include "BankServers.h"
#include "FKBankListSelectController.h"
#include "FKDFinancialInstitute.h"
#include "FKDownloadCancel.h"
#include "FKWorkerPanelView.h"
#include "OnlineDatabase.h"
#include "WaitUntil.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace DirectoryFixtures;

namespace {
// Keeps the calls in one list, so that their order and number are checked together.
struct RecordingView : FKWorkerPanelView {
    std::vector<std::string> events;
    void workerStarted(const std::string& text) override { events.push_back("started " + text); }
    void workerDone(const std::string& text) override { events.push_back("done " + text); }
};

std::vector<std::string> names(const std::vector<FKBankListSelectController::Bank>& banks) {
    std::vector<std::string> found;
    for (const auto& bank : banks)
        found.push_back(bank->name());
    return found;
}

class FKBankListJobsTest : public ::testing::Test {
protected:
    // The cancel flag is static. Resetting it here, even after a failed test, keeps it from
    // cancelling the next test's download.
    ~FKBankListJobsTest() override { FKDownloadCancel::resetCancelDownload(); }

    // Turns the main loop, at most ten seconds, until the job has ended.
    void finish(const FKPanelWorkerController& job) {
        for (int i = 0; i < 100 && job.working(); ++i)
            _database.mainThread.runFor(0.1);
        // This ASSERT leaves only finish(); the calling test goes on with its next line.
        ASSERT_FALSE(job.working());
    }

    // Stored with Zeta before Alpha, so a list that comes back as Alpha, Zeta has been sorted by
    // name.
    void storeEarlierList() {
        FKFidbClient::processChanges(
            {{"BANKS",
              Value::Dictionary{{"BANK", Value::Array{
                                             Value::Dictionary{{"UID", "2"}, {"BANKNAME", "Zeta Bank"}},
                                             Value::Dictionary{{"UID", "1"}, {"BANKNAME", "Alpha Bank"}},
                                         }}}}});
    }

    OnlineDatabase _database;
};
} // namespace

TEST_F(FKBankListJobsTest, TheDownloadStoresTheDirectorysBanksAndStartsOnlyOnce) {
    const struct {
        std::string banks;
        std::vector<std::string> stored;
    } cases[] = {
        {bank(10, "Third &lt;Credit&gt; Union") + bank(20, "First Example Bank") +
             bank(30, "Second &amp; Trust"),
         {"First Example Bank", "Second & Trust", "Third <Credit> Union"}},
        {bank(7, "Only Bank"), {"Only Bank"}},
    };
    // Both cases use the same database. The second download leaves one bank where the first stored
    // three, so banks that the directory no longer lists must be removed.
    for (const auto& c : cases) {
        BankServers servers({.banks = c.banks});
        FKBankListSelectController chooser;
        RecordingView view;
        chooser.setView(&view);
        chooser.begin();
        // begin() has already started the job. This second start must change nothing, which the
        // single request and the single "started" event confirm.
        chooser.startWorking();
        finish(chooser);
        EXPECT_TRUE(chooser.success());
        EXPECT_EQ(names(chooser.banks()), c.stored);
        EXPECT_EQ(FKDFinancialInstitute::financialInstitutes().size(), c.stored.size());
        EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 42);
        EXPECT_EQ(servers.directory().requests().size(), 1u);
        EXPECT_EQ(view.events,
                  (std::vector<std::string>{"started Retrieving bank list...", "done Select bank"}));
        EXPECT_FALSE(chooser.selectedBank());
    }
}

TEST_F(FKBankListJobsTest, AFailedDownloadSaysSoAndKeepsTheStoredBanksListed) {
    storeEarlierList();
    UserDefaults::standardUserDefaults().setObject(Value(closedAddress()),
                                                   FKFidbClient::kDirectoryAddressKey);
    FKBankListSelectController chooser;
    chooser.begin();
    finish(chooser);
    // Removed before the checks so that the closed address cannot reach later tests. It also runs
    // when finish() has failed.
    UserDefaults::standardUserDefaults().removeObject(FKFidbClient::kDirectoryAddressKey);
    EXPECT_FALSE(chooser.success());
    EXPECT_EQ(chooser.statusText(), "The bank list could not be downloaded.");
    EXPECT_EQ(names(chooser.banks()), (std::vector<std::string>{"Alpha Bank", "Zeta Bank"}));
}

TEST_F(FKBankListJobsTest, CancelStopsASilentDirectoryAtOnce) {
    BankServers servers({.directoryDelay = 20});
    FKBankListCommonController download;
    download.startDownload();
    // Waits until the directory has the request, so that the cancel meets a download under way and
    // not one still to be sent.
    ASSERT_TRUE(waitUntil(10, [&] { return servers.directory().requests().size() == 1; }));
    auto start = std::chrono::steady_clock::now();
    download.cancelWorking();
    finish(download);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(download.wasCancelled());
    // The flag must be down again once the job has ended, or the next download would count as
    // cancelled.
    EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
}
