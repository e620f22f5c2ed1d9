/*
 * Runs the driver's import-ofx command through the shell on a database in a scratch folder, then
 * checks three things: the exit code, the text on standard output and the text on standard error.
 * Where stored data matters, the test opens the same database itself and looks accounts up by
 * name. The driver and the test take turns with the file: makeDatabase comes first, and a document
 * the test opens goes out of scope before the next driver run.
 */
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {
struct DriverRun {
    int exitCode;
    std::string output;
    std::string errors;
};

// The shell sees each argument in single quotes, which keeps a name with a space such as "Bank
// Statement" in one piece. A path or name passed here must therefore hold no single quote itself.
DriverRun importOfx(const ScratchFolder& folder, const std::string& file, const std::string& account) {
    std::string command = std::string(FKDRIVER_PATH) + " import-ofx '" + folder.file("user.fkdatabase") +
                          "' '" + file + "' '" + account + "' >'" + folder.file("out") + "' 2>'" +
                          folder.file("errors") + "'";
    int status = std::system(command.c_str());
    // std::system gives a wait status, so the exit code has to be unpacked; -1 means the shell did
    // not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("out"), folder.read("errors")};
}

// The import needs a database to import into.
void makeDatabase(const ScratchFolder& folder) {
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
}

// Gives 0 for a missing account as well as for an empty one, so a test that an account does not
// exist has to look it up itself.
size_t transactionCount(const ScratchFolder& folder, const std::string& account) {
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
    auto found = FKDAccount::findFirstByName(account);
    return found ? found->transactions().size() : 0;
}

const std::string kStatement = std::string(FENMARK_TEST_DIR) + "/fixtures/checking.ofx";
} // namespace

TEST(OfxImportDriver, ImportsIntoANewAccountOnceAndIntoAnExistingOne) {
    ScratchFolder folder;
    makeDatabase(folder);
    DriverRun first = importOfx(folder, kStatement, "Bank Statement");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.output,
              "result\t0\nimported\tBank Statement\t8\nalready-there\t0\nnew-categories\t0\nnew-payees\t0\n");
    // The same eight entries are now counted as already there, and the "imported" line is absent.
    DriverRun again = importOfx(folder, kStatement, "Bank Statement");
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.output, "result\t0\nalready-there\t8\nnew-categories\t0\nnew-payees\t0\n");
    EXPECT_EQ(transactionCount(folder, "Bank Statement"), 8u);

    // A default account of a new database.
    EXPECT_EQ(importOfx(folder, kStatement, "Checking").exitCode, 0);
    // Entries already in "Bank Statement" do not count as duplicates here: the same eight go into
    // the other account too.
    EXPECT_EQ(transactionCount(folder, "Checking"), 8u);
}

TEST(OfxImportDriver, ReportsAFailedImportAndAWrongAccountName) {
    ScratchFolder folder;
    makeDatabase(folder);
    DriverRun failed = importOfx(folder, folder.write("bogus.ofx", "<BOGUS>"), "Savings");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "result\t4\n");
    EXPECT_EQ(failed.errors, "fkdriver import-ofx: Import could not complete because of an error.\n"
                             "bogus.ofx: The file is not an OFX statement.\n");
    // A file refused after some of its entries were read leaves nothing, not even the account.
    std::string statement = ScratchFolder::readFile(kStatement);
    // The tag is 8 characters long, so the "x" lands right before the last amount: "5.00" would
    // become "x5.00". The entries before it stay readable, which makes the refusal come late.
    statement.replace(statement.rfind("<TRNAMT>") + 8, 0, "x");
    DriverRun refused = importOfx(folder, folder.write("late.ofx", statement), "New Account");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "result\t4\n");
    {
        // The block closes this document before the driver runs again on the same file.
        FKDocumentDatabase document(folder.file("user.fkdatabase"));
        EXPECT_EQ(FKDAccount::findFirstByName("New Account"), nullptr);
    }
    DriverRun empty = importOfx(folder, folder.write("empty.ofx", ""), "Savings");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.output, "result\t-1\n");
    EXPECT_EQ(empty.errors, "fkdriver import-ofx: Import could not complete because of an error.\n"
                            "empty.ofx: The file is empty.\n");
    // A name the driver does not accept exits with 2, apart from the 1 of an import that failed.
    EXPECT_EQ(importOfx(folder, kStatement, "Bad:Name").exitCode, 2);
}
