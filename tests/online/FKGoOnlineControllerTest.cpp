/*
 * Drives whole online runs: the controller takes the accounts in turn, asks the delegate for a
 * password, sends a statement request to a loopback bank and files the rows it gets. The delegate
 * records each step and alert as text, so a test can compare the order of a run as a list. Results
 * arrive through the main thread, which a test has to keep running until the controller is no
 * longer online. Cancelling sets a flag shared by the whole process, which the fixture clears
 * after each test.
 */
#include "FKGoOnlineController.h"
#include "BankServers.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDownloadCancel.h"
#include "FKDownloadMatcher.h"
#include "FKGoOnlineProtocol.h"
#include "OfxDateTime.h"
#include "OfxTransactionKind.h"
#include "OnlineAccounts.h"
#include "OnlineDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace OfxFixtures;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Builds one OFX row in the SGML style, where a value ends at the next tag and needs no closing
// tag. Amount and date are plain text so that a test can pass malformed ones.
std::string row(const std::string& fitId, const std::string& amount, const std::string& date = "20090301",
                const std::string& name = "Grocer") {
    return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>" + date + "<TRNAMT>" + amount + "<FITID>" + fitId + "<NAME>" +
           name + "</STMTTRN>";
}

// The period always ends on 20090307, the date the tests expect as the account's new end. Passing
// an empty balance leaves the LEDGERBAL block out altogether.
std::string statement(const std::string& rows, const std::string& balance = "<LEDGERBAL><BALAMT>910.00"
                                                                            "<DTASOF>20090307</LEDGERBAL>") {
    return bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307" + rows + "</BANKTRANLIST>" +
                         balance);
}

// The user-interface steps as a list of what happened; the answers come at once or, when `late`, only
// when the test hands them over.
class RecordingDelegate : public FKGoOnlineProtocol {
public:
    std::vector<std::string> steps;
    std::vector<std::string> alerts;
    std::vector<FKDownloadResults> summary;
    bool late = false;
    bool answerOK = true;
    std::string password = "secret";
    std::vector<std::function<void()>> pending;

    void showProgress() override { steps.push_back("showProgress"); }
    void hideProgress() override { steps.push_back("hideProgress"); }
    void updateProgressForAccount(const std::string& text) override { steps.push_back(text); }
    void showMultipleAccountSummary(const std::vector<FKDownloadResults>& results) override {
        steps.push_back("multiple");
        summary = results;
    }
    void showSingleAccountSummary(const FKDownloadResults& results) override {
        steps.push_back("single");
        summary = {results};
    }
    void setupForOnline(const std::shared_ptr<FKDAccount>& account) override {
        steps.push_back("setup " + account->name());
    }
    void displayAlert(const std::string& text, bool, std::function<void(bool)> done) override {
        alerts.push_back(text);
        // The lambda reads answerOK when it runs, not when the alert appears. A late answer
        // therefore uses the value set by then, and the delegate must still exist.
        answer([this, done] { done(answerOK); });
    }
    void askForOnlinePassword(const std::string& name,
                              std::function<void(const std::string&)> done) override {
        // The step is noted when the question is asked, so the list shows the question even if the
        // answer comes much later or not at all.
        steps.push_back("password " + name);
        answer([this, done] { done(password); });
    }
    const FKBlowfishContext* blowfishContext() const override { return nullptr; }

    // Hands over the answers given so far, and those they lead to.
    void answerAll() {
        while (!pending.empty()) {
            // The answer is moved out and erased before it is called, since calling it may queue
            // another one and so move the vector's contents.
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }

private:
    void answer(std::function<void()> done) {
        if (late)
            pending.push_back(std::move(done));
        else
            done();
    }
};

class FKGoOnlineControllerTest : public ::testing::Test {
protected:
    // The cancel flag outlives the controller, so a test that ends with it set would stop the runs
    // of the tests after it.
    ~FKGoOnlineControllerTest() override { FKDownloadCancel::resetCancelDownload(); }

    // Runs the main thread until the run has ended, for at most twenty seconds.
    void finish() {
        // Both flags are needed because they can differ: while a password question is open, the
        // controller is online but not working.
        for (int i = 0; i < 200 && (_controller.online() || _controller.working()); ++i) {
            _database.mainThread.runFor(0.1);
            // Late answers are given here, between two turns of the main thread. With a delegate
            // that answers at once the list is empty and this does nothing.
            _delegate.answerAll();
        }
        // A failing ASSERT in a helper leaves only the helper, so the test goes on with its own
        // checks after a run that did not end.
        ASSERT_FALSE(_controller.online());
    }

    // The amount is positive and the withdrawal type gives the direction, so 20.0 here is the
    // counterpart of a downloaded -20.00. The default date is one day after that of the downloaded
    // rows, so a match has to bridge that day.
    static FKDTransaction::Pointer handEntered(const FKDAccount::Pointer& account, double amount,
                                               const char* date = "20090302") {
        // The date text must be a valid OFX date, because the converted value is dereferenced
        // without a check.
        auto t = account->createTransaction(
            {{"amount", amount},
             {"baseAmount", amount},
             {"date", *ConvertOfxDate(date)},
             {"typeId", builtInTransactionType(kTransTypeWithdrawalUID)->identifier()},
             {"payeeName", "By hand"}});
        t->save();
        return t;
    }

    static size_t statementRequests(const BankServers& servers) {
        return BankServers::count(servers.bank(), "<STMTRQ>");
    }

    // The order of these members matters: the controller is built last, from the delegate, and is
    // destroyed first, while the delegate and the database still exist.
    OnlineDatabase _database;
    RecordingDelegate _delegate;
    FKGoOnlineController _controller{_delegate};
};
} // namespace

TEST_F(FKGoOnlineControllerTest, OnlineAccountsAreAskedInListOrderAndTheirRowsAwaitReview) {
    BankServers servers({.statement = statement(row("A1", "-10.00") + row("A2", "-20.00"))});
    OnlineAccounts::storeBankList();
    auto checking = OnlineAccounts::makeOnline("Checking");
    auto savings = OnlineAccounts::makeOnline("Savings");
    auto cash = FKDAccount::findFirstByName("Cash");
    // The offline account between the two gets no request.
    savings->setName("Zed");
    savings->save();
    _controller.goOnlineAll();
    finish();
    EXPECT_EQ(statementRequests(servers), 2u);
    ASSERT_EQ(_controller.downloadResults().size(), 2u);
    EXPECT_EQ(_controller.downloadResults()[0].account(), checking);
    EXPECT_EQ(_controller.downloadResults()[1].account(), savings);
    // Progress is shown once for the whole run and hidden before the summary. The password is
    // asked for separately for each account, after its progress text.
    EXPECT_THAT(_delegate.steps,
                ElementsAre("showProgress", "Downloading transactions from account Checking.",
                            "password Checking", "Downloading transactions from account Zed.", "password Zed",
                            "hideProgress", "multiple"));
    EXPECT_THAT(_delegate.alerts, IsEmpty());
    for (const auto& account : {checking, savings}) {
        auto downloads = FKDownloadMatcher::downloadedTransactions(*account);
        ASSERT_EQ(downloads.size(), 2u);
        EXPECT_EQ(downloads[0]->accepted(), 1);
        EXPECT_EQ(account->dtEnd(), "20090307");
        EXPECT_EQ(account->currentOnlineEndingBalance(), 910.0);
    }
    EXPECT_TRUE(cash->transactions().empty());
    // The second run starts where the first statement ended, and files nothing twice.
    _controller.goOnlineFor(checking);
    finish();
    EXPECT_EQ(BankServers::count(servers.bank(), "<DTSTART>20090307"), 1u);
    EXPECT_EQ(FKDownloadMatcher::downloadedTransactions(*checking).size(), 2u);
    // The bank sends A1 and A2 again, and the account already holds both FITIDs. Nothing is left
    // to review, so the run ends with this alert, the first one of the test.
    EXPECT_THAT(_delegate.alerts, ElementsAre("No new transactions are available at this time."));
}

TEST_F(FKGoOnlineControllerTest, CountsNewMatchedAndSkippedRows) {
    const struct {
        std::string rows;
        // Downloaded includes the matched rows, and the new ones are the difference: the first
        // case files B1, B2 and B3, matches one and so has 2 new. Its OLD row is dropped without
        // appearing in any of these counts. Cases that leave out duplicates expect 0.
        int downloaded, matched, skipped, duplicates = 0;
    } cases[] = {
        // One row is the twin of a hand-entered 20.00, one FITID the account holds already.
        {row("B1", "-10.00") + row("B2", "-20.00") + row("B3", "-30.00") + row("OLD", "-5.00"), 3, 1, 0},
        // A FITID repeated within one statement counts once, and its repeats are counted.
        {row("C1", "-10.00") + row("C1", "-11.00") + row("C1", "-12.00"), 1, 0, 0, 2},
        // A row without a valid date or amount becomes nothing, and its FITID stays free.
        {row("D1", "-10.00", "2009") + row("D1", "-12.00"), 1, 0, 1},
        {row("D2", "-10.00", "20091345") + row("D3", "-10.00", "20090230") +
             row("D4", "-10.00", "20090301250000") + row("D5", "-3.00"),
         1, 0, 3},
        {row("E1", "1e5") + row("E2", "0x10") + row("E3", "-99999999999999.99") + row("E4", "abc") +
             row("E5", "-4.00"),
         1, 0, 4},
    };
    // The refused rows fail in different ways: 20091345 has month 13, 20090230 is 30 February and
    // 20090301250000 has hour 25. The amounts 1e5 and 0x10 would pass a lenient number parser, and
    // -99999999999999.99 is refused although it is written normally. A good row at the end of
    // these cases shows that reading goes on after a refused one.
    for (const auto& c : cases) {
        BankServers servers({.statement = statement(c.rows)});
        // Every case gets a database of its own, since FITIDs and matches from one case would
        // change the counts of the next. The loop below must therefore run this database's main
        // thread, not the fixture's.
        OnlineDatabase database;
        OnlineAccounts::storeBankList();
        auto account = OnlineAccounts::makeOnline("Checking");
        // Only B2, with -20.00, has this amount, so the first case is the one that can match.
        auto twin = handEntered(account, 20.0);
        // This transaction already carries the FITID OLD, which makes the row of that name in the
        // first case a repeat from an earlier download.
        auto old = account->createTransaction({{"fitId", "OLD"}, {"amount", 5.0}, {"date", Date::now()}});
        old->save();
        RecordingDelegate delegate;
        FKGoOnlineController controller(delegate);
        controller.goOnlineFor(account);
        // Allows about ten seconds. The local delegate answers at once, so there are no queued
        // answers to hand over.
        for (int i = 0; i < 100 && controller.online(); ++i)
            database.mainThread.runFor(0.1);
        ASSERT_EQ(controller.downloadResults().size(), 1u) << c.rows;
        const auto& results = controller.downloadResults()[0];
        EXPECT_EQ(results.downloaded(), c.downloaded) << c.rows;
        EXPECT_EQ(results.matched(), c.matched);
        EXPECT_EQ(results.newCount(), c.downloaded - c.matched);
        EXPECT_EQ(results.skipped(), c.skipped) << c.rows;
        EXPECT_EQ(results.duplicates(), c.duplicates) << c.rows;
        EXPECT_EQ(FKDownloadMatcher::downloadedTransactions(*account).size(), size_t(c.downloaded));
        // The match is also recorded on the hand-entered side: its matchUid is filled in the case
        // with a match and stays empty in the others.
        EXPECT_EQ(!twin->matchUid().empty(), c.matched == 1);
        EXPECT_THAT(delegate.steps.back(), "single");
        EXPECT_THAT(delegate.alerts, IsEmpty());
    }
}

TEST_F(FKGoOnlineControllerTest, AFreshAccountCountsItsDownloadsInAnAlert) {
    BankServers servers({.statement = statement(row("E1", "-1.00") + row("E2", "-2.00") + row("E3", "-3.00") +
                                                row("E4", "-4.00") + row("E5", "-5.00"))});
    OnlineAccounts::storeBankList();
    auto account = OnlineAccounts::makeOnline("Checking");
    _controller.goOnlineFor(account);
    finish();
    // The account held nothing before the run, so a count in an alert takes the place of the
    // summary. In the table test above, where the account already holds two transactions, the last
    // step is "single" instead.
    EXPECT_THAT(_delegate.alerts, ElementsAre("5 new transactions were downloaded."));
    EXPECT_EQ(_delegate.steps.back(), "hideProgress");
}

TEST_F(FKGoOnlineControllerTest, AStatementWithoutABalanceKeepsTheOldOneAndMovesTheEnd) {
    // The balance is missing in the first turn and unreadable in the second. A lenient parser
    // would turn 1e5 into 100000 and overwrite the old balance.
    for (const char* balance : {"", "<LEDGERBAL><BALAMT>1e5<DTASOF>20090307</LEDGERBAL>"}) {
        BankServers servers({.statement = statement(row("F1", "-1.00"), balance)});
        OnlineDatabase database;
        OnlineAccounts::storeBankList();
        auto account = OnlineAccounts::makeOnline("Checking");
        // Both old values differ from what the statement would bring, so it shows which one moved:
        // the end goes from 20090101 to 20090307 while 123.45 stays.
        account->setCurrentOnlineEndingBalance(123.45);
        account->setDtEnd("20090101");
        account->save();
        RecordingDelegate delegate;
        FKGoOnlineController controller(delegate);
        controller.goOnlineFor(account);
        for (int i = 0; i < 100 && controller.online(); ++i)
            database.mainThread.runFor(0.1);
        EXPECT_EQ(account->currentOnlineEndingBalance(), 123.45) << balance;
        EXPECT_EQ(account->dtEnd(), "20090307") << balance;
    }
}

TEST_F(FKGoOnlineControllerTest, WhatStartsNoRun) {
    OnlineAccounts::storeBankList();
    auto checking = FKDAccount::findFirstByName("Checking");
    _controller.goOnlineAll();
    EXPECT_THAT(_delegate.alerts,
                ElementsAre(HasSubstr("None of your accounts are setup for online access.")));
    // The same question is answered with no and then with yes. Only the yes leads to setup, which
    // is why the steps hold a single entry.
    for (bool ok : {false, true}) {
        _delegate.answerOK = ok;
        _controller.goOnlineFor(checking);
    }
    EXPECT_THAT(_delegate.alerts.back(),
                "This account is not set up for online access. Would you like to do that now?");
    // The alert of goOnlineAll was answered with yes as well, yet it adds no setup step. The
    // missing showProgress shows that no run began.
    EXPECT_THAT(_delegate.steps, ElementsAre("setup Checking"));
    EXPECT_FALSE(_controller.online());
}

TEST_F(FKGoOnlineControllerTest, TheBankListComesFirstWhenNoneIsStored) {
    BankServers servers({.statement = statement(row("G1", "-1.00"))});
    auto account = OnlineAccounts::makeOnline("Checking");
    _controller.goOnlineFor(account);
    // Read before the main thread has run, so the controller must set this text within goOnlineFor
    // itself.
    EXPECT_EQ(_controller.statusText(), "Updating bank list.");
    finish();
    EXPECT_EQ(BankServers::count(servers.directory(), "Action=banklist"), 1u);
    EXPECT_EQ(statementRequests(servers), 1u);
    EXPECT_EQ(_controller.downloadResults().at(0).downloaded(), 1);
}

TEST_F(FKGoOnlineControllerTest, TheRequestCarriesTheAccountTypeOfItsIndex) {
    const struct {
        int typeIndex;
        std::string sent;
    } cases[] = {{0, "<ACCTTYPE>CHECKING"},
                 {1, "<ACCTTYPE>SAVINGS"},
                 {6, "<ACCTTYPE>MONEYMRKT"},
                 {7, "<ACCTTYPE>CREDITLINE"},
                 {8, ""}};
    for (const auto& c : cases) {
        // The opening tag <ACCTTYPE> is 10 characters long, so substr(10) leaves the bare name,
        // such as CHECKING. The empty case is handled apart because substr(10) on an empty string
        // throws.
        EXPECT_EQ(FKStatementRequest::ofxAccountType(c.typeIndex), c.sent.empty() ? "" : c.sent.substr(10));
    }
    BankServers servers({});
    OnlineAccounts::storeBankList();
    auto account = OnlineAccounts::makeOnline("Checking");
    // Index 8 has no OFX account type. The request is still sent, but it must not name one of the
    // other types in its place.
    account->setTypeIndex(8);
    account->save();
    _controller.goOnlineFor(account);
    finish();
    EXPECT_EQ(statementRequests(servers), 1u);
    for (const char* type : {"CHECKING", "SAVINGS", "MONEYMRKT", "CREDITLINE"})
        EXPECT_EQ(BankServers::count(servers.bank(), type), 0u);
}

TEST_F(FKGoOnlineControllerTest, ADelegateAnsweringLateGivesTheSameResults) {
    BankServers servers({.statement = statement(row("H1", "-10.00") + row("H2", "-20.00"))});
    OnlineAccounts::storeBankList();
    OnlineAccounts::makeOnline("Checking");
    OnlineAccounts::makeOnline("Savings");
    // Only Checking gets a twin, for H1 with -10.00. It therefore ends with 1 matched and 1 new,
    // while Savings has 2 new from the same statement.
    handEntered(FKDAccount::findFirstByName("Checking"), 10.0);
    _delegate.late = true;
    _controller.goOnlineAll();
    // goOnlineAll has returned with the password question still queued. The run counts as online
    // during that wait, and finish hands over the answer.
    EXPECT_TRUE(_controller.online());
    EXPECT_FALSE(_controller.working()); // waiting for the password
    finish();
    ASSERT_EQ(_delegate.summary.size(), 2u);
    EXPECT_EQ(_delegate.summary[0].matched(), 1);
    EXPECT_EQ(_delegate.summary[0].newCount(), 1);
    EXPECT_EQ(_delegate.summary[1].newCount(), 2);
    EXPECT_EQ(statementRequests(servers), 2u);
}

TEST_F(FKGoOnlineControllerTest, CancelEndsTheRunAtOnceAndTheNextRunReachesTheBank) {
    {
        // The bank holds its statement back, so that the cancel below arrives while the request is
        // still open.
        BankServers servers({.statement = statement(row("K1", "-1.00")), .statementDelay = 20});
        OnlineAccounts::storeBankList();
        auto checking = OnlineAccounts::makeOnline("Checking");
        OnlineAccounts::makeOnline("Savings");
        _controller.goOnlineAll();
        // The refresh saves on the main thread meanwhile.
        for (int i = 0; i < 100 && statementRequests(servers) == 0; ++i)
            _database.mainThread.runFor(0.1);
        // Makes sure the cancel hits the statement request and not the refresh that comes before
        // it.
        ASSERT_EQ(statementRequests(servers), 1u);
        auto start = std::chrono::steady_clock::now();
        _controller.cancelWorking();
        EXPECT_EQ(_controller.statusText(), "Downloading transactions from account Checking.");
        finish();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // Still one request after the end of the run: the cancel also drops Savings, which was
        // waiting for its turn.
        EXPECT_EQ(statementRequests(servers), 1u);
        EXPECT_THAT(_delegate.alerts, IsEmpty());
        // A cancelled run adds no further step, neither hideProgress nor a summary, and the
        // account keeps no rows.
        EXPECT_EQ(_delegate.steps.back(), "password Checking");
        EXPECT_TRUE(checking->transactions().empty());
        // The flag must be down again once the run is over, or the next run would be taken as
        // cancelled from its start.
        EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
    }
    // The first servers are gone at the end of the block above, so the bank list and the accounts
    // are set up again. The controller is the same one, which shows that a cancel leaves it
    // usable.
    BankServers servers({.statement = statement(row("K1", "-1.00"))});
    OnlineAccounts::storeBankList();
    OnlineAccounts::makeOnline("Checking");
    OnlineAccounts::makeOnline("Savings");
    _controller.goOnlineAll();
    finish();
    EXPECT_EQ(statementRequests(servers), 2u);
}

TEST_F(FKGoOnlineControllerTest, AFailedRefreshIsAnAlertAndTheNextAccountStillDownloads) {
    BankServers servers({.statement = statement(row("L1", "-1.00"))});
    OnlineAccounts::storeBankList(servers.bank().url("/ofx"));
    auto checking = OnlineAccounts::makeOnline("Checking");
    // Savings belongs to bank 102 and can download without the directory, so one run holds both a
    // failure and a success.
    auto savings = OnlineAccounts::makeOnline("Savings", "12345", 102);
    // The directory is away: bank 101, never refreshed, cannot be.
    UserDefaults::standardUserDefaults().setObject(Value(DirectoryFixtures::closedAddress()),
                                                   FKFidbClient::kDirectoryAddressKey);
    _controller.goOnlineAll();
    finish();
    ASSERT_EQ(_delegate.alerts.size(), 1u);
    // Checks only the beginning, because the rest is the text of the connection error.
    EXPECT_THAT(_delegate.alerts[0], HasSubstr("Could not download transactions from account Checking: "));
    EXPECT_EQ(statementRequests(servers), 1u);
    EXPECT_TRUE(checking->transactions().empty());
    EXPECT_EQ(savings->transactions().size(), 1u);
    ASSERT_EQ(_controller.failures().size(), 1u);
    EXPECT_EQ(_controller.failures()[0].account, checking);
}

TEST_F(FKGoOnlineControllerTest, AFailedStatementIsAnAlertAndChangesNothing) {
    BankServers servers(
        {.statement = bankStatement("", signOn(), "<CODE>2000<SEVERITY>ERROR<MESSAGE>Try later")});
    OnlineAccounts::storeBankList();
    auto checking = OnlineAccounts::makeOnline("Checking");
    checking->setDtEnd("20090101");
    checking->save();
    _controller.goOnlineFor(checking);
    finish();
    // Two alerts come in this order: the bank's message with its status code, and then the usual
    // closing alert, since the run brought no rows.
    EXPECT_THAT(_delegate.alerts,
                ElementsAre("Could not download transactions from account Checking: Try later (status 2000)",
                            "No new transactions are available at this time."));
    // Keeping the old end matters for the next run, which starts from it; moving it would leave a
    // gap for the period that failed.
    EXPECT_EQ(checking->dtEnd(), "20090101");
    EXPECT_TRUE(_controller.downloadResults().empty());
}

// A server may answer with anything: the alert shows one line of it without control characters.
TEST_F(FKGoOnlineControllerTest, AServersTextIsShownAsOneCleanLineWithItsStatus) {
    const std::string failed = "<SEVERITY>ERROR<MESSAGE>";
    // In the first case the escape and bell characters go but the printable "[2J" after the escape
    // stays, and the text stops at the line break, before "Call". In the second, 300 characters
    // are cut to 200 and an ellipsis is added ahead of the sign-on status. The third answer can't
    // be read as OFX and carries no status, so just the cleaned start of the unexpected text is
    // shown.
    const struct {
        std::string response, shown;
    } cases[] = {
        {bankStatement("", signOn(), "<CODE>2000" + failed + "Try\x1b[2J later\x07\r\nCall 555-0100"),
         "Try[2J later (status 2000)"},
        {bankStatement("", signOn("<CODE>15500" + failed + std::string(300, 'x'))),
         std::string(200, 'x') + "\u2026 (status 15500)"},
        {kHeader + "<OFX><HTML\x01\x1b]0;pwned\x07\n<BODY>", "HTML]0;pwned"},
    };
    for (const auto& c : cases) {
        BankServers servers({.statement = c.response});
        OnlineDatabase database;
        OnlineAccounts::storeBankList();
        auto account = OnlineAccounts::makeOnline("Checking");
        RecordingDelegate delegate;
        FKGoOnlineController controller(delegate);
        controller.goOnlineFor(account);
        for (int i = 0; i < 100 && controller.online(); ++i)
            database.mainThread.runFor(0.1);
        // Stops here if there is no alert, because the next line reads the first element. Only
        // that one is compared, as a closing alert may follow it.
        ASSERT_FALSE(delegate.alerts.empty()) << c.shown;
        EXPECT_EQ(delegate.alerts[0], "Could not download transactions from account Checking: " + c.shown);
    }
}
