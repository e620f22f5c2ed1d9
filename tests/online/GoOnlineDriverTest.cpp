/*
 * Tests the driver program as a user would run it: as a child process that works on a database
 * file and talks to the bank of a BankServers fixture. Each test first builds the database in its
 * own process, closes it, then starts the driver on the same file and compares exit code and
 * standard output. The file carries the state from one step to the next, so a second run sees what
 * the first one stored. The zone test also opens the file again at the end to accept the matched
 * downloads.
 */
#include "BankServers.h"
#include "CUID.h"
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKDownloadMatcher.h"
#include "LocalCalendar.h"
#include "OfxTransactionKind.h"
#include "OnlineAccounts.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"
#include "TestCertificate.h"
#include "TimeZoneScope.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

using namespace OfxFixtures;

namespace {
// An exitCode of -1 means the command did not end by a normal exit. The output holds standard
// output alone, as standard error is thrown away.
struct DriverRun {
    int exitCode;
    std::string output;
};

// The driver on the folder's database with `arguments` after it, in the time zone `zone`.
DriverRun driver(const ScratchFolder& folder, const std::string& command, const std::string& arguments,
                 const std::string& zone = "UTC") {
    // The variables stand before the program, so they hold for the driver's process alone and the
    // test keeps its own zone. `arguments` goes in unquoted because it may hold several words;
    // callers quote each word that needs it.
    std::string line = "TZ='" + zone + "' FKDRIVER_PASSWORD=secret " + std::string(FKDRIVER_PATH) + " " +
                       command + " '" + folder.file("user.fkdatabase") + "' " + arguments + " >'" +
                       folder.file("out") + "' 2>/dev/null";
    // The call returns once the command has ended, so the output file is complete when it is read.
    // Each run truncates that file, which lets several runs share one folder.
    int status = std::system(line.c_str());
    std::ifstream file(folder.file("out"));
    std::stringstream text;
    text << file.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

DriverRun goOnline(const ScratchFolder& folder, const std::string& zone = "UTC") {
    return driver(folder, "go-online", "--cainfo '" + TestCertificate::shared().certificate + "'", zone);
}

// The days of an account's register rows, as the driver prints them.
std::vector<std::string> registerDays(const ScratchFolder& folder, const std::string& account,
                                      const std::string& zone) {
    // The exit code is not looked at here: a failed run gives too few rows, and the caller's
    // comparison shows it. A row without a space is kept whole.
    std::istringstream rows(driver(folder, "register", "'" + account + "'", zone).output);
    std::vector<std::string> days;
    for (std::string row; std::getline(rows, row);)
        days.push_back(row.substr(0, row.find(' ')));
    return days;
}

// Checking online at an already refreshed bank on `url`, so that the run needs no directory.
void makeDatabase(const ScratchFolder& folder, const std::string& url, bool online = true) {
    // The document is opened after the main thread is installed and, as locals go in reverse
    // order, closed before it. It is closed on return, ahead of any driver run.
    RunLoopMainThread mainThread;
    MainThread::install(&mainThread);
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
    OnlineAccounts::storeBankList(url);
    if (online) OnlineAccounts::makeOnline("Checking", "12345", 102);
}

// As in OFX's SGML form, the single values have no closing tags, only the enclosing STMTTRN does.
// Rows of one statement need different FITIDs to count as separate transactions.
std::string row(const std::string& fitId, const std::string& date = "20090301",
                const std::string& amount = "-1.00") {
    return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>" + date + "<TRNAMT>" + amount + "<FITID>" + fitId +
           "<NAME>Shop</STMTTRN>";
}

// The period is fixed and does not limit the rows: the zone test sends days after 7 March and
// expects them all to be stored.
std::string statement(const std::string& rows) {
    return bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307" + rows + "</BANKTRANLIST>");
}
} // namespace

TEST(GoOnlineDriver, PrintsEachAccountsCountsAndNothingNewTheSecondTime) {
    // Each entry of `lines` is the output of one run, in order, on the same database. The date
    // "2009" of row U cannot be read, so only A is new; U comes again with the second answer and
    // is counted again in the fourth number.
    const struct {
        std::string statement;
        std::vector<std::string> lines;
    } cases[] = {
        {statement(row("A") + row("B") + row("C")),
         {"account\tChecking\t3\t3\t0\t0\t0\n", "account\tChecking\t0\t0\t0\t0\t0\n"}},
        {statement(row("A") + row("U", "2009")),
         {"account\tChecking\t1\t1\t0\t1\t0\n", "account\tChecking\t0\t0\t0\t1\t0\n"}},
    };
    for (const auto& c : cases) {
        // A new server and folder for each case, as FITID A occurs in both and would already be
        // known in a shared database.
        BankServers servers({.statement = c.statement});
        ScratchFolder folder;
        makeDatabase(folder, servers.bank().url("/ofx"));
        for (const std::string& line : c.lines) {
            DriverRun run = goOnline(folder);
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.output, line);
        }
    }
}

TEST(GoOnlineDriver, AFailedAccountOrNoOnlineAccountExitsWithOne) {
    // The error sits in the statement's own status while the sign-on keeps the fixture's default,
    // so the failure belongs to the account and is printed with its name.
    BankServers servers(
        {.statement = bankStatement("", signOn(), "<CODE>2000<SEVERITY>ERROR<MESSAGE>Try later")});
    ScratchFolder failing;
    makeDatabase(failing, servers.bank().url("/ofx"));
    DriverRun run = goOnline(failing);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "error\tChecking\tTry later (status 2000)\n");
    ScratchFolder offline;
    // The bank list is stored but no account is online. The exit code alone tells this, as nothing
    // is printed.
    makeDatabase(offline, servers.bank().url("/ofx"), false);
    run = goOnline(offline);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
}

// A bank's date without a zone is that day wherever the user lives, downloaded or imported from a
// file; accepting a download as the twin entered by hand leaves the twin on its day.
TEST(GoOnlineDriver, DownloadsAndImportsKeepTheBanksDaysInEveryZone) {
    // Row A has the twin's amount and day. B lies on the last day of a month, so a shift by one
    // day would also change the month, and C has a time but no zone.
    const std::string rows = row("A", "20090301", "-20.00") + row("B", "20090331") +
                             row("C", "20090401120000") + row("D", "20090301230000[-5:EST]");
    const std::vector<std::string> days = {"2009-03-01", "2009-03-31", "2009-04-01"};
    // Zones on both sides of GMT show a shift in either direction: midnight in Tokyo is still the
    // day before in GMT, and midnight GMT is still the day before in New York.
    for (const char* zone : {"America/New_York", "Asia/Tokyo", "UTC"}) {
        BankServers servers({.statement = statement(rows)});
        ScratchFolder folder;
        std::string file = folder.write("statement.ofx", statement(rows));
        Value::Data twinUid;
        {
            // This block must end before the driver starts, so that the database is closed with
            // the twin saved. The zone is set first because the twin's date is a local midnight
            // and must mean the same day as in the driver's runs.
            TimeZoneScope local(zone);
            makeDatabase(folder, servers.bank().url("/ofx"));
            RunLoopMainThread mainThread;
            MainThread::install(&mainThread);
            FKDocumentDatabase document(folder.file("user.fkdatabase"));
            auto twin = FKDAccount::findFirstByName("Checking")
                            ->createTransaction(
                                {{"amount", 20.0},
                                 {"baseAmount", 20.0},
                                 {"date", LocalCalendar::date({2009, 3, 1, 0, 0, 0})},
                                 {"typeId", builtInTransactionType(kTransTypeWithdrawalUID)->identifier()},
                                 {"payeeName", "By hand"}});
            twin->save();
            twinUid = twin->uid();
        }
        // Four rows came: B, C and D are new, and A is matched with the twin.
        EXPECT_EQ(goOnline(folder, zone).output, "account\tChecking\t4\t3\t1\t0\t0\n") << zone;
        EXPECT_EQ(driver(folder, "import-ofx", "'" + file + "' Imported", zone).exitCode, 0) << zone;
        // The stamped date is an instant: 2009-03-02 04:00 GMT is the 1st in New York alone.
        std::string stamped = std::string(zone) == "America/New_York" ? "2009-03-01" : "2009-03-02";
        // The expected days are sorted because the stamped row moves: to the second place in New
        // York, to the third elsewhere. Days written year first sort as text in calendar order.
        std::vector<std::string> imported = {days[0], days[1], days[2], stamped};
        std::sort(imported.begin(), imported.end());
        EXPECT_EQ(registerDays(folder, "Imported", zone), imported) << zone;
        std::vector<std::string> downloaded = imported;
        // Until the match is accepted, the twin and the downloaded row A both stand in the
        // register, which makes five rows. The first of March is the earliest day, so inserting it
        // in front keeps the order.
        downloaded.insert(downloaded.begin(), days[0]); // the twin
        EXPECT_EQ(registerDays(folder, "Checking", zone), downloaded) << zone;

        TimeZoneScope local(zone);
        RunLoopMainThread mainThread;
        MainThread::install(&mainThread);
        FKDocumentDatabase document(folder.file("user.fkdatabase"));
        auto checking = FKDAccount::findFirstByName("Checking");
        FKDownloadMatcher::acceptAll(*checking);
        // The twin is looked up by the uid kept from before the driver ran, so it must be the
        // entry made by hand that survives the accepting.
        auto accepted = FKDTransaction::findFirstByUid(twinUid);
        ASSERT_TRUE(accepted) << zone;
        EXPECT_EQ(LocalCalendar::components(*accepted->date()).day, 1) << zone;
        EXPECT_EQ(LocalCalendar::components(*accepted->date()).month, 3) << zone;
    }
}
