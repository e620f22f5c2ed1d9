/*
 * Plays whole online runs against a loopback bank and follows the sheets a user passes through:
 * password, progress, summary, review and match. The bank's statement is text built here, so the
 * test knows each count the summary must show. Work goes on while events are processed, so the
 * steps wait for a condition before they look at the next sheet. Download, review and match share
 * the same stored transactions, and a sheet that is finished hands over to the next or back to the
 * one before.
 */
#include "BankServers.h"
#include "DocumentSheets.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDownloadCancel.h"
#include "FKDownloadMatcher.h"
#include "FKGoOnlineController.h"
#include "FKGoOnlineSheet.h"
#include "FKMatchTransactionController.h"
#include "FKReviewTransactionsController.h"
#include "FKReviewTransactionsSheet.h"
#include "OfxDateTime.h"
#include "OnlineAccounts.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>

using namespace OfxFixtures;

namespace {
// Row i is posted on day i of March 2009 for i times ten: row 2 has the date 20090302, the amount
// -20.00 and the identifier R2. The day is a single digit appended to a fixed start, so at most 9
// rows give readable dates.
std::string statement(int rows) {
    std::string list;
    for (int i = 1; i <= rows; ++i)
        list += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2009030" + std::to_string(i) + "<TRNAMT>-" +
                std::to_string(i) + "0.00<FITID>R" + std::to_string(i) + "<NAME>Shop " + std::to_string(i) +
                "</STMTTRN>";
    return bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307" + list + "</BANKTRANLIST>");
}

// Runs the event loop until `done` holds, for at most twenty seconds; whether it held.
template <class Done> bool processUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The condition is asked once more, so one that came true in the last round before the limit
    // still counts.
    return done();
}

// A missing label gives a text that names it, so the comparison fails with a clear message instead
// of a crash on null.
QString text(QWidget* sheet, const char* name) {
    auto* label = sheet->findChild<QLabel*>(name);
    return label ? label->text() : QString("no label %1").arg(name);
}

class FKGoOnlineSheetsTest : public DocumentSheets {
protected:
    // The request to cancel is shared by the whole process; left set, it would stop the downloads
    // of the next test.
    ~FKGoOnlineSheetsTest() override { FKDownloadCancel::resetCancelDownload(); }

    // Checking and Savings online at the loopback bank.
    void openOnline() {
        open([] {
            OnlineAccounts::storeBankList();
            OnlineAccounts::makeOnline("Checking");
            OnlineAccounts::makeOnline("Savings");
        });
    }
    // Types the password into the window that asks for it.
    void givePassword() {
        auto* dialog = shown<FKAccountPasswordDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->passwordField()->setText("secret");
        press(dialog, QDialogButtonBox::Ok);
    }
    FKGoOnlineController& run() { return document->goOnlineSheet().controller(); }
};
} // namespace

TEST_F(FKGoOnlineSheetsTest, GoingOnlineForAllListsTheAccountsAndLeadsToTheirReview) {
    // Both accounts receive this same statement of two rows.
    BankServers servers({.statement = statement(2)});
    openOnline();
    document->goOnlineAll();
    FKGoOnlineSheet& sheet = document->goOnlineSheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowTitle(), "Going Online");
    EXPECT_TRUE(document->workInProgress() == nullptr || document->workInProgress()->busy());
    givePassword();
    // The run stays idle until the password is given; only then does the download of the first
    // account begin.
    EXPECT_TRUE(processUntil([&] { return run().working(); }));
    EXPECT_EQ(sheet.statusLine()->text(), "Downloading transactions from account Checking.");
    EXPECT_TRUE(sheet.progressBar()->isVisible());
    // The second account asks for a password of its own, after the first one's download.
    givePassword();
    // The end of the whole run is awaited here, not the pause between two accounts.
    ASSERT_TRUE(processUntil([&] { return !run().online(); }));
    EXPECT_FALSE(sheet.isVisible());
    FKOnlineSummarySheet& summary = sheet.multipleSummary();
    ASSERT_TRUE(summary.isVisible());
    QTableWidget* table = summary.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "Checking");
    EXPECT_EQ(table->item(1, 0)->text(), "Savings");
    EXPECT_EQ(table->item(1, 1)->text(), "2");
    EXPECT_EQ(table->item(1, 2)->text(), "2");
    EXPECT_EQ(table->item(1, 3)->text(), "0");
    summary.findChild<QPushButton*>("review")->click();
    FKReviewTransactionsSheet& review = document->reviewTransactionsSheet();
    ASSERT_TRUE(processUntil([&] { return review.isVisible(); }));
    EXPECT_FALSE(summary.isVisible());
    EXPECT_EQ(text(&review, "position"), "1 of 2");
    // Leaving the review without finishing leads back to the summary, from which another account
    // can be reviewed.
    review.reject();
    EXPECT_TRUE(processUntil([&] { return summary.isVisible(); }));
}

TEST_F(FKGoOnlineSheetsTest, CancelOnADelayedBankClosesTheSheetWithoutAnAlert) {
    BankServers servers({.statement = statement(1), .statementDelay = 20});
    openOnline();
    document->goOnlineAll();
    givePassword();
    // Waits until the bank has received the statement request, so that Cancel meets a download
    // that is truly under way and not one still to be sent.
    ASSERT_TRUE(processUntil([&] { return BankServers::count(servers.bank(), "<STMTRQ>") == 1; }));
    FKGoOnlineSheet& sheet = document->goOnlineSheet();
    QElapsedTimer timer;
    timer.start();
    press(&sheet, QDialogButtonBox::Cancel);
    ASSERT_TRUE(processUntil([&] { return !sheet.isVisible() && !run().working(); }));
    // Cancel must cut the wait for the bank short; a sheet that closed only once processUntil()
    // was near its limit of twenty seconds would fail here.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(run().online());
    // One more round of events lets a late alert appear before the search for visible ones.
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) && widget->isVisible());
    EXPECT_FALSE(shown<FKAccountPasswordDialog>() && shown<FKAccountPasswordDialog>()->isVisible());
    EXPECT_TRUE(FKDAccount::findFirstByName("Checking")->transactions().empty());
}

TEST_F(FKGoOnlineSheetsTest, TheReviewAndMatchSheetsShowThreeDownloads) {
    open([] {
        auto checking = FKDAccount::findFirstByName("Checking");
        // A nonzero second argument makes a bank line with status 1, zero a transaction entered by
        // hand with status 0. The last argument counts days from today.
        auto made = [&](double amount, int accepted, int day) {
            auto t = checking->createTransaction();
            t->setType(FKDTransactionType::withdrawal());
            t->setAmount(amount);
            t->setStatus(accepted ? 1 : 0);
            t->setAccepted(accepted);
            t->setPayeeName(std::string(accepted ? "Bank line" : "By hand"));
            t->setDate(Date::now().addingSeconds(day * 86400.0));
            t->save();
            return t;
        };
        // Two entries by hand, 10 and 99, meet one bank line of 10. The matcher pairs the equal
        // amounts and leaves 99 free for the match sheet.
        made(10.0, 0, 0);
        made(99.0, 0, 0);
        auto first = made(10.0, 1, 0);
        FKDownloadMatcher::matchTransaction(*checking, first);
        // The pairing is set on the object by the matcher and has to be saved for the review to
        // find it.
        first->save();
        // Nothing entered by hand equals 20 or 30, so these two stay unpaired and bring the
        // downloads to three.
        made(20.0, 1, 1), made(30.0, 1, 2);
    });
    document->content()->show();
    FKReviewTransactionsSheet& review = document->reviewTransactionsSheet();
    review.controller().reviewAccount(FKDAccount::findFirstByName("Checking"));
    ASSERT_TRUE(review.isVisible());
    EXPECT_EQ(review.windowTitle(), "Review Downloaded Transactions");
    EXPECT_EQ(text(&review, "position"), "1 of 3");
    EXPECT_TRUE(text(&review, "bankText").contains("Bank line"));
    EXPECT_TRUE(text(&review, "matchText").contains("By hand"));
    EXPECT_EQ(review.findChild<QPushButton*>("accept")->text(), "Accept Match");
    // The first of the three is shown, so there is nothing to go back to.
    EXPECT_FALSE(review.findChild<QPushButton*>("previous")->isEnabled());
    review.findChild<QPushButton*>("changeMatch")->click();
    FKMatchTransactionSheet& match = review.matchSheet();
    ASSERT_TRUE(processUntil([&] { return match.isVisible(); }));
    EXPECT_EQ(match.windowTitle(), "Match Transaction");
    EXPECT_TRUE(text(&match, "target").contains("Bank line"));
    // The one hand-entered transaction not paired yet.
    ASSERT_EQ(match.table()->model()->rowCount(), 1);
    EXPECT_EQ(match.table()->model()->index(0, 2).data().toString(), "By hand");
    // Without a selected row there is nothing to match with, so the button waits for one.
    EXPECT_FALSE(match.matchButton()->isEnabled());
    match.table()->selectRow(0);
    EXPECT_TRUE(match.matchButton()->isEnabled());
    match.matchButton()->click();
    ASSERT_TRUE(processUntil([&] { return review.isVisible(); }));
    // The bank line of 10 is now paired with the entry of 99: a match chosen by hand does not need
    // equal amounts.
    EXPECT_TRUE(text(&review, "matchText").contains("99")) << text(&review, "matchText").toStdString();
    review.findChild<QPushButton*>("accept")->click();
    // The accepted download leaves the list, so the next one becomes the first of the two that
    // remain.
    EXPECT_EQ(text(&review, "position"), "1 of 2");
    review.findChild<QPushButton*>("acceptAll")->click();
    EXPECT_FALSE(review.isVisible());
    EXPECT_TRUE(FKDownloadMatcher::downloadedTransactions(*FKDAccount::findFirstByName("Checking")).empty());
}

TEST_F(FKGoOnlineSheetsTest, TheSingleSummaryCountsTheRunAndItsOkMergesThePairedDownload) {
    // Of the three downloads P1 and P2 can be read; the date of P3 is only a year, so it is left
    // out and counted apart.
    BankServers servers({.statement = bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307"
                                                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090302<TRNAMT>-10.00"
                                                    "<FITID>P1<NAME>Shop</STMTTRN>"
                                                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090303<TRNAMT>-20.00"
                                                    "<FITID>P2<NAME>Shop</STMTTRN>"
                                                    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2009<TRNAMT>-30.00"
                                                    "<FITID>P3<NAME>Shop</STMTTRN></BANKTRANLIST>")});
    open([] {
        OnlineAccounts::storeBankList();
        auto checking = OnlineAccounts::makeOnline("Checking");
        auto twin =
            checking->createTransaction({{"amount", 10.0}, {"baseAmount", 10.0}, {"date", Date::now()}});
        twin->setType(FKDTransactionType::withdrawal());
        // Dated a day before P1 and equal in amount, so P1 must find it in spite of the different
        // dates.
        twin->setDate(*ConvertOfxDate("20090301"));
        twin->save();
    });
    auto checking = FKDAccount::findFirstByName("Checking");
    run().goOnlineFor(checking);
    givePassword();
    ASSERT_TRUE(processUntil([&] { return !run().online(); }));
    FKOnlineSummarySheet& summary = document->goOnlineSheet().singleSummary();
    ASSERT_TRUE(summary.isVisible());
    // Two readable downloads, P1 matched to the twin and P2 new; the third appears only in the
    // note about those left out.
    EXPECT_EQ(text(&summary, "downloaded"), "2");
    EXPECT_EQ(text(&summary, "new"), "1");
    EXPECT_EQ(text(&summary, "matched"), "1");
    EXPECT_EQ(text(&summary, "skippedNote"),
              "1 downloaded transactions had an amount or a date that cannot be read and were left out.");
    press(&summary, QDialogButtonBox::Ok);
    EXPECT_FALSE(summary.isVisible());
    EXPECT_TRUE(FKDownloadMatcher::downloadedTransactions(*checking).empty());
    // P1 is merged into its twin and P2 is added, which makes 2; without the merge there would be
    // 3.
    EXPECT_EQ(checking->transactions().size(), 2u);
}
