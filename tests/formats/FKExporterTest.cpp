#include "FKExporter.h"

#include "FKDCategory.h"
#include "LocalCalendar.h"
#include "ModelDocument.h"
#include "PVDateRange.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {
class FKExporterTest : public ::testing::Test {
protected:
    FKDTransaction::Pointer Shop(int day) {
        auto transaction = ModelDocument::transaction("Checking", LocalCalendar::date({2009, 3, day}),
                                                      kTransTypeWithdrawalUID, 12.5);
        transaction->setPayeeName("Shop");
        transaction->setCategory(FKDCategory::findOrCreateByFullName("Food"));
        transaction->save();
        return transaction;
    }
    int Export(bool csv, const FKDAccount::TransactionList& transactions,
               const FKFileFormats& formats = {1, 0}) {
        return FKExporter(path, csv, transactions).exportTransactions(formats);
    }

    ModelDocument model;
    std::string path = model.folder.file("out");
};

TEST_F(FKExporterTest, WritesTheRecordsOfTheTransactions) {
    Shop(7);
    auto account = ModelDocument::account("Checking");
    ASSERT_EQ(Export(false, account->transactions()), 0);
    EXPECT_EQ(model.folder.read("out"), "!Type:Bank\rD3/7/2009\rT-12.50\rPShop\rLFood\r^\r");
    ASSERT_EQ(Export(true, account->transactions(), {3, 1}), 0);
    EXPECT_EQ(model.folder.read("out"), "\"7/3/2009\",\"\",\"Shop\",\"Food\",\"\",\"\",\"\",\"-12,50\"\r");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FKExporterTest, LeavesOutTemplatesAndKeepsToTheDateRange) {
    Shop(7);
    Shop(20)->setPayeeName("Late");
    auto schedule = Shop(8);
    schedule->setKind(FKDTransaction::kKindScheduled);
    schedule->save();
    auto account = ModelDocument::account("Checking");
    PVDateRange range(PVDateRange::startOfDayOn(2009, 3, 1), PVDateRange::endOfDayOn(2009, 3, 10));
    ASSERT_EQ(Export(true, account->transactionsInDateRange(range)), 0);
    EXPECT_EQ(model.folder.read("out"), "\"3/7/2009\",\"\",\"Shop\",\"Food\",\"\",\"\",\"\",\"-12.50\"\r");
    ASSERT_EQ(Export(false, {schedule}), 0);
    EXPECT_EQ(model.folder.read("out"), "");
}

TEST_F(FKExporterTest, AFailedWriteReportsTheSystemError) {
    Shop(7);
    path = model.folder.file("missing/out.qif");
    EXPECT_EQ(Export(false, ModelDocument::account("Checking")->transactions()), ENOENT);
}
} // namespace
