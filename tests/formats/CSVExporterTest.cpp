/*
 * Pins the exact bytes the CSV exporter writes for hand-built records. Each test builds its
 * records through an ExportRun, exports them into a scratch folder and compares the bytes read
 * back with a literal, so field order, quoting and the lone carriage return after each line are
 * all fixed.
 */
#include "CCSVExporter.h"
#include "ExportRun.h"

#include <gtest/gtest.h>

namespace {
using CSVExport = ExportRun<CCSVExporter>;

TEST(CSVExport, WritesEightQuotedFieldsALine) {
    CSVExport run;
    // Amounts go in as hundredths without a sign; the type gives the sign. 1250 comes out as
    // -12.50 for the withdrawal, 100 as 1.00 for the deposit.
    std::string bytes = run.Export({
        run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 1250).payee("Shop").category("Food"),
        run.Transaction(Day(2009, 3, 8), kTransTypeCheckUID, 500)
            .check(101)
            .status(1)
            .memo("rent")
            .category("Home:Rent")
            .transactionClass("Work"),
        run.Transaction(Day(2009, 3, 9), kTransTypeDepositUID, 100).status(2).payee("Joe \"J\" Co"),
    });
    EXPECT_EQ(bytes, R"("3/7/2009","","Shop","Food","","","","-12.50")"
                     "\r"
                     R"("3/8/2009","101","","Home:Rent/Work","rent","Cleared","","-5.00")"
                     "\r"
                     R"("3/9/2009","","Joe ""J"" Co","","","Reconciled","","1.00")"
                     "\r");
}

TEST(CSVExport, WritesSplitLinesAndTheUncoveredRest) {
    CSVExport run;
    // The splits sit at indexes 0 and 2 and cover 1000 of the 1250, so a last line without a
    // category carries the remaining -2.50. Split amounts stand in the seventh field, not the
    // eighth.
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 1250)
                                        .payee("Shop")
                                        .split(0, "Food", 500, "lunch")
                                        .split(2, "Fuel", 500)});
    EXPECT_EQ(bytes, R"("3/7/2009","","Shop","--SPLIT--","","","","-12.50")"
                     "\r"
                     R"("","","","Food","lunch","","-5.00","")"
                     "\r"
                     R"("","","","Fuel","","","-5.00","")"
                     "\r"
                     R"("","","","","","","-2.50","")"
                     "\r");
}

TEST(CSVExport, WritesAVoidTransactionWithoutAmountStatusOrSplits) {
    CSVExport run;
    // Status 3 makes the transaction void: the split line is dropped, though the category still
    // reads --SPLIT--.
    std::string bytes = run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 1250)
                                        .payee("Shop")
                                        .status(3)
                                        .split(0, "Food", 1250)});
    EXPECT_EQ(bytes, R"("3/7/2009","","**Void**Shop","--SPLIT--","","","","0")"
                     "\r");
}

TEST(CSVExport, WritesLineBreaksInsideAFieldAsVerticalTabs) {
    CSVExport run;
    std::string bytes =
        run.Export({run.Transaction(Day(2009, 3, 7), kTransTypeDepositUID, 100).memo("one\r\ntwo\nthree\r")});
    // The pair \r\n gives one tab, not two.
    EXPECT_EQ(bytes, "\"3/7/2009\",\"\",\"\",\"\",\"one\vtwo\vthree\v\",\"\",\"\",\"1.00\"\r");
}
} // namespace
