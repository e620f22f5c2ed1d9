/*
 * Runs exports from the file question to the finished file, with a fake sheet in place of the save
 * dialog and the option panel. An export call asks the sheet for a path and, if there is one,
 * opens the panel; closing the panel writes the file and cancelling it writes none. The fixture
 * holds a real database in a scratch folder, so the tests add transactions and then search the
 * written text for their payees.
 */
#include "FKExportController.h"

#include "Clock.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FakePanel.h"
#include "LocalCalendar.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
class FakeExportSheet : public FKExportView, public FakePanel {
public:
    FakeExportSheet() : FakePanel("export") {}
    PVPanelView& panelView() override { return *this; }
    void chooseFileToSave(FKFileType type, FileChosen chosen) override {
        types.push_back(type);
        // Answers at once, inside the export call, so the panel is already open when that call
        // returns. An empty path stands for a cancelled save dialog.
        chosen(path);
    }
    int option() const override { return row; }
    DateComponents fromDay() const override { return from; }
    DateComponents toDay() const override { return to; }
    // Both the controller, when it presents its default range, and the tests, when they play the
    // user, write the days here; the last writer wins.
    void setDays(const DateComponents& first, const DateComponents& last) override {
        from = first;
        to = last;
    }
    std::shared_ptr<FKDAccount> selectedAccount() const override { return account; }
    std::vector<std::shared_ptr<FKDTransaction>> selectedTransactions() const override { return selection; }
    void alert(const std::string& message) override { alerts.push_back(message); }

    std::optional<std::string> path;
    std::vector<FKFileType> types;
    int row = 0;
    DateComponents from, to;
    std::shared_ptr<FKDAccount> account;
    std::vector<std::shared_ptr<FKDTransaction>> selection;
    std::vector<std::string> alerts;
};

Date at(int year, int month, int day, int hour, int minute) {
    return LocalCalendar::date({year, month, day, hour, minute, 0});
}

class FKExportControllerTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the controller's address may be taken and the
    // database is open for the lookup, although both are declared further down.
    FKExportControllerTest() {
        sheet.controller = &controller;
        sheet.account = FKDAccount::findFirstByName("Checking");
    }
    FKDTransaction::Pointer add(Date date, const std::string& payee) {
        // Every transaction goes into the sheet's account, so the payee name and the date are what
        // set them apart in the output.
        auto transaction = sheet.account->createTransaction();
        transaction->setDate(date);
        transaction->setType(FKDTransactionType::withdrawal());
        transaction->setAmount(1);
        transaction->setPayeeName(payee);
        transaction->save();
        return transaction;
    }
    // Exports with the option row (and the range the user picks) into `name` in the folder.
    std::string exportCsv(int row, std::optional<std::pair<DateComponents, DateComponents>> range = {},
                          const std::string& name = "out.csv") {
        sheet.path = folder.file(name);
        // Opening the panel sets the days to the current month, so the row and the range must be
        // set after this call; a range set earlier would be overwritten.
        controller.exportCsv();
        sheet.row = row;
        if (range) sheet.setDays(range->first, range->second);
        // Closing is what writes the file, so it can be read on the next line.
        controller.closePanel();
        return folder.read(name);
    }

    // The folder comes first because the database and the defaults put their files in it, and it
    // is therefore destroyed after them.
    ScratchFolder folder;
    FKDocumentDatabase database{folder.file("user.fkdatabase")};
    UserDefaults defaults{folder.file("defaults.plist")};
    FakeExportSheet sheet;
    FKExportController controller{sheet, defaults};
};

TEST_F(FKExportControllerTest, TheRangeRunsToTheEndOfItsLastDay) {
    add(at(2009, 2, 28, 23, 59), "February");
    add(at(2009, 3, 31, 18, 0), "March");
    add(at(2009, 4, 1, 0, 0), "April");
    // The dates sit at the edges of March: 28 February 23:59 and 1 April 0:00 must stay out, while
    // 31 March 18:00 must be in. A range ending at the start of its last day would lose that one.
    std::string written = exportCsv(FKExportController::kDateRange, {{{2009, 3, 1}, {2009, 3, 31}}});
    EXPECT_NE(written.find("March"), std::string::npos) << written;
    EXPECT_EQ(written.find("February"), std::string::npos) << written;
    EXPECT_EQ(written.find("April"), std::string::npos) << written;
    EXPECT_TRUE(sheet.alerts.empty());
}

TEST_F(FKExportControllerTest, TheRowsChooseAllOrTheRegistersSelection) {
    add(at(2009, 3, 1, 12, 0), "First");
    sheet.selection = {add(at(2009, 3, 2, 12, 0), "Second")};
    std::string all = exportCsv(FKExportController::kAllTransactions);
    EXPECT_NE(all.find("First"), std::string::npos);
    EXPECT_NE(all.find("Second"), std::string::npos);
    // Writes to the same "out.csv" as the export before, so the missing "First" also shows that
    // the old content was replaced.
    std::string selected = exportCsv(FKExportController::kSelectedTransactions);
    EXPECT_EQ(selected.find("First"), std::string::npos);
    EXPECT_NE(selected.find("Second"), std::string::npos);
    EXPECT_EQ(sheet.types, (std::vector<FKFileType>{FKFileType::Csv, FKFileType::Csv}));
}

TEST_F(FKExportControllerTest, AFailedWriteIsAlertedWithTheSystemsTextAndLeavesNoFile) {
    add(at(2009, 3, 1, 12, 0), "First");
    // The folder "missing" is never created, so opening the file fails with ENOENT, whose system
    // text the alert has to carry.
    sheet.path = folder.file("missing/out.qif");
    controller.exportQif();
    controller.closePanel();
    ASSERT_EQ(sheet.alerts.size(), 1u);
    EXPECT_EQ(sheet.alerts[0], std::string("The file could not be written: ") + std::strerror(ENOENT) + ".");
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
    // The format follows the export that was called last, here QIF.
    EXPECT_FALSE(controller.writesCsv());
}

TEST_F(FKExportControllerTest, ThePanelShowsTheMonthToTodayAndCancelWritesNothing) {
    // Pins today to 10 February 2024, so the default range is known: from the 1st to the 10th, not
    // to the end of the month.
    FixedClock clock(at(2024, 2, 10, 9, 30));
    sheet.path = folder.file("out.qif");
    controller.exportQif();
    EXPECT_TRUE(sheet.visible);
    EXPECT_EQ((std::vector<int>{sheet.from.year, sheet.from.month, sheet.from.day}),
              (std::vector<int>{2024, 2, 1}));
    EXPECT_EQ((std::vector<int>{sheet.to.year, sheet.to.month, sheet.to.day}),
              (std::vector<int>{2024, 2, 10}))
        << "the current month runs to today";
    controller.cancelPanel();
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.qif")));

    sheet.path = std::nullopt;
    controller.exportQif();
    EXPECT_FALSE(sheet.visible) << "a cancelled save dialog shows no panel";
}
} // namespace
