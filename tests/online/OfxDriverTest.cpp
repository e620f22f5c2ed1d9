/*
 * Tests the driver's ofx commands by running the program in a shell and checking its exit code,
 * standard output and error text. The server side is a LoopbackServer over TLS with a prepared OFX
 * answer, whose recorded requests show what the driver sent. The exit code is 0 for a successful
 * request, 1 for one that failed and 2 for a command line that is refused. Where a request is made
 * or turned down, the output starts with a result line that carries a status.
 */
#include "LoopbackServer.h"
#include "OfxFixtures.h"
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
    std::string errors;
};

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

DriverRun runDriver(const std::string& arguments, const char* password = "secret") {
    // Each run has its own folder, and both files are read into the result before it goes out of
    // scope.
    ScratchFolder folder;
    // A null password removes the variable even when the environment of the tests has one, which
    // an unset argument alone would not do.
    std::string environment = password ? std::string("FKDRIVER_PASSWORD='") + password + "' "
                                       : std::string("env -u FKDRIVER_PASSWORD ");
    std::string command = environment + FKDRIVER_PATH + " " + arguments + " >'" + folder.file("out") +
                          "' 2>'" + folder.file("err") + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(folder.file("out")),
            contents(folder.file("err"))};
}

LoopbackServer::Options secure(std::string body) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    options.tls = true;
    return options;
}

// Begins with a space, so that it can be added directly after other arguments.
std::string trusted() {
    return " --cainfo '" + TestCertificate::shared().certificate + "'";
}
} // namespace

TEST(OfxDriver, PrintsAStatement) {
    LoopbackServer server(secure(
        bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307"
                      "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090301<TRNAMT>-100.00<FITID>F1<CHECKNUM>1234<MEMO>"
                      "Rent\tMarch</STMTTRN>"
                      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090302<TRNAMT>10.00<FITID>F2<NAME>Refund</STMTTRN>"
                      "</BANKTRANLIST><LEDGERBAL><BALAMT>910.00<DTASOF>20090307</LEDGERBAL>")));
    DriverRun run = runDriver("ofx statement " + server.url() +
                              " --org Bank --fid 1 --user u --acct 12345"
                              " --bank-id 121000248 --type CHECKING --start 20090101" +
                              trusted());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // F1 has no NAME, so its name column is made from the type and check number. The tab in its
    // memo becomes a space because tabs part the columns, and F2 keeps its empty columns for the
    // same reason.
    EXPECT_EQ(run.output, "result\t0\n"
                          "F1\tCHECK\t20090301\t-100.00\tCHECK 1234\tRent March\t1234\n"
                          "F2\tCREDIT\t20090302\t10.00\tRefund\t\t\n"
                          "balance\t910.00\t20090307\n");
    // The password was given through the environment alone and must reach the bank in the sign-on.
    EXPECT_NE(server.requests().at(0).find("<USERPASS>secret<"), std::string::npos);
}

TEST(OfxDriver, PrintsTheAccountList) {
    LoopbackServer server(
        secure(accountInfo(bankAccount("1", "ACTIVE") +
                           "<ACCTINFO><CCACCTINFO><CCACCTFROM><ACCTID>4111</CCACCTFROM>"
                           "<SUPTXDL>Y<XFERSRC>N<XFERDEST>N<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>")));
    DriverRun run = runDriver("ofx accounts " + server.url() + " --org Bank --fid 1 --user u" + trusted());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // A card account has no bank id; its column stays empty, so the number keeps its place.
    EXPECT_EQ(run.output, "result\t0\naccount\tCHECKING\t121000248\t1\naccount\tCREDITCARD\t\t4111\n");
}

TEST(OfxDriver, PrintsTheProfileAsTheAnonymousUser) {
    LoopbackServer server(secure(profile("<CODE>0<SEVERITY>INFO", "<PROFRS><DTPROFUP>20090101</PROFRS>")));
    // Neither a user nor a password is given: a profile request signs on with the anonymous name,
    // padded with zeros, that is looked for below.
    DriverRun run = runDriver("ofx profile " + server.url() + " --org Bank --fid 1" + trusted(), nullptr);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "result\t0\nprofile\t<PROFRS><DTPROFUP>20090101</PROFRS>\nclientuid\tY\n");
    EXPECT_NE(server.requests().at(0).find("<USERID>anonymous00000000000000000000000<USERPASS>anonymous"),
              std::string::npos);
}

TEST(OfxDriver, ReportsFailures) {
    // The sign-on itself is refused. The bank's code becomes the result on standard output, while
    // its message goes to standard error.
    LoopbackServer server(
        secure(bankStatement("", signOn("<CODE>15500<SEVERITY>ERROR<MESSAGE>Bad password"))));
    std::string request = "ofx statement " + server.url() + " --org Bank --fid 1 --user u --acct 1";

    DriverRun refused = runDriver(request + trusted());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "result\t15500\n");
    EXPECT_NE(refused.errors.find("Bad password"), std::string::npos);

    // The same request without the certificate fails at the connection, so the bank's 15500 is not
    // what gets reported.
    DriverRun untrusted = runDriver(request);
    EXPECT_EQ(untrusted.exitCode, 1);
    EXPECT_EQ(untrusted.output, "result\t4\n");

    // Cuts the five letters of "https" and keeps the rest, so host and port stay the same and only
    // the scheme differs.
    std::string plainUrl = "http" + server.url().substr(5);
    DriverRun plain = runDriver("ofx statement " + plainUrl + " --org Bank --fid 1 --user u --acct 1");
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_EQ(plain.output, "result\t1\n");
    EXPECT_NE(plain.errors.find("https"), std::string::npos);
}

TEST(OfxDriver, RefusesIncompleteCommandLines) {
    // No server is started for these. Code 2 in place of 1 shows that the command line was
    // refused, not that a connection failed.
    const char* commands[] = {
        "ofx statement https://127.0.0.1:1/ --org B --fid 1 --user u",            // no account
        "ofx statement https://127.0.0.1:1/ --org B --fid 1 --acct 1",            // no user
        "ofx statement https://127.0.0.1:1/ --user u --acct 1 --start 2009",      // bad start date
        "ofx balance https://127.0.0.1:1/ --user u",                              // unknown request
        "ofx statement https://127.0.0.1:1/ --user u --acct 1 --password secret", // no passwords on the line
    };
    for (const char* command : commands)
        EXPECT_EQ(runDriver(command).exitCode, 2) << command;
    // The user is named, but with the variable removed there is no password to sign on with.
    EXPECT_EQ(runDriver("ofx accounts https://127.0.0.1:1/ --user u", nullptr).exitCode, 2);
}
