/*
 * Checks when a bank's stored data is refreshed and what is saved. A refresh has two steps in a
 * fixed order: the directory gives the bank's details, its address included, and the bank at that
 * address then gives its profile. Each step has its own date in the database, compared with a
 * clock that the fixture holds still, so a step is due or not by the hours a test chooses. The
 * tests count the requests at both loopback servers to see which steps really ran.
 */
#include "FKInstituteRefresh.h"
#include "COfxClient.h"
#include "Clock.h"
#include "DirectoryFixtures.h"
#include "FKDFinancialInstitute.h"
#include "FKDownloadCancel.h"
#include "LoopbackServer.h"
#include "OfxFixtures.h"
#include "OnlineDatabase.h"
#include "TrustedTestCertificate.h"

#include <gtest/gtest.h>

using namespace DirectoryFixtures;

namespace {
const Date kNow = Date::fromUnixTime(1236427200); // 2009-03-07 12:00:00 GMT
constexpr double kHour = 3600;
const std::string kProfileText = "<PROFRS><MSGSETLIST></MSGSETLIST><DTPROFUP>20090301<FINAME>Bank</PROFRS>";
// Has an older DTPROFUP than the profile the bank sends, so 20080101 in a request can only come
// from the stored text.
const std::string kStoredProfile = "<PROFRS><MSGSETLIST></MSGSETLIST><DTPROFUP>20080101</PROFRS>";

LoopbackServer::Options answering(std::string body, bool tls = false) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    options.tls = tls;
    return options;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A directory and a bank on loopback, and bank 1234 stored with its refresh dates that many hours ago.
class FKInstituteRefreshTest : public ::testing::Test {
protected:
    OnlineDatabase _database;
    TrustedTestCertificate _trusted;
    FixedClock _clock{kNow};
    // The bank is declared before the directory because the directory's answer contains the bank's
    // address, which exists only once the bank is running.
    LoopbackServer _bank{answering(OfxFixtures::profile("<CODE>0<SEVERITY>INFO", kProfileText), true)};
    LoopbackServer _directory{answering(bankDetails(_bank.url("/ofx")))};

    FKDFinancialInstitute::Pointer storeBank(std::optional<double> hoursAgo) {
        FKFidbClient::processChanges(
            {{"BANKS",
              Value::Dictionary{{"BANK", Value::Dictionary{{"UID", "1234"}, {"BANKNAME", "Bank"}}}}}});
        auto fi = FKDFinancialInstitute::findFirstByIUid(1234);
        // Without a number of hours both dates stay empty, which stands for a bank that was never
        // refreshed.
        std::optional<Date> last;
        if (hoursAgo) last = kNow.addingSeconds(-*hoursAgo * kHour);
        fi->setLastUpdate(last);
        fi->setLastProfileUpdate(last);
        fi->setUrl(_bank.url("/ofx"));
        fi->setProfile(kStoredProfile);
        fi->save();
        return fi;
    }

    // The refresh works on a copy of the fields taken here, so changes to the institute must be
    // saved before this call. The error text is read after the update that sets it.
    bool update(const FKDFinancialInstitute& fi, bool force, std::string* error = nullptr) {
        FKInstituteRefresh refresh(FKFidbClient(_directory.url("")), FKInstituteFields::of(fi));
        bool succeeded = refresh.update(force);
        if (error) *error = refresh.errorText();
        return succeeded;
    }
};
} // namespace

TEST_F(FKInstituteRefreshTest, NothingIsDueWithinADay) {
    auto fi = storeBank(2);
    EXPECT_TRUE(update(*fi, false));
    EXPECT_TRUE(_directory.requests().empty());
    EXPECT_TRUE(_bank.requests().empty());
}

TEST_F(FKInstituteRefreshTest, DueStepsAskTheDirectoryAndTheBankAndSaveTheResults) {
    // One bank is two days old and the other was never refreshed; both steps are due for each.
    // storeBank also puts the old profile back, so the second turn again asks from 20080101.
    for (std::optional<double> hoursAgo : {std::optional<double>(48), std::optional<double>()}) {
        auto fi = storeBank(hoursAgo);
        // Both turns share the bank server, so its requests are counted from here and not from
        // zero.
        size_t before = _bank.requests().size();
        ASSERT_TRUE(update(*fi, false));
        ASSERT_EQ(_bank.requests().size(), before + 1);
        // Not forced: only the changes since the stored profile's date.
        EXPECT_TRUE(contains(_bank.requests().back(), "<DTPROFUP>20080101</PROFRQ>"));
        auto saved = FKDFinancialInstitute::findFirstByIUid(1234);
        EXPECT_EQ(saved->org(), "Bank");
        EXPECT_EQ(saved->fid(), "1001");
        EXPECT_EQ(saved->appId(), "QWIN");
        EXPECT_EQ(saved->infoVersion(), 1);
        EXPECT_EQ(saved->lastUpdate(), kNow);
        EXPECT_EQ(saved->lastProfileUpdate(), kNow);
        EXPECT_EQ(saved->profile(), kProfileText);
        // A profile without sign-on information asks for a client UID.
        EXPECT_TRUE(saved->requiresClientUID());
        // The new values must be in the database and not just in the object.
        EXPECT_FALSE(saved->hasUnsavedChanges());
    }
    EXPECT_EQ(_directory.requests().size(), 2u);
}

TEST_F(FKInstituteRefreshTest, ForceAsksForTheFullProfileWhateverTheDates) {
    auto fi = storeBank(1);
    ASSERT_TRUE(update(*fi, true));
    EXPECT_EQ(_directory.requests().size(), 1u);
    ASSERT_EQ(_bank.requests().size(), 1u);
    // The stored profile is dated 20080101, so this much older date shows that force ignores it
    // and asks for everything. One hour after the last refresh, nothing would have been due
    // without force.
    EXPECT_TRUE(contains(_bank.requests()[0], "<DTPROFUP>19900101</PROFRQ>"));
    EXPECT_TRUE(contains(_bank.requests()[0], std::string("<USERID>") + COfxClient::kAnonymousUser));
}

TEST_F(FKInstituteRefreshTest, AnUnchangedProfileKeepsTheStoredOne) {
    // Status 1 is the OFX answer for a client that is already up to date, and it comes without a
    // profile.
    LoopbackServer unchanged(answering(OfxFixtures::profile("<CODE>1<SEVERITY>INFO", ""), true));
    LoopbackServer directory(answering(bankDetails(unchanged.url("/ofx"))));
    auto fi = storeBank(48);
    FKInstituteRefresh refresh(FKFidbClient(directory.url("")), FKInstituteFields::of(*fi));
    ASSERT_TRUE(refresh.update(false));
    EXPECT_EQ(fi->profile(), kStoredProfile);
    // The date moves although the profile does not, otherwise the bank would be asked again at the
    // next refresh.
    EXPECT_EQ(fi->lastProfileUpdate(), kNow);
}

TEST_F(FKInstituteRefreshTest, DetailsWithoutAnApplicationIdLeaveItEmpty) {
    LoopbackServer directory(answering(bankDetails(_bank.url("/ofx"), "<ORG>Bank</ORG><FID>1001</FID>")));
    auto fi = storeBank({});
    // With an old value stored first, the empty result shows that the refresh cleared it and did
    // not merely leave it alone.
    fi->setAppId("OLD");
    fi->save();
    FKInstituteRefresh refresh(FKFidbClient(directory.url("")), FKInstituteFields::of(*fi));
    ASSERT_TRUE(refresh.update(false));
    EXPECT_EQ(fi->appId(), "");
    EXPECT_EQ(fi->org(), "Bank");
}

TEST_F(FKInstituteRefreshTest, AFailedStepIsReportedAndLaterStepsAreNotTried) {
    auto fi = storeBank(48);
    FKInstituteRefresh noDirectory(FKFidbClient(closedAddress()), FKInstituteFields::of(*fi));
    EXPECT_FALSE(noDirectory.update(false));
    EXPECT_NE(noDirectory.errorText(), "");
    EXPECT_TRUE(_bank.requests().empty());
    // A failed step keeps its old date, so it is still due when the next refresh comes.
    EXPECT_EQ(fi->lastUpdate(), kNow.addingSeconds(-48 * kHour));

    LoopbackServer failing(
        answering(OfxFixtures::profile("<CODE>2000<SEVERITY>ERROR<MESSAGE>Down", ""), true));
    LoopbackServer directory(answering(bankDetails(failing.url("/ofx"))));
    // Both steps are still due here, because the attempt above saved nothing. This time the
    // details succeed and the profile fails, which leaves the two dates 48 hours apart.
    FKInstituteRefresh noProfile(FKFidbClient(directory.url("")), FKInstituteFields::of(*fi));
    EXPECT_FALSE(noProfile.update(false));
    EXPECT_TRUE(contains(noProfile.errorText(), "Down")) << noProfile.errorText();
    // The details step that succeeded stays saved.
    EXPECT_EQ(fi->lastUpdate(), kNow);
    EXPECT_EQ(fi->lastProfileUpdate(), kNow.addingSeconds(-48 * kHour));
}

TEST_F(FKInstituteRefreshTest, ACancelledDownloadStopsBeforeTheProfile) {
    auto fi = storeBank(48);
    // The flag is set before the update begins, and the bank must then get no request although its
    // profile is due.
    FKDownloadCancel::cancelDownload();
    std::string error;
    bool succeeded = update(*fi, false, &error);
    // Cleared ahead of the checks because the flag belongs to the whole process and would carry
    // over into later tests.
    FKDownloadCancel::resetCancelDownload();
    EXPECT_FALSE(succeeded);
    EXPECT_NE(error, "");
    EXPECT_TRUE(_bank.requests().empty());
}
