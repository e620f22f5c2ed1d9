/*
 * Exports small sets of built transactions with CQIFExporter and compares the file's bytes with
 * the exact QIF text. Records are made through the run, whose Export takes either a list of them
 * or a FakeTransactionSource and returns the bytes written. Where a test needs the outcome too, it
 * passes an int that receives 0 or the system's error number. The last tests look at the file
 * itself: its mode, and its old contents after a failure.
 */
#include "CQIFExporter.h"
#include "ExportRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
using QIFExport = ExportRun<CQIFExporter>;

TEST(QIFExport, WritesTheLinesOfATransactionEndedByCR) {
    QIFExport run;
    std::string bytes = run.Export(
        {run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 1250).payee("Shop").category("Food")});
    EXPECT_EQ(bytes, "!Type:Bank\rD3/7/2009\rT-12.50\rPShop\rLFood\r^\r");
}

TEST(QIFExport, WritesStatusTypeMemoAndClass) {
    QIFExport run;
    std::string bytes = run.Export({
        run.Transaction(Day(2009, 3, 7), kTransTypeCheckUID, 1250)
            .check(101)
            .status(1)
            .memo("rent")
            .category("Home:Rent")
            .transactionClass("Work"),
        run.Transaction(Day(2009, 3, 8), kTransTypeDepositUID, 500).status(2),
        run.Transaction(Day(2009, 3, 9), kTransTypeATMUID, 2000),
        run.Transaction(Day(2009, 3, 9), kTransTypeEFTUID, 5),
        run.Transaction(Day(2009, 3, 9), kTransTypeChargeUID, 100),
    });
    // A status of 1 gives C* and 2 gives CX; records given no status have no C line. The P and L
    // lines are written even when empty, and five cents become -.05 without a zero before the
    // point.
    EXPECT_EQ(bytes, "!Type:Bank\r"
                     "D3/7/2009\rT-12.50\rC*\rN101\rP\rMrent\rLHome:Rent/Work\r^\r"
                     "D3/8/2009\rT5.00\rCX\rNDEP\rP\rL\r^\r"
                     "D3/9/2009\rT-20.00\rNATM\rP\rL\r^\r"
                     "D3/9/2009\rT-.05\rNEFT\rP\rL\r^\r"
                     "D3/9/2009\rT-1.00\rP\rL\r^\r");
}

TEST(QIFExport, WritesSplitsAndTheUncoveredRest) {
    QIFExport run;
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 1250)
                                        .payee("Shop")
                                        .split(0, "Food", 500, "lunch")
                                        .split(3, "Fuel", 500)});
    // The two splits cover 10.00 of the 12.50, so a last split without category or memo carries
    // the other 2.50. Slots 1 and 2 between them write nothing.
    EXPECT_EQ(bytes, "!Type:Bank\rD3/7/2009\rT-12.50\rPShop\rL\r"
                     "SFood\rElunch\r$-5.00\rSFuel\rE\r$-5.00\rS\r$-2.50\r^\r");
}

TEST(QIFExport, WritesAVoidTransactionWithoutAmountStatusOrSplits) {
    QIFExport run;
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1250)
                                        .payee("Shop")
                                        .status(3)
                                        .split(0, "Food", 1250)});
    // Status 3 turns the 12.50 into T0 and puts **Void** before the payee, and the split that was
    // set is not written.
    EXPECT_EQ(bytes, "!Type:Bank\rD3/7/2009\rT0\rNDEP\rP**Void**Shop\rL\r^\r");
}

TEST(QIFExport, WritesTheUsersDateAndNumberFormats) {
    QIFExport run;
    run.exporter.State().SetDateFormat(4);
    run.exporter.State().SetNumberFormat(1);
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 123456)});
    // Date format 4 writes the year first, with two digits. Number format 1 puts a comma before
    // the cents and no separator between thousands.
    EXPECT_EQ(bytes, "!Type:Bank\rD09/3/7\rT-1234,56\rP\rL\r^\r");
}

TEST(QIFExport, KeepsLineBreaksInTextsFromStartingLines) {
    QIFExport run;
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 100)
                                        .payee("Shop\r\n^")
                                        .memo("one\rtwo\nthree")});
    // CR and LF each become one blank, hence two blanks after "Shop". Left in, the break would put
    // the caret on a line of its own and end the record early.
    EXPECT_EQ(bytes, "!Type:Bank\rD3/7/2009\rT1.00\rNDEP\rPShop  ^\rMone two three\rL\r^\r");
}

TEST(QIFExport, WritesWindows1252) {
    QIFExport run;
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 100)
                                        .payee("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")});
    // Windows-1252 has é as the byte E9 and the euro sign as 80. The emoji has no byte there and
    // becomes one question mark, not four.
    EXPECT_NE(bytes.find("PCaf\xE9 \x80 ?\r"), std::string::npos) << bytes;
}

TEST(QIFExport, WritesTheHeaderOfTheAccountType) {
    // Index 9 has no account type of its own here and falls back to the bank header.
    const std::pair<int, const char*> cases[] = {
        {0, "!Type:Bank\r"},  {1, "!Type:Bank\r"},  {2, "!Type:Cash\r"}, {3, "!Type:CCard\r"},
        {4, "!Type:Oth A\r"}, {5, "!Type:Oth L\r"}, {9, "!Type:Bank\r"}};
    for (const auto& [typeIndex, header] : cases) {
        QIFExport run;
        std::string bytes = run.Export(
            FakeTransactionSource({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1)}, typeIndex));
        EXPECT_TRUE(bytes.starts_with(header)) << typeIndex;
    }
}

TEST(QIFExport, LeavesTemplatesOut) {
    QIFExport run;
    FakeTransactionSource source({});
    source.Add(run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1).payee("Scheduled"), 1);
    source.Add(run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1).payee("Paid"), 0);
    source.Add(run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1).payee("Memorised"), 2);
    EXPECT_EQ(run.Export(source), "!Type:Bank\rD3/7/2009\rT.01\rNDEP\rPPaid\rL\r^\r");
}

TEST(QIFExport, WritesAnEmptyFileForNoTransactions) {
    QIFExport run;
    FakeTransactionSource source({});
    source.Add(run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1).payee("Scheduled"), 1);
    // Starts at a value other than 0, so that the 0 expected below must come from the export.
    int result = -1;
    EXPECT_EQ(run.Export(source, &result), "");
    EXPECT_EQ(result, 0);
    // An empty string alone would not show that the export made a file, so its presence is checked
    // too.
    struct stat info {};
    EXPECT_EQ(stat(run.path.c_str(), &info), 0);
}

TEST(QIFExport, ReplacesTheFileKeepingItsMode) {
    QIFExport run;
    run.folder.write("out", "old contents that are longer");
    // Sets the mode outright, so the expected 0644 does not depend on the umask under which the
    // old file was made.
    chmod(run.path.c_str(), 0644);
    EXPECT_EQ(run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1)}),
              "!Type:Bank\rD3/7/2009\rT.01\rNDEP\rP\rL\r^\r");
    struct stat info {};
    ASSERT_EQ(stat(run.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644);
}

TEST(QIFExport, ReportsTheSystemErrorOfAFailedExport) {
    QIFExport run;
    int result = 0;
    run.path = run.folder.file("missing/out.qif");
    run.Export(FakeTransactionSource({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1)}), &result);
    EXPECT_EQ(result, ENOENT);
}

TEST(QIFExport, LeavesTheOldFileWhenTheDiskIsFull) {
    QIFExport run;
    run.folder.write("out", "old");
    // A file size limit makes writes fail as a full disk does.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limit = old;
    limit.rlim_cur = 16;
    // The signal must be ignored before the limit drops: by default SIGXFSZ ends the process,
    // while ignored it lets the write fail with EFBIG. The 100-character memo alone is more than
    // the 16 bytes allowed.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    FakeTransactionSource source(
        {run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 1).memo(std::string(100, 'm'))});
    int result = run.exporter.Export(run.path, source);
    // The limit and the handler hold for the whole process, so both are put back before any
    // expectation can print or a later test can write. Only the soft limit was lowered, which is
    // why it can be raised again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, EFBIG);
    EXPECT_EQ(ScratchFolder::readFile(run.path), "old");
}
} // namespace
