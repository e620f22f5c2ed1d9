#include "BankServers.h"
#include "FKDocumentDatabase.h"
#include "OnlineAccounts.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"
#include "TestCertificate.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

using namespace OfxFixtures;

namespace {
struct DriverRun {
    int exitCode;
    std::string output;
};

DriverRun goOnline(const ScratchFolder& folder) {
    std::string command = "FKDRIVER_PASSWORD=secret " + std::string(FKDRIVER_PATH) + " go-online '" +
                          folder.file("user.fkdatabase") + "' --cainfo '" +
                          TestCertificate::shared().certificate + "' >'" + folder.file("out") +
                          "' 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream file(folder.file("out"));
    std::stringstream text;
    text << file.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Checking online at an already refreshed bank on `url`, so that the run needs no directory.
void makeDatabase(const ScratchFolder& folder, const std::string& url, bool online = true) {
    RunLoopMainThread mainThread;
    MainThread::install(&mainThread);
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
    OnlineAccounts::storeBankList(url);
    if (online) OnlineAccounts::makeOnline("Checking", "12345", 102);
}

std::string row(const std::string& fitId, const std::string& date = "20090301") {
    return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>" + date + "<TRNAMT>-1.00<FITID>" + fitId +
           "<NAME>Shop</STMTTRN>";
}

std::string statement(const std::string& rows) {
    return bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307" + rows + "</BANKTRANLIST>");
}
} // namespace

TEST(GoOnlineDriver, PrintsEachAccountsCountsAndNothingNewTheSecondTime) {
    const struct {
        std::string statement;
        std::vector<std::string> lines;
    } cases[] = {
        {statement(row("A") + row("B") + row("C")),
         {"account\tChecking\t3\t3\t0\t0\n", "account\tChecking\t0\t0\t0\t0\n"}},
        {statement(row("A") + row("U", "2009")),
         {"account\tChecking\t1\t1\t0\t1\n", "account\tChecking\t0\t0\t0\t1\n"}},
    };
    for (const auto& c : cases) {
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
    BankServers servers(
        {.statement = bankStatement("", signOn(), "<CODE>2000<SEVERITY>ERROR<MESSAGE>Try later")});
    ScratchFolder failing;
    makeDatabase(failing, servers.bank().url("/ofx"));
    DriverRun run = goOnline(failing);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "error\tChecking\tTry later\n");
    ScratchFolder offline;
    makeDatabase(offline, servers.bank().url("/ofx"), false);
    run = goOnline(offline);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
}
