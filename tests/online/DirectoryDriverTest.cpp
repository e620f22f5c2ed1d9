/*
 * Runs the driver program's directory commands as a child process against loopback servers and
 * checks its exit code and both output streams. Each test has a scratch folder with a fresh
 * database, which successive runs share, so an update works on the banks that the earlier banklist
 * stored.
 */
#include "DirectoryFixtures.h"
#include "FKDocumentDatabase.h"
#include "LoopbackServer.h"
#include "OfxFixtures.h"
#include "ScratchFolder.h"
#include "TestCertificate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace DirectoryFixtures;

namespace {
struct DriverRun {
    int exitCode;
    std::string output;
    std::string errors;
};

LoopbackServer::Options answering(std::string body, bool tls = false) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    options.tls = tls;
    return options;
}

class DirectoryDriver : public ::testing::Test {
protected:
    // The database object is gone when this returns, before the driver opens the same file.
    void SetUp() override { FKDocumentDatabase document(_folder.file("user.fkdatabase")); }

    ScratchFolder _folder;

    // The arguments go through a shell as they are, so callers quote paths themselves, as
    // database() does.
    DriverRun run(const std::string& arguments) {
        std::string command = std::string(FKDRIVER_PATH) + " directory " + arguments + " >'" +
                              _folder.file("out") + "' 2>'" + _folder.file("err") + "'";
        int status = std::system(command.c_str());
        // A shell that did not exit normally gives -1, which matches none of the exit codes
        // expected here.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, _folder.read("out"), _folder.read("err")};
    }
    std::string database() const { return "'" + _folder.file("user.fkdatabase") + "'"; }
};
} // namespace

TEST_F(DirectoryDriver, StoresTheBankListAndRefreshesOneBank) {
    LoopbackServer list(answering(bankList(bank(10, "First Bank") + bank(20, "Second Bank"))));
    DriverRun listed = run("banklist " + database() + " " + list.url(""));
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_EQ(listed.output, "result\t0\n10\tFirst Bank\t\t\t\n20\tSecond Bank\t\t\t\n");

    // The bank's own server speaks TLS, so the driver is given the test certificate with --cainfo;
    // the list and details servers do not.
    LoopbackServer bank(answering(
        OfxFixtures::profile("<CODE>0<SEVERITY>INFO", "<PROFRS><DTPROFUP>20090301</PROFRS>"), true));
    LoopbackServer details(answering(bankDetails(bank.url("/ofx"))));
    DriverRun updated = run("update " + database() + " " + details.url("") + " 20 --force --cainfo '" +
                            TestCertificate::shared().certificate + "'");
    ASSERT_EQ(updated.exitCode, 0) << updated.errors;
    EXPECT_EQ(updated.output,
              "result\t0\n10\tFirst Bank\t\t\t\n20\tSecond Bank\t" + bank.url("/ofx") + "\t1001\tBank\n");
    EXPECT_EQ(bank.requests().size(), 1u);
}

TEST_F(DirectoryDriver, ReportsWhatFailed) {
    DriverRun closed = run("banklist " + database() + " " + closedAddress());
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_EQ(closed.output, "result\t1\n");
    EXPECT_NE(closed.errors, "");

    DriverRun unknown = run("update " + database() + " " + closedAddress() + " 99");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.output, "result\t1\n");

    // An identifier that is not a number exits with 2, unlike the failed operations above, which
    // exit with 1 and print a result line.
    EXPECT_EQ(run("update " + database() + " " + closedAddress() + " ninety").exitCode, 2);
}
