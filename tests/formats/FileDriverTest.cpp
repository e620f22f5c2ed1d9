/*
 * Runs the driver program as a separate process and checks its exit code, its output and the files
 * it writes. Each test starts in a scratch folder with two databases made by SetUp. The round
 * trips import a file into one.db, export it, import that export into two.db and export again,
 * then compare the two exports. Other tests pin down what failed or partial runs report, with exit
 * code 1 for a failed run and 2 for bad arguments.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {
struct DriverRun {
    int exitCode;
    std::string output;
    std::string errors;
};

// Five records that cover a category with a class, a split whose parts -10.00 and -20.00 add up to
// its total, a transfer, a reconciled deposit with a thousands separator, and a last record with
// no line end after its "^".
const char* const kMixedQif =
    "!Type:Bank\n"
    "D3/7/2009\nT-12.50\nPShop\nLFood:Groceries/Home\n^\n"
    "D3/8/2009\nT-30.00\nPSplit \"Co\"\nMtwo parts\nS\nSFood\nEbread\n$-10.00\nS[Savings]\n$-20.00\n^\n"
    "D3/9/2009\nT-100.00\nN101\nC*\nL[Savings]\n^\n"
    "D3/10/2009\nT1,234.56\nNDEP\nCX\nPEmployer\nLSalary\n^\n"
    "D4/1/2009\nT-5\nNATM\n^";

class FileDriverTest : public ::testing::Test {
protected:
    // Imports and exports need a database; only `new` makes one.
    void SetUp() override {
        // A failed assertion here keeps the test body from running. Two databases are needed so
        // that a reimport starts with none of the first import's accounts or transactions.
        for (const char* name : {"one.db", "two.db"})
            ASSERT_EQ(Run("new " + Path(name)).exitCode, 0);
    }
    DriverRun Run(const std::string& arguments) {
        // Both streams go to files that each run overwrites, so the strings returned belong to
        // this run alone.
        std::string command = std::string(FKDRIVER_PATH) + " " + arguments + " >'" + folder.file("stdout") +
                              "' 2>'" + folder.file("stderr") + "'";
        int status = std::system(command.c_str());
        // The status from system() is encoded and must be unpacked; -1 marks a command that did
        // not exit normally, which no expected code matches.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read("stdout"), folder.read("stderr")};
    }
    // Runs a command that must succeed.
    void Expect(const std::string& arguments) {
        DriverRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.errors;
        // The exit code alone is not enough: an import that skipped records also exits with 0, but
        // prints its "skipped" and "problem" lines ahead of the result, so this check fails for
        // it.
        EXPECT_TRUE(run.output.starts_with("result\t0\n")) << arguments << ": " << run.output;
    }
    // Quoted for the shell command line; code that opens the file itself uses folder.file()
    // instead.
    std::string Path(const std::string& name) const { return "'" + folder.file(name) + "'"; }

    ScratchFolder folder;
};

TEST_F(FileDriverTest, AQifExportReimportsIntoTheSameTransactions) {
    folder.write("in.qif", kMixedQif);
    Expect("import-qif " + Path("one.db") + " " + Path("in.qif") + " Checking --date-format 1");
    Expect("export-qif " + Path("one.db") + " Checking " + Path("one.qif") + " --date-format 1");
    Expect("import-qif " + Path("two.db") + " " + Path("one.qif") + " Copy --date-format 1");
    Expect("export-qif " + Path("two.db") + " Copy " + Path("two.qif") + " --date-format 1");
    std::string exported = folder.read("one.qif");
    // The exports are compared with each other, not with the input, because an export rewrites the
    // text: lines end in a carriage return, "1,234.56" loses its comma and "Salary" becomes
    // "Income:Salary". Equality would also hold if both had dropped the same data, so the checks
    // below look for the content itself.
    EXPECT_EQ(exported, folder.read("two.qif"));
    EXPECT_TRUE(exported.starts_with("!Type:Bank\rD3/7/2009\rT-12.50\rPShop\rLFood:Groceries/Home\r^\r"));
    EXPECT_NE(exported.find("SFood\rEbread\r$-10.00\rS[Savings]\rE\r$-20.00\r"), std::string::npos);
    EXPECT_NE(exported.find("T1234.56\rCX\rNDEP\rPEmployer\rLIncome:Salary\r"), std::string::npos);

    // The transfers made partners in Savings; "Salary" is the default category under Income.
    Expect("export-qif " + Path("two.db") + " Savings " + Path("savings.qif") + " --date-format 1");
    // The partners carry the opposite sign and point back to the importing account: the split's
    // -20.00 part arrives as 20.00 from Copy, not the whole 30.00. The number 101 and the cleared
    // mark stay on the first side.
    EXPECT_EQ(folder.read("savings.qif"), "!Type:Bank\rD3/8/2009\rT20.00\rNDEP\rPSplit \"Co\"\rL[Copy]\r^\r"
                                          "D3/9/2009\rT100.00\rNDEP\rP\rL[Copy]\r^\r");
}

// The driver reads the accounts' transactions only when the import asks for them: a side of a
// transfer that the file holds already is still found, and the other side comes once.
TEST_F(FileDriverTest, ASecondImportFindsTheOtherSideOfATransferInTheFile) {
    folder.write("checking.qif", "!Type:Bank\nD3/9/2009\nT-100.00\nPRent\nL[Savings]\n^\n");
    folder.write("savings.qif", "!Type:Bank\nD3/9/2009\nT100.00\nMback\nC*\nL[Checking]\n^\n"
                                "D3/10/2009\nT7.00\nPInterest\n^\n");
    Expect("import-qif " + Path("one.db") + " " + Path("checking.qif") + " Checking --date-format 1");
    Expect("import-qif " + Path("one.db") + " " + Path("savings.qif") + " Savings --date-format 1");
    Expect("export-qif " + Path("one.db") + " Savings " + Path("out.qif") + " --date-format 1");
    // The transfer appears once, merged from both files: the payee Rent comes from the first
    // import, the memo and the cleared mark from the second. The interest record has no partner
    // and is added as usual.
    EXPECT_EQ(folder.read("out.qif"),
              "!Type:Bank\rD3/9/2009\rT100.00\rC*\rNDEP\rPRent\rMback\rL[Checking]\r^\r"
              "D3/10/2009\rT7.00\rNDEP\rPInterest\rL\r^\r");
}

TEST_F(FileDriverTest, ACsvExportReimportsWithTheUsersFormats) {
    folder.write("in.qif", kMixedQif);
    Expect("import-qif " + Path("one.db") + " " + Path("in.qif") + " Checking --date-format 1");
    // Day first and a decimal comma, so March 10 is written as 10/3/2009. The reimport must get
    // the same formats, since a month-first reading would make it October 3.
    std::string formats = " --date-format 3 --number-format 1";
    Expect("export-csv " + Path("one.db") + " Checking " + Path("one.csv") + formats);
    Expect("import-csv " + Path("two.db") + " " + Path("one.csv") + " Copy" + formats);
    Expect("export-csv " + Path("two.db") + " Copy " + Path("two.csv") + formats);
    std::string exported = folder.read("one.csv");
    EXPECT_EQ(exported, folder.read("two.csv"));
    EXPECT_NE(exported.find(
                  "\"10/3/2009\",\"\",\"Employer\",\"Income:Salary\",\"\",\"Reconciled\",\"\",\"1234,56\"\r"),
              std::string::npos);
    // Quotes inside a field are doubled, and a split shows a marker in place of a category.
    EXPECT_NE(exported.find("\"Split \"\"Co\"\"\",\"--SPLIT--\""), std::string::npos);
}

TEST_F(FileDriverTest, AnExportKeepsToItsDateRange) {
    folder.write("in.qif", kMixedQif);
    Expect("import-qif " + Path("one.db") + " " + Path("in.qif") + " Checking --date-format 1");
    Expect("export-qif " + Path("one.db") + " Checking " + Path("april.qif") +
           " --from 2009-04-01 --to 2009-04-30 --date-format 5");
    // Only the record of April 1 is in the range, which shows that the first day counts. Format 5
    // puts the year first, without padding.
    EXPECT_EQ(folder.read("april.qif"), "!Type:Bank\rD2009/4/1\rT-5.00\rNATM\rP\rL\r^\r");
    // A start date without an end date is a usage error.
    EXPECT_EQ(
        Run("export-qif " + Path("one.db") + " Checking " + Path("x.qif") + " --from 2009-04-01").exitCode,
        2);
}

// The file's amounts tell its number format, whatever the user's is.
TEST_F(FileDriverTest, AQifExportWithDecimalCommasReimportsUnchanged) {
    folder.write("in.qif", kMixedQif);
    Expect("import-qif " + Path("one.db") + " " + Path("in.qif") + " Checking");
    Expect("export-qif " + Path("one.db") + " Checking " + Path("one.qif") + " --number-format 1");
    // The number format given here differs on purpose from the one the file was written with.
    Expect("import-qif " + Path("two.db") + " " + Path("one.qif") + " Copy --number-format 0");
    Expect("export-qif " + Path("two.db") + " Copy " + Path("two.qif") + " --number-format 1");
    std::string exported = folder.read("one.qif");
    EXPECT_NE(exported.find("T1234,56\r"), std::string::npos);
    EXPECT_EQ(exported, folder.read("two.qif"));
}

TEST_F(FileDriverTest, AnImportThatSkippedRecordsNamesThem) {
    folder.write("some.qif", "!Type:Bank\nD3/7/2009\nT-1\n^\nD3/8/2009\nTabc\n^\nD3/9/2009\nT-2\n^\n");
    DriverRun run =
        Run("import-qif " + Path("one.db") + " " + Path("some.qif") + " Checking --date-format 1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "skipped\t1\t6\nproblem\t6\tThe amount \"abc\" is not a number.\nresult\t0\n"
                          "imported\tChecking\t2\nalready-there\t0\nnew-categories\t0\nnew-payees\t0\n");
}

TEST_F(FileDriverTest, AFailedImportReportsItsResult) {
    // The only record has an impossible date, so nothing can be read and the whole import fails,
    // unlike a file where some records are good.
    folder.write("bad.qif", "!Type:Bank\nD2/30/2009\nT-1\n^\n");
    DriverRun run = Run("import-qif " + Path("one.db") + " " + Path("bad.qif") + " Checking --date-format 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "result\t-1\n");
    EXPECT_EQ(run.errors, "fkdriver: Import could not complete because of an error.\n"
                          "bad.qif, line 2: No transaction of the file can be read; the first: The date "
                          "\"2/30/2009\" cannot be read. Dates are read in the order set in Preferences "
                          "\u25B8 Date format.\n");

    // Eight columns with the last one, the amount, left empty.
    folder.write("bad.csv", "\"3/7/2009\",\"\",\"Shop\",\"\",\"\",\"\",\"\",\"\"\n");
    run = Run("import-csv " + Path("one.db") + " " + Path("bad.csv") + " Checking");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "fkdriver: Import could not complete because of an error.\n"
                          "bad.csv, line 1: The amount is missing.\n");
}

// The log line, then the alert.
TEST_F(FileDriverTest, AFileThatCannotBeReadIsReportedOnce) {
    const std::pair<std::string, std::string> files[] = {
        {"missing.qif", "The file could not be read."},
        {"huge.csv", "The file is larger than 256 MiB, more than an import takes."},
    };
    // Extends the empty file to 1 GiB, four times the limit, without writing the data. The other
    // file, missing.qif, is never created.
    ASSERT_EQ(truncate(folder.write("huge.csv", "").c_str(), int64_t{1} << 30), 0);
    for (const auto& [name, problem] : files) {
        DriverRun run = Run(std::string(name.ends_with(".qif") ? "import-qif " : "import-csv ") +
                            Path("one.db") + " " + Path(name) + " Checking");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "result\t-1\n");
        // The log line gives the full path, the alert only the file name.
        EXPECT_EQ(run.errors, "Error opening import file \"" + folder.file(name) +
                                  ".\"\nfkdriver: Import could not complete because of an error.\n" + name +
                                  ": " + problem + "\n");
    }
}

TEST_F(FileDriverTest, ADayTheCalendarLacksIsAUsageError) {
    // 2008 is a leap year, so its February 29 is accepted; the other two days do not exist.
    const std::pair<const char*, int> days[] = {{"2009-02-30", 2}, {"2009-04-31", 2}, {"2008-02-29", 0}};
    for (const auto& [day, exitCode] : days) {
        DriverRun run =
            Run("report " + Path("one.db") + " --kind expense --by payee --from " + day + " --to 2009-12-31");
        EXPECT_EQ(run.exitCode, exitCode) << day << ": " << run.errors;
    }
}

TEST_F(FileDriverTest, AnExportOfAMissingAccountFailsAndMakesNone) {
    for (const char* command : {"export-qif", "export-csv"}) {
        DriverRun run = Run(std::string(command) + " " + Path("one.db") + " Nowhere " + Path("x.qif"));
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.errors, "fkdriver: no account named \"Nowhere\"\n") << command;
    }
    EXPECT_EQ(Run("register " + Path("one.db") + " Nowhere").exitCode, 1);
    // Checked after both export commands, as they were given the same output path.
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.qif")));
}
} // namespace
