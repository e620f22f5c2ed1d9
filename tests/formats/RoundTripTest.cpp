/*
 * Exports sample records to a file, imports that file again and compares both sides as summary
 * lines. ExpectRoundTrip does this for any pair of exporter and importer; the tests run it over
 * the date and number formats with records that suit the file format.
 */
#include "CCSVExporter.h"
#include "CCSVImporter.h"
#include "CQIFExporter.h"
#include "CQIFImporter.h"
#include "ExportRun.h"
#include "ImportRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Exports the records and imports the file into the same account list with the same formats; the
// imported transactions must read as the exported ones.
template <class Exporter, class Importer>
void ExpectRoundTrip(int dateFormat, int numberFormat,
                     std::vector<TRecord> (*records)(ExportRun<Exporter>& run)) {
    // This run must exist before the records are built, because their category and class ids come
    // from its account list.
    ExportRun<Exporter> out;
    out.exporter.State().SetDateFormat(dateFormat);
    out.exporter.State().SetNumberFormat(numberFormat);
    std::vector<TRecord> exported = records(out);
    // Starts as a failure, so an export that never reports a result does not pass as 0.
    int result = -1;
    out.Export(FakeTransactionSource(exported), &result);
    ASSERT_EQ(result, 0);

    ImportRun<Importer> in;
    // The import side starts from copies of the categories and classes, which include those
    // created while the records were built. The account gives the "[Savings]" entries a name to
    // match.
    in.accounts.categories = out.accounts.categories;
    in.accounts.classes = out.accounts.classes;
    in.accounts.AddAccount("Savings");
    in.importer.State().SetDateFormat(dateFormat);
    in.importer.State().SetNumberFormat(numberFormat);
    ASSERT_EQ(in.importer.ProcessFile(out.path), 0);

    // Text is compared, so each side may resolve ids through its own list. Order counts, and what
    // Summary leaves out, such as splits of amount 0, is not checked.
    Lines expected;
    for (const TRecord& record : exported)
        expected.push_back(Summary(record, out.accounts));
    EXPECT_EQ(in.Imported(), expected) << "date format " << dateFormat << ", number format " << numberFormat;
}

// Covers texts that are hard to carry through a file: an accented letter, quotes, a comma and a
// category with a colon. The dates fall on both sides of 2000, and amounts run from 0.05 to
// 1234.56. The splits add up to their transaction: 750 + 500 is 1250.
template <class Exporter> std::vector<TRecord> CommonRecords(ExportRun<Exporter>& run) {
    return {
        run.Transaction(Day(2009, 3, 7), kTransTypeWithdrawalUID, 123456)
            .payee("Caf\xC3\xA9 \"Chez\"")
            .category("Food:Groceries"),
        run.Transaction(Day(1985, 12, 31), kTransTypeDepositUID, 5)
            .status(1)
            .memo("interest, monthly")
            .transactionClass("Work"),
        run.Transaction(Day(2039, 1, 2), kTransTypeCheckUID, 10000)
            .check(1042)
            .status(2)
            .category("Rent")
            .transactionClass("Home"),
        run.Transaction(Day(2009, 3, 8), kTransTypeWithdrawalUID, 1250)
            .payee("Split")
            .split(0, "Food", 750, "lunch")
            .split(1, "[Savings]", 500),
        run.Transaction(Day(2009, 3, 9), kTransTypeDepositUID, 3000)
            .split(0, "Salary", 1000)
            .split(1, "Bonus", 2000),
    };
}

// Adds an ATM and an EFT record, the latter with "[Savings]" as the category of the whole
// transaction instead of a split.
template <class Exporter> std::vector<TRecord> QIFOnlyRecords(ExportRun<Exporter>& run) {
    std::vector<TRecord> records = CommonRecords(run);
    records.push_back(run.Transaction(Day(2009, 3, 10), kTransTypeATMUID, 2000).payee("Cash"));
    records.push_back(run.Transaction(Day(2009, 3, 10), kTransTypeEFTUID, 99).category("[Savings]"));
    return records;
}

TEST(RoundTrip, QIFGivesBackTheExportedTransactions) {
    // Six date formats with two number formats make twelve round trips.
    for (int dateFormat = 0; dateFormat < 6; ++dateFormat) {
        for (int numberFormat : {0, 1}) {
            ExpectRoundTrip<CQIFExporter, CQIFImporter>(dateFormat, numberFormat,
                                                        QIFOnlyRecords<CQIFExporter>);
        }
    }
}

TEST(RoundTrip, CSVGivesBackTheExportedTransactions) {
    for (int numberFormat : {0, 1}) {
        // The date format stays at 1 here; only the number format varies.
        ExpectRoundTrip<CCSVExporter, CCSVImporter>(1, numberFormat, CommonRecords<CCSVExporter>);
    }
}
} // namespace
