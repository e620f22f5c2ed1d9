/*
 * Drives the review of downloaded transactions through fake sheets, with real accounts and
 * transactions behind them. The review controller walks through one account's downloads that await
 * review; it hands over to the match controller or an editor and takes control back when they
 * close, and the two summary controllers lead into it. Results are read from what the sheets
 * recorded and from each transaction's accepted value, where hand-entered ones start at 0,
 * downloads at 1, and 2 means accepted.
 */
#include "FKReviewTransactionsController.h"
#include "FKMatchTransactionController.h"
#include "FKMultipleAccountOnlineSummary.h"
#include "FKSingleAccountOnlineSummary.h"
#include "FKTransactionEditorOpener.h"
#include "FakeSheet.h"
#include "LocalCalendar.h"
#include "RegisterFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Keeps only the latest controls, so a test reads the sheet as it stands after the last call.
class FakeReviewSheet : public FKReviewTransactionsView, public FakeSheet {
public:
    PVPanelView& panelView() override { return *this; }
    void showControls(const Controls& shown) override { controls = shown; }
    Controls controls;
};

class FakeMatchSheet : public FKMatchTransactionView, public FakeSheet {
public:
    PVPanelView& panelView() override { return *this; }
    void showTarget(const std::string& text) override { target = text; }
    void showCandidates(const FKDownloadMatcher::TransactionList& shown) override {
        candidates = shown;
        // New candidates drop the selection, so a test has to choose a row again before it can
        // match.
        row = -1;
    }
    int selectedRow() const override { return row; }
    void setMatchEnabled(bool enabled) override { matchEnabled = enabled; }

    std::string target;
    FKDownloadMatcher::TransactionList candidates;
    int row = -1;
    // Starts as true, so that finding it false shows the controller has switched it off.
    bool matchEnabled = true;
};

class FakeSummarySheet : public FKOnlineSummaryView, public FakeSheet {
public:
    PVPanelView& panelView() override { return *this; }
    void showRows(const std::vector<Row>& shown) override { rows = shown; }
    void showSkippedNote(const std::string& shown) override { note = shown; }
    int selectedRow() const override { return row; }

    std::vector<Row> rows;
    std::string note;
    int row = 0;
};

// The editor deletes what it is given, as its Delete button would.
class DeletingEditor : public FKTransactionEditorOpener, public FakeSheet {
public:
    void editTransaction(const std::shared_ptr<FKDAccount>&, const std::shared_ptr<FKDTransaction>&,
                         bool) override {}
    void editTransactionFrom(PVPanelController& previous, const std::shared_ptr<FKDAccount>&,
                             const std::shared_ptr<FKDTransaction>& transaction) override {
        // The deletion comes before the panels change over, so the review is already short of a
        // transaction when it returns. switchFrom then puts the editor in the review's place, and
        // closePanel brings the review back.
        transaction->deleteWithTransfer();
        editor.setPanel(this);
        controller = &editor;
        editor.switchFrom(previous);
        editor.closePanel();
    }
    PVPanelController editor;
};

Date march(int day) {
    return LocalCalendar::date({.year = 2009, .month = 3, .day = day, .hour = 12});
}

class FKReviewTransactionsControllerTest : public RegisterFixture {
protected:
    // Each sheet gets its controller here, and the review gets the match controller it switches to
    // in changeMatch.
    FKReviewTransactionsControllerTest() {
        reviewSheet.controller = &review;
        matchSheet.controller = &match;
        review.setMatchController(&match);
    }

    // A download awaiting review, a withdrawal of `amount` on day `day` of March 2009.
    static FKDTransaction::Pointer download(const FKDAccount::Pointer& in, double amount, int day = 2) {
        auto t = make(in, amount, 1, march(day));
        t->setAccepted(FKDownloadMatcher::kAwaitingReview);
        // The bank's id comes from the amount: 10.0 gives F10.000000. Two downloads of the same
        // amount would share an id, so the tests give the downloads of one account different
        // amounts.
        t->setFitId("F" + std::to_string(amount));
        t->save();
        return t;
    }
    static FKDTransaction::Pointer handEntered(const FKDAccount::Pointer& in, double amount, int status = 0) {
        return make(in, amount, status, march(1));
    }
    // Sorted, so that a comparison does not depend on the order of the account's transactions. A
    // download merged into its twin is no longer in the list, which makes the length matter as
    // well.
    std::vector<int> accepted(const FKDAccount::Pointer& in) {
        std::vector<int> values;
        for (const auto& t : in->transactions())
            values.push_back(static_cast<int>(t->accepted()));
        std::sort(values.begin(), values.end());
        return values;
    }

    FakeReviewSheet reviewSheet;
    FakeMatchSheet matchSheet;
    FKReviewTransactionsController review{reviewSheet};
    FKMatchTransactionController match{matchSheet};
};
} // namespace

TEST_F(FKReviewTransactionsControllerTest, TheCursorMovesAndAcceptsWithinTheList) {
    // Three downloads of 10, 20 and 30 stand in date order. Accepting the first lets 20 move up to
    // place 1; accepting the last steps back to 20 at place 2; accepting the middle one lets 30
    // slide into place 2.
    const struct {
        int moves;         // next() calls before the accept
        std::string after; // the position after accepting
        double shown;      // the amount then shown, 0 for none
    } cases[] = {{0, "1 of 2", 20.0}, {2, "2 of 2", 20.0}, {1, "2 of 2", 30.0}};
    int index = 0;
    for (const auto& c : cases) {
        // A fresh account for each case, because accepted downloads stay in the old one.
        auto in = FKDAccount::createAccountNamed("Account " + std::to_string(++index));
        download(in, 10.0, 2), download(in, 20.0, 3), download(in, 30.0, 4);
        review.reviewAccount(in);
        EXPECT_EQ(reviewSheet.controls.position, "1 of 3");
        EXPECT_TRUE(reviewSheet.visible);
        for (int i = 0; i < c.moves; ++i)
            review.next();
        review.acceptCurrent();
        EXPECT_EQ(reviewSheet.controls.position, c.after) << c.moves;
        EXPECT_EQ(review.selectedTransaction()->amount(), c.shown) << c.moves;
        EXPECT_THAT(accepted(in), ElementsAre(1, 1, 2));
    }
}

TEST_F(FKReviewTransactionsControllerTest, TheButtonsFollowThePosition) {
    download(checking, 10.0, 2), download(checking, 20.0, 3);
    review.reviewAccount(checking);
    // A reference, so the checks below see each later showControls without fetching it again.
    auto& c = reviewSheet.controls;
    EXPECT_FALSE(c.previous);
    EXPECT_TRUE(c.next && c.accept && c.acceptAll && c.changeMatch && c.edit);
    EXPECT_EQ(c.matchText, "(no match)");
    EXPECT_EQ(c.question, "Do you want to accept the new transaction?");
    EXPECT_EQ(c.acceptTitle, "Accept New");
    review.next();
    // A second step has nowhere to go and stays on the last one.
    review.next();
    EXPECT_EQ(c.position, "2 of 2");
    EXPECT_TRUE(c.previous);
    EXPECT_FALSE(c.next);
    review.acceptCurrent();
    review.acceptCurrent();
    EXPECT_EQ(c.position, "None");
    EXPECT_EQ(c.bankText, "(no unaccepted downloaded transactions)");
    EXPECT_EQ(c.question, "");
    EXPECT_FALSE(c.previous || c.next || c.accept || c.acceptAll || c.changeMatch || c.edit);
}

TEST_F(FKReviewTransactionsControllerTest, AMatchedDownloadIsAcceptedIntoItsTwin) {
    auto hand = handEntered(checking, 10.0);
    auto d = download(checking, 10.0);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d));
    d->save();
    review.reviewAccount(checking);
    EXPECT_EQ(reviewSheet.controls.acceptTitle, "Accept Match");
    EXPECT_EQ(reviewSheet.controls.question, "Do you want to accept the matched transaction?");
    EXPECT_NE(reviewSheet.controls.matchText, "(no match)");
    review.acceptCurrent();
    // One transaction is left, not two: the download has gone into the hand-entered one, which
    // took over its bank id.
    EXPECT_THAT(accepted(checking), ElementsAre(2));
    EXPECT_EQ(hand->fitId(), d->fitId());
}

TEST_F(FKReviewTransactionsControllerTest, AMatchWhosePartnerIsGoneIsAcceptedAsNew) {
    auto hand = handEntered(checking, 10.0);
    auto d = download(checking, 10.0);
    FKDownloadMatcher::setMatch(d, hand);
    // The pair is made first and its partner then deleted, so the review must show the download as
    // new although it was once matched.
    hand->deleteWithTransfer();
    review.reviewAccount(checking);
    EXPECT_EQ(reviewSheet.controls.matchText, "(no match)");
    EXPECT_EQ(reviewSheet.controls.acceptTitle, "Accept New");
    review.acceptCurrent();
    EXPECT_THAT(accepted(checking), ElementsAre(2));
}

TEST_F(FKReviewTransactionsControllerTest, AcceptAllClosesAndLeavesNothingAwaitingReview) {
    // One paired and one unpaired download: the pair of 10 merges into a single transaction and
    // the 20 is accepted as new, so three records end as two.
    handEntered(checking, 10.0);
    auto d = download(checking, 10.0);
    FKDownloadMatcher::matchTransaction(*checking, d);
    d->save();
    download(checking, 20.0);
    review.reviewAccount(checking);
    review.acceptAll();
    EXPECT_FALSE(reviewSheet.visible);
    EXPECT_EQ(reviewSheet.endCode, PVPanelController::kOK);
    EXPECT_THAT(accepted(checking), ElementsAre(2, 2));
}

TEST_F(FKReviewTransactionsControllerTest, AReviewOfAnotherAccountStartsAtItsFirst) {
    download(checking, 10.0, 2), download(checking, 20.0, 3), download(checking, 30.0, 4);
    download(savings, 5.0);
    review.reviewAccount(checking);
    review.next();
    review.next();
    EXPECT_EQ(reviewSheet.controls.position, "3 of 3");
    // Leaves the cursor at the third place, which the savings account with its single download
    // does not have.
    review.cancelPanel();
    review.reviewAccount(savings);
    EXPECT_EQ(reviewSheet.controls.position, "1 of 1");
}

TEST_F(FKReviewTransactionsControllerTest, TheEditorDeletingTheDownloadLeavesTheRestShown) {
    DeletingEditor editor;
    review.setTransactionEditorOpener(&editor);
    download(checking, 10.0, 2), download(checking, 20.0, 3);
    review.reviewAccount(checking);
    review.edit();
    EXPECT_TRUE(reviewSheet.visible);
    EXPECT_EQ(reviewSheet.controls.position, "1 of 1");
    EXPECT_EQ(review.selectedTransaction()->amount(), 20.0);
}

TEST_F(FKReviewTransactionsControllerTest, AMatchByHandPairsBothSidesAndFreesTheOldTwin) {
    auto h1 = handEntered(checking, 10.0);
    auto h2 = handEntered(checking, 10.0);
    handEntered(checking, 10.0, FKDTransaction::kStatusReconciled);
    auto d = download(checking, 10.0);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d));
    d->save();
    // The first of the two equal hand-entered ones is taken, which leaves h2 as the one to choose
    // by hand.
    ASSERT_EQ(d->matchUid(), h1->uid());
    review.reviewAccount(checking);
    review.changeMatch();
    EXPECT_TRUE(matchSheet.visible);
    EXPECT_FALSE(reviewSheet.visible);
    // Only the unpaired, unreconciled hand-entered one is offered; Match needs a selection.
    EXPECT_THAT(match.potentialMatches(), ElementsAre(h2));
    EXPECT_FALSE(matchSheet.matchEnabled);
    // Without a selected row nothing happens and the sheet stays open.
    match.match();
    EXPECT_TRUE(matchSheet.visible);
    matchSheet.row = 0;
    // The fake only stores its row, so the change has to be reported.
    match.selectionChanged();
    EXPECT_TRUE(matchSheet.matchEnabled);
    match.match();
    EXPECT_TRUE(reviewSheet.visible);
    EXPECT_EQ(d->matchUid(), h2->uid());
    EXPECT_EQ(h2->matchUid(), d->uid());
    // The old twin must be released too, or it would stay paired with a download that now belongs
    // to h2.
    EXPECT_TRUE(h1->matchUid().empty());
    EXPECT_EQ(reviewSheet.controls.acceptTitle, "Accept Match");
    review.acceptCurrent();
    // Accepting merges the download into h2 and deletes it; h1 stays as it was entered.
    EXPECT_TRUE(d->deleted());
    EXPECT_EQ(h2->accepted(), 2);
    EXPECT_EQ(h1->accepted(), 0);
    EXPECT_EQ(h1->amount(), 10.0);
}

TEST_F(FKReviewTransactionsControllerTest, NoMatchLeavesTheDownloadUnpaired) {
    auto hand = handEntered(checking, 10.0);
    auto d = download(checking, 10.0);
    FKDownloadMatcher::matchTransaction(*checking, d);
    d->save();
    review.reviewAccount(checking);
    review.changeMatch();
    match.noMatch();
    EXPECT_TRUE(d->matchUid().empty());
    EXPECT_TRUE(hand->matchUid().empty());
    EXPECT_EQ(reviewSheet.controls.matchText, "(no match)");
    EXPECT_EQ(reviewSheet.controls.acceptTitle, "Accept New");
}

TEST_F(FKReviewTransactionsControllerTest, TheSingleSummaryOkMergesAPairedDownload) {
    FakeSummarySheet sheet;
    FKSingleAccountOnlineSummary summary(sheet, review);
    sheet.controller = &summary;
    auto hand = handEntered(checking, 10.0);
    auto d = download(checking, 10.0);
    FKDownloadResults results(checking);
    results.addTransaction(d, FKDownloadMatcher::matchTransaction(*checking, d));
    d->save();
    // Skipped and repeated downloads show only in the note; the row counts the one paired
    // download.
    results.addSkipped();
    results.addDuplicate();
    results.addDuplicate();
    summary.setResults(results);
    EXPECT_THAT(sheet.rows, ElementsAre(FKOnlineSummaryView::Row{"Checking", 1, 0, 1}));
    EXPECT_EQ(sheet.note,
              "1 downloaded transactions had an amount or a date that cannot be read and were left "
              "out. 2 downloaded transactions repeated the bank's id of an earlier one in the "
              "statement and were dropped.");
    summary.showPanel();
    // Closing with OK accepts what was downloaded, here by merging it into its twin.
    summary.closePanel();
    EXPECT_THAT(accepted(checking), ElementsAre(2));
    EXPECT_EQ(hand->fitId(), d->fitId());
}

TEST_F(FKReviewTransactionsControllerTest, TheSummariesLeadToTheReview) {
    FakeSummarySheet single, multiple;
    FKSingleAccountOnlineSummary one(single, review);
    FKMultipleAccountOnlineSummary all(multiple, review);
    single.controller = &one;
    multiple.controller = &all;
    FKDownloadResults forChecking(checking), forSavings(savings);
    for (double amount : {1.0, 2.0})
        forChecking.addTransaction(download(checking, amount), false);
    forSavings.addTransaction(download(savings, 3.0), false);
    one.setResults(forChecking);
    one.showPanel();
    // Going to the review ends the summary with kCancel, so nothing is accepted on the way: both
    // downloads still hold 1 after the review is cancelled.
    one.review();
    EXPECT_EQ(single.endCode, PVPanelController::kCancel);
    EXPECT_EQ(reviewSheet.controls.position, "1 of 2");
    review.cancelPanel();
    EXPECT_THAT(accepted(checking), ElementsAre(1, 1));

    all.setDownloadResults({forChecking, forSavings});
    EXPECT_EQ(multiple.note, "");
    all.showPanel();
    multiple.row = 1;
    all.review();
    EXPECT_EQ(review.account(), savings);
    EXPECT_EQ(reviewSheet.controls.position, "1 of 1");
    review.cancelPanel();
    EXPECT_TRUE(multiple.visible);
    // Cancelling the review has brought this summary back, and closing it accepts the downloads of
    // both accounts.
    all.closePanel();
    EXPECT_THAT(accepted(checking), ElementsAre(2, 2));
    EXPECT_THAT(accepted(savings), ElementsAre(2));
}
