/*
 * Exports transactions of a real document into a scratch file and checks the bytes, the access
 * rights and what happens on failure. The fixture opens a model document, makes transactions in
 * its Checking account and hands lists of them to FKExporter. An export returns 0 on success, -1
 * when a value does not fit the record, with a text from failure(), and the system's error number
 * when the file cannot be written. A refused value must leave an existing file untouched.
 */
#include "FKExporter.h"

#include "FKDCategory.h"
#include "LocalCalendar.h"
#include "ModelDocument.h"
#include "PVDateRange.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <sys/stat.h>

namespace {
class FKExporterTest : public ::testing::Test {
protected:
    // Makes and saves a withdrawal of 12.50 in March 2009. The caller keeps the object and may
    // change it before exporting.
    FKDTransaction::Pointer Shop(int day) {
        auto transaction = ModelDocument::transaction("Checking", LocalCalendar::date({2009, 3, day}),
                                                      kTransTypeWithdrawalUID, 12.5);
        transaction->setPayeeName("Shop");
        transaction->setCategory(FKDCategory::findOrCreateByFullName("Food"));
        transaction->save();
        return transaction;
    }
    // The formats are the date format and the number format: 1 puts the month first with a full
    // year, 0 writes a decimal point.
    int Export(bool csv, const FKDAccount::TransactionList& transactions,
               const FKFileFormats& formats = {1, 0}) {
        return FKExporter(path, csv, transactions).exportTransactions(formats);
    }

    // Has to stay above path, whose initialiser uses its folder; members are initialised in the
    // order of their declaration.
    ModelDocument model;
    std::string path = model.folder.file("out");
};

TEST_F(FKExporterTest, WritesTheRecordsOfTheTransactions) {
    Shop(7);
    auto account = ModelDocument::account("Checking");
    ASSERT_EQ(Export(false, account->transactions()), 0);
    EXPECT_EQ(model.folder.read("out"), "!Type:Bank\rD3/7/2009\rT-12.50\rPShop\rLFood\r^\r");
    // The second export replaces the QIF text in the same file. Formats 3 and 1 turn 3/7/2009 into
    // 7/3/2009 and -12.50 into -12,50; the quotes keep the comma inside its field.
    ASSERT_EQ(Export(true, account->transactions(), {3, 1}), 0);
    EXPECT_EQ(model.folder.read("out"), "\"7/3/2009\",\"\",\"Shop\",\"Food\",\"\",\"\",\"\",\"-12,50\"\r");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The owner may read and write the file, and nobody else has access to it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FKExporterTest, LeavesOutTemplatesAndKeepsToTheDateRange) {
    Shop(7);
    Shop(20)->setPayeeName("Late");
    auto schedule = Shop(8);
    schedule->setKind(FKDTransaction::kKindScheduled);
    schedule->save();
    auto account = ModelDocument::account("Checking");
    // Takes in the 7th but not the 20th. The scheduled transaction of the 8th lies inside the
    // range too, so its absence shows that it is dropped for its kind.
    PVDateRange range(PVDateRange::startOfDayOn(2009, 3, 1), PVDateRange::endOfDayOn(2009, 3, 10));
    ASSERT_EQ(Export(true, account->transactionsInDateRange(range)), 0);
    EXPECT_EQ(model.folder.read("out"), "\"3/7/2009\",\"\",\"Shop\",\"Food\",\"\",\"\",\"\",\"-12.50\"\r");
    // A template is left out even when it is handed over directly. With nothing else to write the
    // file is empty, without the !Type line.
    ASSERT_EQ(Export(false, {schedule}), 0);
    EXPECT_EQ(model.folder.read("out"), "");
}

// Cut into 64-bit hundredths these would come out as wrong numbers; the export fails instead, names
// the transaction and writes nothing.
TEST_F(FKExporterTest, AnAmountTheRecordCannotHoldFailsTheExport) {
    // The limit is lower than that of 64-bit hundredths: 1e14 makes 1e16 hundredths, which would
    // fit, and is refused all the same. 1e20 and -1e18 overflow, and infinity and NaN have no
    // whole number of hundredths.
    const double kUnwritable[] = {1e20, -1e18, 1e14, std::numeric_limits<double>::infinity(), std::nan("")};
    auto shop = Shop(7);
    auto account = ModelDocument::account("Checking");
    for (bool csv : {false, true}) {
        for (double amount : kUnwritable) {
            // Written anew in each round, so that an export that creates, empties or replaces the
            // file is noticed.
            model.folder.write("out", "before");
            // The change is not saved, so the test relies on the account's list giving back this
            // same object.
            shop->setAmount(amount);
            FKExporter exporter(path, csv, account->transactions());
            EXPECT_EQ(exporter.exportTransactions({1, 0}), -1) << amount;
            EXPECT_EQ(model.folder.read("out"), "before");
            ASSERT_TRUE(exporter.failure());
            // The text names the transaction by day, payee and number, so that the user can find
            // it.
            EXPECT_NE(exporter.failure()->find("2009-03-07 to \"Shop\" (number " +
                                               std::to_string(shop->identifier())),
                      std::string::npos)
                << *exporter.failure();
        }
        shop->setAmount(9999999999999.99); // the largest amount still fits
        ASSERT_EQ(Export(csv, account->transactions()), 0);
        EXPECT_NE(model.folder.read("out").find("-9999999999999.99"), std::string::npos);
    }
    shop->setAmount(12.5);
    // The amount of the transaction fits again, so the refusal has to come from the split, which
    // sits at index 2 with the two places before it empty.
    shop->updateSplitAtIndex(2, nullptr, nullptr, std::nullopt, 1e19);
    shop->save();
    EXPECT_EQ(Export(false, account->transactions()), -1);
}

// The record's 32-bit seconds since 1904 would hold these as 1904 (read back as 2004 with a two-digit
// year) or 2040; the export fails instead, names the transaction and writes nothing.
TEST_F(FKExporterTest, ADateTheRecordCannotHoldFailsTheExport) {
    // Both ends are tried closely and from afar: 1903-12-31 is the day before the range starts,
    // and 2040-03-01 falls in the year in which it ends.
    const DateComponents kUnwritable[] = {{1850, 6, 1}, {1903, 12, 31}, {2040, 3, 1}, {2100, 1, 1}};
    auto shop = Shop(7);
    auto account = ModelDocument::account("Checking");
    for (bool csv : {false, true}) {
        for (const DateComponents& day : kUnwritable) {
            model.folder.write("out", "before");
            shop->setDate(LocalCalendar::date(day));
            FKExporter exporter(path, csv, account->transactions());
            EXPECT_EQ(exporter.exportTransactions({1, 0}), -1) << day.year;
            EXPECT_EQ(model.folder.read("out"), "before");
            ASSERT_TRUE(exporter.failure());
            EXPECT_EQ(
                *exporter.failure(),
                fmt::format("The transaction of {:04}-{:02}-{:02} to \"Shop\" (number {}) cannot be "
                            "exported: the file's record holds dates from 1904-01-01 to 2040-02-06 only.",
                            day.year, day.month, day.day, shop->identifier()));
        }
        // One day inside either end. Unsigned 32-bit seconds from 1904 run out during 2040-02-06,
        // so the 5th is the last day that fits whole.
        for (const DateComponents& day : {DateComponents{1904, 1, 2}, DateComponents{2040, 2, 5}}) {
            shop->setDate(LocalCalendar::date(day));
            ASSERT_EQ(Export(csv, account->transactions()), 0) << day.year;
            EXPECT_NE(model.folder.read("out").find(fmt::format("{}/{}/{}", day.month, day.day, day.year)),
                      std::string::npos);
        }
    }
}

TEST_F(FKExporterTest, AFailedWriteReportsTheSystemError) {
    Shop(7);
    // The folder "missing" does not exist, so opening the file fails. The result is the positive
    // error number, which a caller can tell from the -1 of a refused value.
    path = model.folder.file("missing/out.qif");
    EXPECT_EQ(Export(false, ModelDocument::account("Checking")->transactions()), ENOENT);
}
} // namespace
