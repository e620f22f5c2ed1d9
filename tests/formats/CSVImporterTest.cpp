/*
 * Feeds CSV text to the importer, with a new ImportRun for each input, and checks the records that
 * reach its fake account list, the problems the importer reports, or both. Accepted input returns
 * 0 and its records are compared, often as one-line summaries. Refused input returns -1 and must
 * leave the account list without records, so a file goes in whole or not at all. A reported
 * problem carries the line it was found at, counted from 1.
 */
#include "CCSVImporter.h"
#include "ImportRun.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {
using CSVRun = ImportRun<CCSVImporter>;

struct LineCase {
    std::string line;
    std::string imported;
};

TEST(CSVImport, ReadsTheEightFieldsOfALine) {
    // The second field and the sign of the amount decide the type together. With -12.50 the number
    // 101 makes a check; with 12.50 it makes a deposit that keeps the number. Chrg with a positive
    // amount falls back to a deposit, and so does an unknown word. The words are case-sensitive:
    // atm gives a plain withdrawal. Text between a closing quote and the next comma is dropped,
    // and so are blanks before an unquoted field, but not those after it.
    const LineCase cases[] = {
        {R"("3/7/2009","","Shop","Food","","","","-12.50")", "2009-03-07 Withdrawal 12.50 P:Shop L:Food"},
        {R"("3/7/2009","","Shop","Food","","","","12.50")", "2009-03-07 Deposit 12.50 P:Shop L:Food"},
        {R"("3/7/2009","101","","","","","","-12.50")", "2009-03-07 Check 12.50 #101"},
        {R"("3/7/2009","101","","","","","","12.50")", "2009-03-07 Deposit 12.50 #101"},
        {R"("3/7/2009","Dep","","","","","","-12.50")", "2009-03-07 Withdrawal 12.50"},
        {R"("3/7/2009","Chrg","","","","","","-1")", "2009-03-07 Charge 1.00"},
        {R"("3/7/2009","Chrg","","","","","","1")", "2009-03-07 Deposit 1.00"},
        {R"("3/7/2009","Pymt","","","","","","1")", "2009-03-07 Payment 1.00"},
        {R"("3/7/2009","W/D","","","","","","-1")", "2009-03-07 Withdrawal 1.00"},
        {R"("3/7/2009","ATM","","","","","","-1")", "2009-03-07 ATM 1.00"},
        {R"("3/7/2009","EFT","","","","","","-1")", "2009-03-07 EFT 1.00"},
        {R"("3/7/2009","atm","","","","","","-1")", "2009-03-07 Withdrawal 1.00"},
        {R"("3/7/2009","","Joe ""J"" Co","Food/Business","a memo","Cleared","x","1")",
         R"(2009-03-07 Deposit 1.00 cleared P:Joe "J" Co M:a memo L:Food/Business)"},
        {R"("3/7/2009","","","","","Reconciled","","1,000.00")", "2009-03-07 Deposit 1000.00 reconciled"},
        {"3/7/2009, ,Shop\"x\" ignored,[Savings],  memo ,,,-1",
         "2009-03-07 Withdrawal 1.00 P:Shop M:memo  L:[Savings]"},
        {R"("3/7/2009","","Shop"  junk ,"","","","","-1")", "2009-03-07 Withdrawal 1.00 P:Shop"},
    };
    for (const LineCase& c : cases) {
        // A new run for each line keeps the list at one record, which the size check below relies
        // on.
        CSVRun run;
        EXPECT_EQ(run.Import(c.line + "\r\n"), 0) << c.line;
        ASSERT_EQ(run.accounts.imported.size(), 1u) << c.line;
        EXPECT_EQ(run.Imported().at(0), c.imported) << c.line;
    }
}

TEST(CSVImport, TurnsAVerticalTabIntoALineBreak) {
    CSVRun run;
    // The tab comes back as \r whatever break the text had before its export. The input also has
    // no line end, so the last line of a file must be read without one.
    ASSERT_EQ(run.Import("\"3/7/2009\",\"\",\"\",\"\",\"two\vlines\",\"\",\"\",\"1\""), 0);
    EXPECT_STREQ(run.accounts.imported.at(0).record.memo, "two\rlines");
}

TEST(CSVImport, ImportsNothingOfAFileWithALineItCannotRead) {
    const std::string good = R"("3/7/2009","","Shop","Food","","","","-1")";
    // The texts quote the field as it stands in the file. A heading line gets no special
    // treatment: it has eight fields, so it passes the field count and fails at its first field as
    // a date. The status is matched with its case, which is why "cleared" is refused.
    const std::pair<const char*, const char*> bad[] = {
        {R"("3/7/2009","","Shop","","","cleared","","-1")",
         R"(The status "cleared" is none of "Cleared", "Reconciled" and empty.)"},
        {R"(Date,Type,Payee,Category,Memo,Status,,Amount)",
         R"(The date "Date" cannot be read. Dates are read in the order set in Preferences ▸ Date format.)"},
        {R"("3/7/2009","","Shop","","","","","")", "The amount is missing."},
        {R"("2/30/2009","","Shop","","","","","-1")",
         R"(The date "2/30/2009" cannot be read. Dates are read in the order set in Preferences ▸ Date format.)"},
        {R"("3/7/2009","99999999999","","","","","","-1")",
         R"(The check number "99999999999" cannot be read.)"},
        {R"("3/7/2009","","","","","","","99999999999999999999")",
         R"(The amount "99999999999999999999" cannot be read.)"},
        {R"("3/7/2009","","","","","","","abc")", R"(The amount "abc" is not a number.)"},
        // A number followed by more, or beyond the range a database holds.
        {R"("3/7/2009","","","","","","","1e308")", R"(The amount "1e308" cannot be read.)"},
        {R"("3/7/2009","","","","","","","0x10")", R"(The amount "0x10" cannot be read.)"},
        {R"("3/7/2009","","","","","","","-99999999999999.99")",
         R"(The amount "-99999999999999.99" cannot be read.)"},
    };
    for (const auto& [line, problem] : bad) {
        CSVRun run;
        EXPECT_EQ(run.Import(good + "\r\n" + line + "\r\n" + good + "\r\n"), -1) << line;
        EXPECT_TRUE(run.accounts.imported.empty()) << line;
        // The good lines name the category Food; it must not be left behind either.
        EXPECT_TRUE(run.accounts.categories.empty()) << line;
        EXPECT_EQ(run.importer.Problems(),
                  (std::vector<FKProblem>{{FKProblem::Kind::unreadableValue, "", 2, problem}}));
    }
}

// Banks' and other programs' CSV files have other columns.
TEST(CSVImport, RefusesACsvFileOfAnotherShapeAtItsFirstLine) {
    const std::string good = R"("3/7/2009","","Shop","Food","","","","-1")";
    const std::tuple<std::string, int, std::string> files[] = {
        {"date,amount,payee,notes\n2019-01-23,-10.00,Payee,Note\n", 1, "The line has 4 fields, not the 8"},
        {"27/10/2010;description;payee;whatever;transfer;42.00\n", 1, "The line has one field, not the 8"},
        {good + ",\n", 1, "The line has 9 fields, not the 8"},
        {good + "\n" + R"("3/8/2009","","Shop","--SPLIT--","","","","-1")" + "\n\"\",\"Food\",\"-1\"\n", 3,
         "The line has 3 fields, not the 8"},
    };
    for (const auto& [file, line, text] : files) {
        CSVRun run;
        EXPECT_EQ(run.Import(file), -1) << file;
        EXPECT_TRUE(run.accounts.imported.empty()) << file;
        // An assertion, because the next line takes element 0, which an empty list does not have.
        ASSERT_EQ(run.importer.Problems().size(), 1u) << file;
        const FKProblem& problem = run.importer.Problems()[0];
        EXPECT_EQ(problem.kind, FKProblem::Kind::unreadableFile) << file;
        EXPECT_EQ(problem.line, line) << file;
        // Just the start is compared, so the rest of the wording may change without breaking the
        // test.
        EXPECT_TRUE(problem.text.starts_with(text)) << problem.text;
    }
}

// A NUL would end the walk through the lines early, as if the file ended there.
TEST(CSVImport, RefusesAFileWithANulByteAtItsLine) {
    const std::string good = R"("3/7/2009","","Shop","Food","","","","-1")";
    const std::pair<std::string, int> files[] = {
        {good + "\n" + good + "\n" + std::string(1, '\0') + "\n" + good + "\n", 3},
        {good + "\r\n" + R"("3/7/2009","","Sh)" + std::string(1, '\0') + R"(op","","","","","-1")", 2},
        {std::string(1000, '\0'), 1},
    };
    for (const auto& [file, line] : files) {
        CSVRun run;
        EXPECT_EQ(run.Import(file), -1) << line;
        EXPECT_TRUE(run.accounts.imported.empty()) << line;
        EXPECT_EQ(run.importer.Problems(),
                  (std::vector<FKProblem>{{FKProblem::Kind::unreadableValue, "", line,
                                           "The file holds a NUL byte, which no text file does."}}));
    }
}

TEST(CSVImport, ReadsSplitLinesInTheTransactionsSense) {
    CSVRun run;
    // The split amounts carry the sign of their transaction: -30.00 under -50.00 becomes a split
    // of 30.00 in a withdrawal, and 30.00 under 50.00 the same in a deposit. The last transaction
    // announces splits but has none; its amount is 0, so nothing is left uncovered and it is
    // accepted.
    EXPECT_EQ(run.Import(R"("3/7/2009","","Shop","--SPLIT--","","","","-50.00")"
                         "\n"
                         R"("","","","Food","lunch","","-30.00","")"
                         "\n"
                         R"("","","","[Savings]","","","-20.00","")"
                         "\n"
                         R"("3/8/2009","","Pay","--SPLIT--","","","","50.00")"
                         "\n"
                         R"("","","","Salary","","","30.00","")"
                         "\n"
                         R"("","","","Bonus/Work","","","20.00","")"
                         "\n"
                         R"("3/9/2009","","","--SPLIT--","","","","0")"),
              0);
    EXPECT_EQ(run.Imported(),
              (Lines{"2009-03-07 Withdrawal 50.00 P:Shop L:--split-- S:Food 30.00 E:lunch S:[Savings] 20.00",
                     "2009-03-08 Deposit 50.00 P:Pay L:--split-- S:Salary 30.00 S:Bonus/Work 20.00",
                     "2009-03-09 Deposit 0.00 L:--split--"}));
}

TEST(CSVImport, EndsWithAnErrorWhenSplitsDoNotAddUp) {
    const std::string main = R"("3/7/2009","","Shop","--SPLIT--","","","","-50.00")";
    const std::string split = R"("","","","Food","","","-1.00","")";
    std::string elevenSplits = R"("3/7/2009","","","--SPLIT--","","","","-11.00")";
    for (int i = 0; i < 11; ++i)
        elevenSplits += "\n" + split;
    const std::string notCovered = "The split lines do not add up to the amount of the transaction.";
    // An uncovered amount is reported at the line of the transaction, whether the next transaction
    // or the end of the file closes its splits. A split without an amount is reported at its own
    // line, 2. Eleven splits of -1.00 do make up -11.00, yet they are refused with the same text
    // as a sum that falls short.
    const std::tuple<std::string, int, std::string> files[] = {
        {main + "\n" + split + "\n" + R"("3/8/2009","","Next","","","","","-1")", 1, notCovered},
        {main + "\n" + split, 1, notCovered},
        {main + "\n" + R"("","","","Food","","","","")", 2, "The amount is missing."},
        {elevenSplits, 1, notCovered},
    };
    for (const auto& [file, line, problem] : files) {
        CSVRun run;
        EXPECT_EQ(run.Import(file), -1) << file;
        EXPECT_TRUE(run.accounts.imported.empty()) << file;
        EXPECT_EQ(run.importer.Problems(),
                  (std::vector<FKProblem>{{FKProblem::Kind::unreadableValue, "", line, problem}}));
    }
}

TEST(CSVImport, ReadsEveryKindOfLineEnd) {
    CSVRun run;
    const std::string line = R"("3/7/2009","","","","","","","-1")";
    // Five lines with the ends \r\n, \n, \r and none at all. A \r\n has to count as one end: an
    // empty line in between would be refused for its field count.
    EXPECT_EQ(run.Import(line + "\r\n" + line + "\r\n" + line + "\n" + line + "\r" + line), 0);
    EXPECT_EQ(run.accounts.imported.size(), 5u);
}

TEST(CSVImport, ReadsTheUsersNumberFormat) {
    CSVRun run;
    // Format 1 groups with points and has a decimal comma, so -1.234,50 is 1234.50. The quotes
    // keep that comma from separating fields.
    run.importer.State().SetNumberFormat(1);
    EXPECT_EQ(run.Import(R"("3/7/2009","","","","","","","-1.234,50")"), 0);
    EXPECT_EQ(run.Imported(), (Lines{"2009-03-07 Withdrawal 1234.50"}));
}

TEST(CSVImport, RefusesToRunWithoutAnAccount) {
    CSVRun run;
    // Without an active account a line that is otherwise readable has nowhere to go, and the
    // import returns -1.
    run.importer.State().SetActiveAccount(nullptr);
    EXPECT_EQ(run.Import(R"("3/7/2009","","","","","","","-1")"), -1);
    EXPECT_TRUE(run.accounts.imported.empty());
}
} // namespace
