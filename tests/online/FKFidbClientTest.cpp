/*
 * Runs the directory client against a loopback web server that gives one canned answer, then reads
 * the stored institutes and the change number back from the database. Tests that need an earlier
 * state first store banks 1 and 2 with change number 7, so a wrong overwrite, a lost row or a
 * version left behind shows up. The fixture keeps the server of the latest download alive after
 * the call, because the requests it received are checked afterwards. Bank details go another way:
 * they fill a plain fields object that the caller owns.
 */
#include "FKFidbClient.h"
#include "DirectoryFixtures.h"
#include "FKDFinancialInstitute.h"
#include "FKInstituteFields.h"
#include "LoopbackServer.h"
#include "OnlineDatabase.h"

#include <gtest/gtest.h>

using namespace DirectoryFixtures;

namespace {
struct Row {
    int iUid;
    std::string name;
    bool operator==(const Row&) const = default;
};

// googletest finds this operator through the argument's namespace and prints a failed comparison
// as "10 First Bank" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.iUid << " " << row.name;
}

// Vectors compare position by position, so the query has to fix the order; without ORDER BY the
// database may return the rows in a different one.
std::vector<Row> storedBanks() {
    std::vector<Row> rows;
    for (const auto& fi :
         FKDFinancialInstitute::findAll("SELECT * FROM financial_institutes ORDER BY identifier"))
        rows.push_back({fi->iUid(), fi->name()});
    return rows;
}

LoopbackServer::Options answering(std::string body) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    options.headers = {"Content-Type: text/xml"};
    return options;
}

class FKFidbClientTest : public ::testing::Test {
protected:
    OnlineDatabase _database;

    // A bank list of 1 and 2 stored first, as an earlier download leaves it.
    void storeEarlierList() {
        // Feeds the client's own storing step with an already parsed answer, so no server is
        // needed. The 7 is what a failed download must leave in place.
        FKFidbClient::processChanges(
            {{"BANKS", Value::Dictionary{{"BANK",
                                          Value::Array{
                                              Value::Dictionary{{"UID", "1"}, {"BANKNAME", "Old One"}},
                                              Value::Dictionary{{"UID", "2"}, {"BANKNAME", "Old Two"}},
                                          }}}},
             {"ChangeNumber", 7}});
    }

    bool download(const std::string& body) {
        // The server is a member because it has to outlive this function: the caller reads its
        // requests once the download is over.
        _server = std::make_unique<LoopbackServer>(answering(body));
        return FKFidbClient(_server->url("")).updateFiList();
    }

    std::unique_ptr<LoopbackServer> _server;
};
} // namespace

TEST_F(FKFidbClientTest, ABankListReplacesEveryInstituteAndStoresItsVersion) {
    storeEarlierList();
    ASSERT_TRUE(download(bankList(bank(10, "First Bank") + bank(20, "Second &amp; Co") + bank(30, "Third"))));
    EXPECT_EQ(storedBanks(), (std::vector<Row>{{10, "First Bank"}, {20, "Second & Co"}, {30, "Third"}}));
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 42);
    ASSERT_EQ(_server->requests().size(), 1u);
    // rfind with position 0 tests whether the text starts this way. Version=0 is expected although
    // change number 7 is stored at this point.
    EXPECT_EQ(_server->requests()[0].rfind("GET /server/corvel.php?Action=banklist&Version=0 HTTP/", 0), 0u)
        << _server->requests()[0];
}

// A single BANK element has no sibling to mark it as part of a list, so the client must not count
// on getting an array.
TEST_F(FKFidbClientTest, OneBankIsAListOfOne) {
    ASSERT_TRUE(download(bankList(bank(7, "Only Bank"))));
    EXPECT_EQ(storedBanks(), (std::vector<Row>{{7, "Only Bank"}}));
}

TEST_F(FKFidbClientTest, AnAnswerWithoutBanksKeepsTheInstitutesButStoresTheVersion) {
    storeEarlierList();
    // The version still moves from 7 to 43, while an empty list taken as a replacement would have
    // deleted both rows.
    ASSERT_TRUE(download(bankList("", "<VERSION>43</VERSION>")));
    EXPECT_EQ(storedBanks(), (std::vector<Row>{{1, "Old One"}, {2, "Old Two"}}));
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 43);
}

TEST_F(FKFidbClientTest, AMissingOrMalformedVersionStoresChangeNumberZero) {
    // The version is absent, not a number, or too large for a 32-bit integer. Storing the earlier
    // list in each turn puts the number back to 7, so the 0 can't be left over from the turn
    // before.
    for (std::string version : {"", "<VERSION>soon</VERSION>", "<VERSION>99999999999999</VERSION>"}) {
        storeEarlierList();
        ASSERT_TRUE(download(bankList(bank(5, "Five"), version))) << version;
        EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 0) << version;
        EXPECT_EQ(storedBanks(), (std::vector<Row>{{5, "Five"}})) << version;
    }
}

TEST_F(FKFidbClientTest, PrettyPrintedXmlReadsTheSame) {
    ASSERT_TRUE(
        download("<?xml version=\"1.0\"?>\n<FIDB>\n  <VERSION>12</VERSION>\n  <BANKS>\n"
                 "    <BANK>\n      <UID>3</UID>\n      <BANKNAME>Bank Three</BANKNAME>\n    </BANK>\n"
                 "    <BANK>\n      <UID>4</UID>\n      <BANKNAME>Bank Four</BANKNAME>\n    </BANK>\n"
                 "  </BANKS>\n</FIDB>\n"));
    EXPECT_EQ(storedBanks(), (std::vector<Row>{{3, "Bank Three"}, {4, "Bank Four"}}));
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 12);
}

TEST_F(FKFidbClientTest, NoAnswerChangesNothingAndIsReported) {
    storeEarlierList();
    EXPECT_FALSE(FKFidbClient(closedAddress()).updateFiList());
    // This answer breaks off inside BANKS. Its VERSION element is complete, yet 50 must not be
    // stored, because the document as a whole can't be read.
    EXPECT_FALSE(download("<FIDB><VERSION>50</VERSION><BANKS>"));
    EXPECT_EQ(storedBanks(), (std::vector<Row>{{1, "Old One"}, {2, "Old Two"}}));
    EXPECT_EQ(FKDFinancialInstitute::changeNumber(), 7);
}

TEST_F(FKFidbClientTest, AReplacedInstituteNeverOverwritesANewOne) {
    storeEarlierList();
    // Keeps an object whose row the download then replaces. A new row might take over its
    // identifier, so saving the old object could land on bank 10 or 20; the last two checks rule
    // that out.
    auto stale = FKDFinancialInstitute::findFirstByIUid(1);
    ASSERT_TRUE(download(bankList(bank(10, "First Bank") + bank(20, "Second Bank"))));
    EXPECT_NE(FKDFinancialInstitute::findFirstByIUid(10), stale);
    stale->setName("Stale");
    stale->save();
    EXPECT_EQ(FKDFinancialInstitute::findFirstByIUid(10)->name(), "First Bank");
    EXPECT_EQ(FKDFinancialInstitute::findFirstByIUid(20)->name(), "Second Bank");
}

TEST_F(FKFidbClientTest, BankDetailsFillTheFieldsOfThatBank) {
    LoopbackServer server(answering(bankDetails("https://ofx.example/ofx")));
    FKInstituteFields fields;
    fields.iUid = 1234;
    ASSERT_TRUE(FKFidbClient(server.url("")).updateFiItem(fields));
    EXPECT_EQ(fields.infoVersion, 1);
    EXPECT_EQ(fields.url, "https://ofx.example/ofx");
    EXPECT_EQ(fields.org, "Bank");
    EXPECT_EQ(fields.fid, "1001");
    EXPECT_EQ(fields.appId, "QWIN");
    EXPECT_EQ(fields.appVer, "1700");
    EXPECT_EQ(server.requests().at(0).rfind("GET /server/corvel.php?Action=bankdetail&Bankid=1234 HTTP/", 0),
              0u);

    // Starts from fresh fields, so an infoVersion still at 0 shows that the failed call did not
    // mark them as filled.
    FKInstituteFields unanswered;
    EXPECT_FALSE(FKFidbClient(closedAddress()).updateFiItem(unanswered));
    EXPECT_EQ(unanswered.infoVersion, 0);
}
