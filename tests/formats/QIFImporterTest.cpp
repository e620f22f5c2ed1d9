/*
 * Feeds QIF texts to CQIFImporter on in-memory accounts and compares the imported transactions, as
 * one-line summaries, with the expected ones. Import takes the bytes directly; tests that need a
 * path in a problem or log, or a file's size, go through ProcessFile and a scratch folder. Both
 * return 0 on success, -1 when nothing could be taken, and -2, -3 or -4 when the data ends inside
 * a transaction, category or class. Details come from Problems(), which grows over the imports of
 * one importer, so the table tests start a new run for each row.
 */
#include "../db/LogCapture.h"
#include "CQIFImporter.h"
#include "FakeAccountChooser.h"
#include "ImportRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {
using QIFRun = ImportRun<CQIFImporter>;

// On Linux ru_maxrss is in kilobytes. It is the highest use of the process so far and does not
// fall again, so only the difference between two readings says something about the code between
// them.
long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The lines come without section header and closing caret, which ExpectEachImported adds. The
// second text is the whole summary of the one transaction.
struct RecordCase {
    std::string lines;
    std::string imported;
};

// Each case's lines, as the one record of a bank section, import as its summary says.
void ExpectEachImported(std::span<const RecordCase> cases) {
    for (const RecordCase& c : cases) {
        QIFRun run;
        EXPECT_EQ(run.Import("!Type:Bank\n" + c.lines + "\n^\n"), 0) << c.lines;
        // Leaves the function unless exactly one transaction came in, so that at(0) below has an
        // element. The cases after a failing one are then not run.
        ASSERT_EQ(run.accounts.imported.size(), 1u) << c.lines;
        EXPECT_EQ(run.Imported().at(0), c.imported) << c.lines;
    }
}

// Without a type in the N line the sign decides: -12.50 is a withdrawal of 12.50, and 12.50 a
// deposit. A type that is named wins over the sign, so NDEP with -12.50 stays a deposit, of
// -12.50. "TXFR" and the ten-digit number are neither a type nor a check number, and the sign
// decides again.
TEST(QIFImport, ReadsTheFieldsOfATransaction) {
    // The part of an L line after the slash is the class, and it survives when the category is
    // empty or, at 65 characters, too long beside it. A bracketed name is trimmed; one that is
    // unclosed, blank or holds a colon leaves the transaction without a category. Payees are cut
    // at 32 characters and memos at 160.
    const RecordCase cases[] = {
        {"D3/7/2009\nT-12.50\nPShop\nLFood", "2009-03-07 Withdrawal 12.50 P:Shop L:Food"},
        {"D3/7/2009\nT12.50", "2009-03-07 Deposit 12.50"},
        {"D3/7/2009\nN101\nT-12.50", "2009-03-07 Check 12.50 #101"},
        {"D3/7/2009\nNDEP\nT-12.50", "2009-03-07 Deposit -12.50"},
        {"D3/7/2009\nNATM\nT-20", "2009-03-07 ATM 20.00"},
        {"D3/7/2009\nNEFT\nT-20", "2009-03-07 EFT 20.00"},
        {"D3/7/2009\nNTXFR\nT-5", "2009-03-07 Withdrawal 5.00"},
        {"D3/7/2009\nN1234567890\nT-5", "2009-03-07 Withdrawal 5.00"},
        {"D3/7/2009\nT1\nC*", "2009-03-07 Deposit 1.00 cleared"},
        {"D3/7/2009\nT1\nCx", "2009-03-07 Deposit 1.00 reconciled"},
        {"D3/7/2009\nT1\nCX", "2009-03-07 Deposit 1.00 reconciled"},
        {"D3/7/2009\nT1\nCc", "2009-03-07 Deposit 1.00"},
        {"D3/7/2009\nT1\nU1.00\nAStreet\n%x\nMlunch", "2009-03-07 Deposit 1.00 M:lunch"},
        {"D3/7/2009\nT1\nLFood:Groceries/Business", "2009-03-07 Deposit 1.00 L:Food:Groceries/Business"},
        {"D3/7/2009\nT1\nLFood/", "2009-03-07 Deposit 1.00 L:Food"},
        {"D3/7/2009\nT1\nL/Business", "2009-03-07 Deposit 1.00 L:/Business"},
        {"D3/7/2009\nT1\nL" + std::string(65, 'c') + "/Business", "2009-03-07 Deposit 1.00 L:/Business"},
        {"D3/7/2009\nT1\nL[Savings]", "2009-03-07 Deposit 1.00 L:[Savings]"},
        {"D3/7/2009\nT1\nL[ Savings ]", "2009-03-07 Deposit 1.00 L:[Savings]"},
        {"D3/7/2009\nT1\nL[  ]", "2009-03-07 Deposit 1.00"},
        {"D3/7/2009\nT     30.00", "2009-03-07 Deposit 30.00"},
        {"D3/7/2009\nT-5\nS\n$\t-5", "2009-03-07 Withdrawal 5.00 L:--split-- S: 5.00"},
        {"D3/7/2009\nT1\nL[Savings", "2009-03-07 Deposit 1.00"},
        {"D3/7/2009\nT1\nL[Bad:Name]", "2009-03-07 Deposit 1.00"},
        {"D3/7/2009\nT1\nL[]", "2009-03-07 Deposit 1.00"},
        {"D3/7/2009\nT1\nP" + std::string(40, 'p'), "2009-03-07 Deposit 1.00 P:" + std::string(32, 'p')},
        {"D3/7/2009\nT1\nM" + std::string(200, 'm'), "2009-03-07 Deposit 1.00 M:" + std::string(160, 'm')},
        {"D3/7/2009\nT-12.50\nLFood\nSFood\nElunch\n$-5.00\nSFuel\nE\n$-7.50",
         "2009-03-07 Withdrawal 12.50 L:--split-- S:Food 5.00 E:lunch S:Fuel 7.50"},
        {"D3/7/2009\nT30\nS[Savings]\n$10\nS\n$20",
         "2009-03-07 Deposit 30.00 L:--split-- S:[Savings] 10.00 S: 20.00"},
    };
    ExpectEachImported(cases);
}

TEST(QIFImport, CreatesTheTransferAccountOnlyForAValidName) {
    QIFRun run;
    EXPECT_EQ(run.Import("!Type:Bank\nD3/7/2009\nT1\nL[Savings]\n^\nD3/7/2009\nT1\nL[A/B]\n^\n"), 0);
    EXPECT_NE(run.accounts.Find("Savings"), nullptr);
    EXPECT_EQ(run.accounts.Find("A/B"), nullptr);
    // Only "Checking" and the new "Savings" exist: the name with a slash made no account, though
    // the import succeeded.
    EXPECT_EQ(run.accounts.accounts.size(), 2u);
}

struct JoinCase {
    std::string joined; // the category of the eleventh and twelfth splits
    std::string tenth;  // what the tenth split shows
};

// The record keeps its total, and its ten splits add up to it.
TEST(QIFImport, JoinsTheSplitsBeyondTheTenthIntoIt) {
    const JoinCase cases[] = {{"Cat9", "S:Cat9 3.00"}, {"Other", "S: 3.00"}};
    for (const JoinCase& c : cases) {
        QIFRun run;
        std::string lines = "!Type:Bank\nD3/7/2009\nT-12\n";
        // Twelve splits of 1.00 make up the 12.00. The tenth takes in the last two and shows 3.00.
        // It keeps its category "Cat9" when they have the same one and loses it when they are
        // "Other".
        for (int i = 0; i < 12; ++i)
            lines += "S" + (i < 10 ? "Cat" + std::to_string(i) : c.joined) + "\nE\n$-1\n";
        ASSERT_EQ(run.Import(lines + "^\n"), 0) << c.joined;
        const TRImport& record = run.accounts.imported.at(0).record;
        EXPECT_EQ(record.splitCount, 10);
        // The record holds cents, without the minus sign for a withdrawal.
        EXPECT_EQ(record.amount, 1200);
        std::string summary = run.Imported().at(0);
        EXPECT_TRUE(summary.ends_with("S:Cat8 1.00 " + c.tenth)) << summary;
        ASSERT_EQ(run.importer.Problems().size(), 1u);
        EXPECT_EQ(run.importer.Problems()[0].kind, FKProblem::Kind::joinedSplits);
        // The problem names the line on which the record starts, which is the one after the
        // header.
        EXPECT_EQ(run.importer.Problems()[0].line, 2);
    }
}

// A record is emptied for the next one, the split begun without an amount included.
TEST(QIFImport, StartsEachRecordWithoutTheSplitsOfTheOneBefore) {
    QIFRun run;
    // The "Fuel" split gets no $ line, so it is missing from the first record. Its category and
    // memo must not turn up in the second record either, nor the splits of the second in the
    // third.
    ASSERT_EQ(run.Import("!Type:Bank\nD3/7/2009\nT-3\nSFood\nElunch\n$-3\nSFuel\nEleft over\n^\n"
                         "D3/7/2009\nT-2\nSHome\n$-1\nSRent\n$-1\n^\nD3/7/2009\nT1\n^\n"),
              0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 3.00 L:--split-- S:Food 3.00 E:lunch",
                                     "2009-03-07 Withdrawal 2.00 L:--split-- S:Home 1.00 S:Rent 1.00",
                                     "2009-03-07 Deposit 1.00"}));
}

struct NumberFormatCase {
    // One amount to a line. The test gives each a record of its own, since the format is judged
    // over all amounts of the file.
    std::string amounts; // T lines
    // 0 has the point before the cents and 1 the comma.
    int userFormat;
    Lines imported;
};

// The file's amounts decide its number format; the user's decides only when both read them all.
TEST(QIFImport, ReadsTheAmountsInTheNumberFormatOfTheFile) {
    // "1.234" alone could be read either way, but "2.345,67" fits only the comma format, so the
    // first amount becomes 1234.00 against the user's setting. "100" and "1,234" fit both formats:
    // setting 0 then gives 1234.00 and setting 1 gives 1.23.
    const NumberFormatCase cases[] = {
        {"T1,234.56\nT-7.5", 1, {"Deposit 1234.56", "Withdrawal 7.50"}},
        {"T1.234,56\nT-7,5", 0, {"Deposit 1234.56", "Withdrawal 7.50"}},
        {"T1.234\nT2.345,67", 0, {"Deposit 1234.00", "Deposit 2345.67"}},
        {"T1,234\nT2,345.67", 1, {"Deposit 1234.00", "Deposit 2345.67"}},
        {"T12,345,678.90\nT$-1,000", 1, {"Deposit 12345678.90", "Withdrawal 1000.00"}},
        // Our own exports in either format.
        {"T-1234.56\nT.05\nT0", 1, {"Withdrawal 1234.56", "Deposit 0.05", "Withdrawal 0.00"}},
        {"T-1234,56\nT,05\nT0", 0, {"Withdrawal 1234.56", "Deposit 0.05", "Withdrawal 0.00"}},
        // Both read them all.
        {"T100\nT1,234", 0, {"Deposit 100.00", "Deposit 1234.00"}},
        {"T100\nT1,234", 1, {"Deposit 100.00", "Deposit 1.23"}},
    };
    for (const NumberFormatCase& c : cases) {
        QIFRun run;
        run.importer.State().SetNumberFormat(c.userFormat);
        std::string text = "!Type:Bank\n";
        for (size_t start = 0; start < c.amounts.size();) {
            // find gives npos for the last amount; the smaller of that and the size is the end of
            // the text. The next start then lies beyond the size and ends the loop.
            size_t end = std::min(c.amounts.find('\n', start), c.amounts.size());
            text += "D3/7/2009\n" + c.amounts.substr(start, end - start) + "\n^\n";
            start = end + 1;
        }
        EXPECT_EQ(run.Import(text), 0) << c.amounts;
        Lines imported;
        for (const std::string& line : run.Imported())
            imported.push_back(line.substr(line.find(' ') + 1));
        // The summaries were cut after their first blank, which drops the date that all these
        // records share.
        EXPECT_EQ(imported, c.imported) << c.amounts;
    }
}

TEST(QIFImport, ReadsTheUsersDateAndNumberFormats) {
    QIFRun run;
    // Format 3 takes the day first, so 7/3/2009 is the 7th of March. The same number format
    // applies to the T line and to the split's $ line.
    run.importer.State().SetDateFormat(3);
    run.importer.State().SetNumberFormat(1);
    EXPECT_EQ(run.Import("!Type:Bank\nD7/3/2009\nT-1.234,56\nS\n$-1.000,00\n^\n"), 0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 1234.56 L:--split-- S: 1000.00"}));
}

TEST(QIFImport, DecodesWindows1252AndCutsTextsByCharacters) {
    QIFRun run;
    // Each of these bytes becomes two in UTF-8. The limit of 32 counts characters, so 64 bytes
    // remain; counted in bytes it would leave 16 letters.
    std::string payee(40, '\xE9');
    EXPECT_EQ(run.Import("!Type:Bank\nD3/7/2009\nT1\nPCaf\xE9 \x80\n^\nD3/7/2009\nT1\nP" + payee + "\n^\n"),
              0);
    ASSERT_EQ(run.accounts.imported.size(), 2u);
    EXPECT_STREQ(run.accounts.imported[0].record.payee, "Caf\xC3\xA9 \xE2\x82\xAC");
    std::string cut;
    for (int i = 0; i < 32; ++i)
        cut += "\xC3\xA9";
    EXPECT_EQ(run.accounts.imported[1].record.payee, cut);
}

// The file's control characters (a terminal's escape, DEL, a tab) do not reach the records, nor the
// names of the categories and classes it brings; its Windows-1252 letters do.
TEST(QIFImport, TextsOfTheFileReachTheRecordWithoutControlCharacters) {
    // Only the escape byte itself goes, so the printable "[31m" after it stays. A tab vanishes
    // from a payee but becomes a blank in a memo. Some literals are broken in two because a hex
    // escape takes in every hex digit that follows, as the "Ba" of "Bar" or the "F" of "Fuel"
    // would be.
    const RecordCase cases[] = {
        {"D3/7/2009\nT1\nP\x1b[31mShop\x7f\x01", "2009-03-07 Deposit 1.00 P:[31mShop"},
        {"D3/7/2009\nT1\nPCaf\xE9\tBar", "2009-03-07 Deposit 1.00 P:Caf\xC3\xA9"
                                         "Bar"},
        {"D3/7/2009\nT1\nMRent\tMarch", "2009-03-07 Deposit 1.00 M:Rent March"},
        {"D3/7/2009\nT1\nMRent\x0bpaid\x1b", "2009-03-07 Deposit 1.00 M:Rentpaid"},
        {"D3/7/2009\nT1\nLFood\x1b/Job\x08", "2009-03-07 Deposit 1.00 L:Food/Job"},
        {"D3/7/2009\nT-1\nS\x1b"
         "Fuel\nEcar\x07\n$-1",
         "2009-03-07 Withdrawal 1.00 L:--split-- S:Fuel 1.00 E:car"},
    };
    ExpectEachImported(cases);
}

TEST(QIFImport, OpensSectionsByHeaderWhateverItsCase) {
    QIFRun run;
    const char* const headers[] = {"!Type:Bank", "!type:bank",  "!TYPE:BANK", "!Type:CCard",
                                   "!Type:Cash", "!Type:Oth A", "!Type:Oth L"};
    std::string text;
    for (const char* header : headers)
        text += std::string(header) + "\nD3/7/2009\nT-1\n^\n";
    EXPECT_EQ(run.Import(text), 0);
    // One transaction for each header; a header that was not recognised would lose the record
    // below it.
    EXPECT_EQ(run.accounts.imported.size(), std::size(headers));
}

TEST(QIFImport, ReadsAFileWithoutHeaderAsABankSection) {
    QIFRun run;
    // The last caret has no line end after it and still closes its record.
    EXPECT_EQ(run.Import("D1/2/2009\nT-1\n^\nD1/3/2009\nT-2\n^"), 0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-01-02 Withdrawal 1.00", "2009-01-03 Withdrawal 2.00"}));
}

TEST(QIFImport, PassesOverUnknownSectionsAndEmptyRecords) {
    QIFRun run;
    // The investment and memorized sections are dropped with their records. The option line does
    // not end the bank section: the empty record after it is passed over, and the next one is
    // imported.
    EXPECT_EQ(run.Import("!Type:Invst\nD1/1/2009\nNBuy\n^\n!Type:Bank\n!Option:AllXfr\n^\n"
                         "D1/2/2009\nT-1\n^\n!Type:Memorized\nT-5\nPRent\n^\n"),
              0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-01-02 Withdrawal 1.00"}));
}

TEST(QIFImport, ReadsCategoryAndClassLists) {
    QIFRun run;
    // Only the N line of a list record counts, so the one without it adds nothing. Longer names
    // are cut to 65 characters for a category and 32 for a class.
    EXPECT_EQ(run.Import("!Type:Cat\nNFood\nDFood and drink\nE\n^\nNFood:Groceries\n^\nDNo name\n^\nN" +
                         std::string(70, 'c') + "\n^\n!Type:Class\nNBusiness\n^\nN" + std::string(40, 'k') +
                         "\n^\n"),
              0);
    EXPECT_EQ(run.accounts.categories, (Lines{"Food", "Food:Groceries", std::string(65, 'c')}));
    EXPECT_EQ(run.accounts.classes, (Lines{"Business", std::string(32, 'k')}));
}

struct IncompleteCase {
    std::string text;
    int result;
    size_t imported;
};

TEST(QIFImport, ReportsRecordsThatTheDataEndsIn) {
    // In the first case the complete record is not imported either: the missing caret at the end
    // refuses the file before any transaction goes in. An account block that the data ends in is
    // no error.
    const IncompleteCase cases[] = {
        {"!Type:Bank\nD3/7/2009\nT-1\n^\nD3/8/2009\nT-2\n", -2, 0},
        {"!Type:Bank\nD3/7/2009\nT-1\n^", 0, 1},
        {"!Type:Cat\nNFood\n^\nNFuel\n", -3, 0},
        {"!Type:Class\nNBusiness\n^\nNHome", -4, 0},
        {"!Account\nNChecking\nTBank", 0, 0},
    };
    for (const IncompleteCase& c : cases) {
        QIFRun run;
        EXPECT_EQ(run.Import(c.text), c.result) << c.text;
        EXPECT_EQ(run.accounts.imported.size(), c.imported) << c.text;
    }
}

TEST(QIFImport, RejectsARecordWithoutAValidDate) {
    // Each is the only record of its file, so failing to read it gives -1; beside a readable
    // record it would be skipped. The date may come after the amount or be missing, must exist in
    // the calendar and lies out of range in 1850 and 2045. The last record has a good date and
    // fails by its amount.
    const char* const records[] = {"Dxx\nT-2",
                                   "T-2\nDxx",
                                   "T-2",
                                   "D2/30/2009\nT-2",
                                   "D1/1/1850\nT-2",
                                   "D3/1/2045\nT-2",
                                   "D3/7/2009\nT-99999999999999999999"};
    for (const char* record : records) {
        QIFRun run;
        EXPECT_EQ(run.Import(std::string("!Type:Bank\n") + record + "\n^\n"), -1) << record;
        EXPECT_TRUE(run.accounts.imported.empty()) << record;
    }
}

TEST(QIFImport, SkipsARecordThatCannotBeReadAndImportsTheOthers) {
    QIFRun run;
    // The bad day and the amount "abc" cost only their own records. The result stays 0, and the
    // cash section after them is read as usual.
    EXPECT_EQ(run.Import("!Type:Bank\nD3/7/2009\nT-1\n^\nD1/32/2009\nT-2\n^\nD3/9/2009\nT-3\n^\n"
                         "D3/9/2009\nTabc\n^\n!Type:Cash\nD3/10/2009\nT-4\n^\n"),
              0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 1.00", "2009-03-09 Withdrawal 3.00",
                                     "2009-03-10 Withdrawal 4.00"}));
    EXPECT_EQ(run.importer.Skipped(), 2);
    ASSERT_EQ(run.importer.Problems().size(), 2u);
    EXPECT_EQ(run.importer.Problems()[0].line, 5);
    EXPECT_EQ(run.importer.Problems()[1].text, "The amount \"abc\" is not a number.");
}

// Read up to their first other character, these would become 1.00, 0.00 and a figure without cents.
TEST(QIFImport, SkipsAndCountsAmountsThatAreOtherTextsOrBeyondTheRange) {
    const char* const amounts[] = {"T1e308", "T0x10", "T-99999999999999.99", "T1.5e3", "T-1\nS\n$2e5"};
    // The largest amount here that is still accepted. The table above has one with a digit more,
    // which is refused. This record also keeps the result at 0, as a file without any readable
    // record gives -1.
    std::string file = "!Type:Bank\nD3/7/2009\nT-9999999999999.99\n^\n";
    for (const char* amount : amounts)
        file += std::string("D3/8/2009\n") + amount + "\n^\n";
    QIFRun run;
    EXPECT_EQ(run.Import(file), 0);
    EXPECT_EQ(run.Imported(), Lines{"2009-03-07 Withdrawal 9999999999999.99"});
    EXPECT_EQ(run.importer.Skipped(), 5);
    // The fifth comes from a split: an amount that can't be read there drops the whole record,
    // though its T line is good.
    ASSERT_EQ(run.importer.Problems().size(), 5u);
    EXPECT_EQ(run.importer.Problems()[0].text, "The amount \"1e308\" cannot be read.");
    EXPECT_EQ(run.importer.Problems()[1].text, "The amount \"0x10\" cannot be read.");
}

TEST(QIFImport, ImportsEachAccountBlockIntoItsAccount) {
    QIFRun run;
    FakeAccount& existing = run.checking;
    existing.beginningBalance = 5000;
    // With no active account, each transaction can only go where its account block says.
    run.importer.State().SetActiveAccount(nullptr);
    std::string bytes;
    ASSERT_TRUE(run.importer.ReadImportFile(FENMARK_TEST_DIR "/fixtures/two-accounts.qif", bytes));
    // Asked before the import. "Checking" exists already, so only the other block's name needs an
    // answer, which the chooser is given in advance.
    EXPECT_EQ(run.importer.AccountsToAsk(bytes), Lines{"Savings"});
    FakeAccountChooser chooser(run.accounts);
    chooser.Create("Savings");
    run.importer.SetAccountChooser(&chooser);

    EXPECT_EQ(run.Import(bytes), 0);

    EXPECT_EQ(run.accounts.categories, (Lines{"Food", "Food:Groceries"}));
    EXPECT_EQ(run.accounts.classes, (Lines{"Business"}));
    EXPECT_EQ(existing.beginningBalance, 5000) << "an existing account keeps its balance";
    EXPECT_EQ(run.accounts.Find("Savings")->beginningBalance, std::nullopt) << "the block has no B line";
    EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 12.50 P:Shop L:Food:Groceries/Business",
                                     "2009-03-08 Deposit 100.00 cleared P:Salary",
                                     "2009-03-09 Withdrawal 20.00 P:To checking L:[Checking]"}));
    // Runs parallel to the summaries above: the first two transactions belong to "Checking" and
    // the third to "Savings".
    EXPECT_EQ(run.ImportedInto(), (Lines{"Checking", "Checking", "Savings"}));
    EXPECT_GE(existing.saves, 1);
    EXPECT_GE(run.accounts.Find("Savings")->saves, 1);
}

TEST(QIFImport, AsksOnceForEachNameThatNoAccountHas) {
    QIFRun run;
    ScratchFolder folder;
    // The last block has no N line, so the file's name without its extension stands in as the
    // account's name.
    run.importer.SetFile(folder.file("Household.qif"));
    // "Checking" has an account and is left out. "House" and "house" count as one name and are
    // asked for once, as first written.
    EXPECT_EQ(run.importer.AccountsToAsk("!Account\nNChecking\n^\n!Account\nNHouse\n^\n!Type:Bank\n"
                                         "D1/1/2009\nT-1\n^\n!Account\nNhouse\n^\n!Account\nTBank\n^\n"),
              (Lines{"House", "Household"}));
    EXPECT_TRUE(run.importer.AccountsToAsk("!Type:Bank\nD1/1/2009\nT-1\n^\n").empty());
}

TEST(QIFImport, GivesTheBlocksBalanceOnlyToAnAccountCreatedForIt) {
    const std::string block = "!Account\nNHouse\nB1,000.00\n^\n!Type:Bank\nD3/7/2009\nT-1\n^\n";
    QIFRun run;
    run.accounts.AddAccount("Other").beginningBalance = 7;
    FakeAccountChooser picks(run.accounts);
    // The block is sent to an account that was there before, so its balance of 7 must survive the
    // B line.
    picks.Pick("House", "Other");
    run.importer.SetAccountChooser(&picks);
    EXPECT_EQ(run.Import(block), 0);
    EXPECT_EQ(run.accounts.Find("Other")->beginningBalance, 7);
    EXPECT_EQ(run.ImportedInto(), (Lines{"Other"}));

    // The new account has the block's name by the time the block is read.
    QIFRun second;
    FakeAccountChooser creates(second.accounts);
    creates.Create("House");
    second.importer.SetAccountChooser(&creates);
    EXPECT_EQ(second.Import(block), 0);
    EXPECT_EQ(second.accounts.Find("House")->beginningBalance, std::nullopt)
        << "the balance is what the account's transactions make up";
    // The same block without a transaction section. Now the B line counts, and 1,000.00 is kept as
    // 100000 cents.
    EXPECT_EQ(second.Import("!Account\nNHouse\nB1,000.00\n^\n"), 0);
    EXPECT_EQ(second.accounts.Find("House")->beginningBalance, 100000) << "a block without transactions";
}

TEST(QIFImport, StopsAtABlockWithoutAnAccount) {
    const std::string text = "!Account\nNHouse\n^\n!Type:Bank\nD3/7/2009\nT-1\n^\n";
    QIFRun run;
    FakeAccountChooser unanswered(run.accounts);
    // Prepared for another name only, so the question about "House" gets no account. Having no
    // chooser at all must end the same way.
    unanswered.Pick("Boat", "Checking");
    run.importer.SetAccountChooser(&unanswered);
    EXPECT_EQ(run.Import(text), -1);
    run.importer.SetAccountChooser(nullptr);
    EXPECT_EQ(run.Import(text), -1);
    EXPECT_TRUE(run.accounts.imported.empty());
    // One problem from each of the two imports, since the importer keeps those of the first.
    ASSERT_EQ(run.importer.Problems().size(), 2u);
    EXPECT_EQ(run.importer.Problems()[0].kind, FKProblem::Kind::noAccount);
    EXPECT_EQ(run.importer.Problems()[0].text, "No account was chosen for the account \"House\".");
}

TEST(QIFImport, RefusesATransactionSectionBeforeTheFirstAccountBlock) {
    QIFRun run;
    run.importer.State().SetActiveAccount(nullptr);
    // The first transaction has no account to go into. The whole file is refused for it, including
    // the second transaction, whose block names an account that exists.
    EXPECT_EQ(run.Import("!Type:Bank\nD1/1/2009\nT-1\n^\n!Account\nNChecking\n^\n"
                         "!Type:Bank\nD1/2/2009\nT-2\n^\n"),
              -1);
    EXPECT_TRUE(run.Imported().empty());
}

// Blank lines after the last record, and an "!Account" line with nothing after it, end the file.
TEST(QIFImport, EndsAtBlankLinesAndALastAccountLine) {
    const std::string ends[] = {"   \n\t\n  ", "!Account\n", "!Account\n  \n\t"};
    for (const std::string& end : ends) {
        QIFRun run;
        std::string text = "!Type:Bank\nD3/7/2009\nT-1\n^\n" + end;
        // An "!Account" line with nothing after it is not taken for a block, so no name is asked
        // for.
        EXPECT_TRUE(run.importer.AccountsToAsk(text).empty()) << end;
        EXPECT_EQ(run.Import(text), 0) << end;
        EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 1.00"})) << end;
        EXPECT_TRUE(run.importer.Problems().empty()) << end;
    }
}

// A file without account blocks names its account as the other program called it.
TEST(QIFImport, TakesTheOpeningBalanceAsTheAccountsBeginningBalance) {
    QIFRun run;
    // Without blocks, both records count as opening balances whatever account they name, and the
    // later one replaces the first: T-5 leaves -500 cents. Neither becomes a transaction.
    EXPECT_EQ(run.Import("!Type:Bank\nD1/1/1995\nT5,762.36\nCX\nPOpening Balance\nL[Compte courant]\n^\n"
                         "D1/2/1995\nT-5\nPOpening Balance\nL[Other]\n^\n"),
              0);
    EXPECT_EQ(run.checking.beginningBalance, -500) << "the last one";
    EXPECT_TRUE(run.Imported().empty());
    EXPECT_EQ(run.accounts.accounts.size(), 1u) << "no transfer account";

    // In a block, only the one that names the block's account.
    QIFRun blocks;
    // "[checking]" matches the block's account without regard to case and sets 100.00 as its
    // balance. "[Savings]" names another account, so that record stays an ordinary transfer.
    EXPECT_EQ(blocks.Import("!Account\nNChecking\n^\n!Type:Bank\nD1/1/1995\nT100\nPOpening Balance\n"
                            "L[checking]\n^\nD1/1/1995\nT7\nPOpening Balance\nL[Savings]\n^\n"),
              0);
    EXPECT_EQ(blocks.checking.beginningBalance, 10000);
    EXPECT_EQ(blocks.Imported(), (Lines{"1995-01-01 Deposit 7.00 P:Opening Balance L:[Savings]"}));
}

TEST(QIFImport, FindsAccountBlocksBeforeTheLastLine) {
    EXPECT_TRUE(CQIFImporter::HasEmbeddedAccounts("!Type:Cat\nNFood\n^\n!Account\nNChecking\n^\n"));
    EXPECT_TRUE(CQIFImporter::HasEmbeddedAccounts("!account\nNX\n^\n"));
    // An "!Account" on the last line has no block after it and does not count.
    EXPECT_FALSE(CQIFImporter::HasEmbeddedAccounts("!Type:Bank\nD1/1/2009\n^\n!Account\n"));
    EXPECT_FALSE(CQIFImporter::HasEmbeddedAccounts("!Type:Bank\nD1/1/2009\n^\n"));
}

using namespace std::string_literals;
const char* const kNulProblem = "The file holds a NUL byte, which no text file does.";

struct ProblemCase {
    std::string text;
    int result;
    FKProblem::Kind kind;
    // Counted from 1, with blank lines included. A problem with a value names the line of that
    // value; one with a whole record names the line where the record starts.
    int line;
    std::string problem;
};

// Each case's only problem, with CR LF, CR and LF line ends alike.
TEST(QIFImport, GivesEachFailureAsAProblemOfItsFileAndLine) {
    using Kind = FKProblem::Kind;
    const ProblemCase cases[] = {
        {"!Type:Bank\nD3/7/2009\nT-1\n^\nD2/30/2009\nT-2\n^\n", 0, Kind::unreadableValue, 5,
         "The date \"2/30/2009\" cannot be read. Dates are read in the order set in Preferences \u25B8 Date "
         "format."},
        {"!Type:Bank\r\nD3/7/2009\r\nT-99999999999999999999\r\n^\r\n", -1, Kind::unreadableFile, 3,
         "No transaction of the file can be read; the first: The amount \"-99999999999999999999\" cannot be "
         "read."},
        {"!Type:Bank\rPShop\rT-2\r^\r", -1, Kind::unreadableFile, 2,
         "No transaction of the file can be read; the first: The transaction has no date."},
        {"!Type:Bank\nD3/7/2009\nT-1\n^\n\nD3/8/2009\nDxx\nT-2\n", -2, Kind::incompleteRecord, 6,
         "The transaction has no closing line \"^\"."},
        {"!Type:Cat\nNFood\n^\nNFuel\n", -3, Kind::incompleteRecord, 4,
         "The category has no closing line \"^\"."},
        {"!Type:Class\nNHome", -4, Kind::incompleteRecord, 2, "The class has no closing line \"^\"."},
        // A NUL, between records or inside one, would have ended the import early with success.
        {"!Type:Bank\nD3/7/2009\nT-1\n^\n\0\nD3/8/2009\nT-2\n^\n"s, -1, Kind::unreadableValue, 5,
         kNulProblem},
        {"!Type:Bank\nD3/7/2009\nPSh\0op\nT-1\n^\n"s, -1, Kind::unreadableValue, 3, kNulProblem},
    };
    for (const ProblemCase& c : cases) {
        QIFRun run;
        ScratchFolder folder;
        std::string path = folder.write("bank.qif", c.text);
        EXPECT_EQ(run.importer.ProcessFile(path), c.result) << c.text;
        ASSERT_EQ(run.importer.Problems().size(), 1u) << c.text;
        // Compares the whole problem, path included, which is why the text goes through a file.
        EXPECT_EQ(run.importer.Problems()[0], (FKProblem{c.kind, path, c.line, c.problem})) << c.text;
    }
}

TEST(QIFImport, GivesAProblemForEachFailedRecordAndForTransactionsWithoutAccount) {
    QIFRun run;
    run.importer.State().SetActiveAccount(nullptr);
    run.Import("!Type:Bank\nD1/1/2009\nT-1\n^\n!Account\nNChecking\n^\n!Type:Bank\nDxx\n^\nD1/3/2009\n^\n"
               "!Type:Cash\nT-1\n^\n");
    std::vector<int> lines;
    for (const FKProblem& problem : run.importer.Problems())
        lines.push_back(problem.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 9, 14}));
    EXPECT_EQ(run.importer.Problems()[0].kind, FKProblem::Kind::noAccount);
}

// The check before the import reads the fields of the records after the first one that reads only
// for a file that it refuses, so these files give every problem and log each failure once.
TEST(QIFImport, RefusesAFileWithTheProblemsOfEveryRecordLoggedOnce) {
    struct Case {
        std::string text;
        int result;
        std::vector<int> lines; // of the problems
        std::string log;
    };
    std::string elevenSplits;
    for (int i = 0; i < 11; ++i)
        elevenSplits += "SHome\n$-1\n";
    const Case cases[] = {
        {"!Type:Bank\nD3/7/2009\nT-1\n^\nDxx\nT-2\n^\nD3/8/2009\nT-11\n" + elevenSplits +
             "^\nD3/9/2009\nT-3\n",
         -2,
         {5, 8, 33},
         "Error - Incomplete transaction in QIF file -\"bank.qif\". Missing '^' character\n"},
        {"!Type:Cash\nD3/7/2009\nT-1\n^\nT-1\n^\n!Type:Class\nNHome\n",
         -4,
         {5, 8},
         "Error - Incomplete class in QIF file- \"bank.qif\". Missing '^' character\n"},
        {"!Type:Bank\nD3/7/2009\nT-1\n^\nT-2\n^\n", 0, {5}, ""},
    };
    for (const Case& c : cases) {
        QIFRun run;
        ScratchFolder folder;
        LogCapture log;
        EXPECT_EQ(run.importer.ProcessFile(folder.write("bank.qif", c.text)), c.result) << c.text;
        std::vector<int> lines;
        for (const FKProblem& problem : run.importer.Problems())
            lines.push_back(problem.line);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(log.text(), c.log);
    }
}

TEST(QIFImport, ReportsAFileThatCannotBeRead) {
    QIFRun run;
    ScratchFolder folder;
    EXPECT_EQ(run.importer.ProcessFile(folder.file("missing.qif")), -1);
    EXPECT_EQ(run.importer.Problems(),
              (std::vector<FKProblem>{{FKProblem::Kind::unreadableFile, folder.file("missing.qif"), 0,
                                       "The file could not be read."}}));
    // An empty file is no failure; there is just nothing to import.
    EXPECT_EQ(run.importer.ProcessFile(folder.write("empty.qif", "")), 0);
}

// The size is checked before anything is read: a sparse file holds no memory until it is read.
TEST(QIFImport, RefusesAFileTooLargeForAnImportBeforeReadingIt) {
    QIFRun run;
    ScratchFolder folder;
    std::string path = folder.write("huge.qif", "");
    // Grows the empty file to 1 GiB. Reading it would raise the peak by about 1024 megabytes, far
    // beyond the 64 allowed below.
    ASSERT_EQ(truncate(path.c_str(), int64_t{1} << 30), 0);
    long before = PeakMegabytes();
    EXPECT_EQ(run.importer.ProcessFile(path), -1);
    EXPECT_LT(PeakMegabytes() - before, 64);
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_EQ(truncate(path.c_str(), kMaxImportFileBytes + 1), 0);
    EXPECT_EQ(run.importer.ProcessFile(path), -1);
    const FKProblem refused{FKProblem::Kind::unreadableFile, path, 0,
                            "The file is larger than 256 MiB, more than an import takes."};
    EXPECT_EQ(run.importer.Problems(), (std::vector<FKProblem>{refused, refused}));
    EXPECT_TRUE(run.accounts.imported.empty());
}

TEST(QIFImport, SurvivesHostileBytes) {
    // No record is expected from these, only that the import returns. They hold a NUL, very long
    // lines, brackets and slashes without names, bytes that Windows-1252 leaves undefined, and
    // headers with nothing under them. The first is put together from pieces so that its NUL stays
    // inside the string.
    const std::string inputs[] = {
        std::string("!Type:Bank\nD3/7/2009") + '\0' + "T-1\n^\n",
        "!Type:Bank\nD3/7/2009\nP" + std::string(100000, 'x') + "\n^\n",
        "!Type:Bank\nD3/7/2009\nT" + std::string(5000, '9') + "\n^\n",
        "!Type:Bank\nD" + std::string(5000, '1') + "/1/1\nT1\n^\n",
        "!Type:Bank\nD3/7/2009\n" +
            [] {
                // Fifty splits with an unclosed bracket, well beyond the ten of a record.
                std::string s;
                for (int i = 0; i < 50; ++i)
                    s += "S[\n$1\n";
                return s;
            }() +
            "^\n",
        "!Type:Bank\nD3/7/2009\nL[\nL]\nL/\nL//\nL[/]\nS/[x]\n$\n^\n\x81\x8d\x8f\x90\x9d\n",
        "!Account\n!Account\n!Account",
        "\r\r\r\n\n^\n^^^\n!\n!Type:Cat\n^\n!Type:Class\n^",
    };
    for (const std::string& input : inputs) {
        QIFRun run;
        int result = run.Import(input);
        // Shows only the first 40 bytes, as one input is over 100000 bytes long.
        EXPECT_TRUE(result == 0 || result == -1 || result == -2) << input.substr(0, 40) << " gave " << result;
    }
}
} // namespace
