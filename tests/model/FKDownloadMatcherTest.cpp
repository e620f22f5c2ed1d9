/*
 * Checks how a downloaded bank transaction is paired with a hand-entered one in the same account,
 * and what accepting, undoing or filling in from a memorised payee then does to them. A pair is
 * held by uid, each side naming the other in its matchUid. The usual path is to make an unsaved
 * download, let matchTransaction pick a candidate, save the download, and then accept or undo the
 * match. Accepting a pair carries the download's values over to the hand-entered transaction and
 * deletes the download.
 */
#include "FKDownloadMatcher.h"
#include "MoneyModelTest.h"

#include "FKDPayee.h"
#include "FKMoneyFormatter.h"
#include "TimeZoneScope.h"

#include <algorithm>
#include <functional>

namespace {
// Dates are given in seconds, so a day is 24 * 60 * 60 = 86400.
constexpr double kDay = 86400.0;

class FKDownloadMatcherTest : public MoneyModelTest {
protected:
    // A transaction as the download makes it: in the account, awaiting review, not yet saved.
    static FKDTransaction::Pointer download(const FKDAccount::Pointer& account,
                                            const FKDTransactionType::Pointer& type, double amount,
                                            double date, int checkNumber = 0) {
        // The FIT id is built from the date in whole seconds, so two downloads with the same date
        // share one. A check number of 0 means none and is left unset. Tests that need the record
        // in the database have to save it themselves.
        auto t = account->createTransaction();
        t->setType(type);
        t->setAmount(amount);
        t->setDate(Date(date));
        t->setAccepted(FKDownloadMatcher::kAwaitingReview);
        t->setFitId("FIT-" + std::to_string(static_cast<long long>(date)));
        if (checkNumber) t->setCheckNumber(checkNumber);
        return t;
    }

    // Saves at once and returns the same transaction, so it can wrap the call that creates one.
    static FKDTransaction::Pointer numbered(FKDTransaction::Pointer t, int checkNumber) {
        t->setCheckNumber(checkNumber);
        t->save();
        return t;
    }

    // Empties the registries of loaded objects so that later lookups read the database again.
    // Pointers taken earlier still refer to the old objects, so a test has to note the identifiers
    // and uids it needs first.
    static void forgetLoadedRecords() {
        FKDAccount::existingObjects().clear();
        FKDTransaction::existingObjects().clear();
    }
};
} // namespace

TEST_F(FKDownloadMatcherTest, ADownloadMatchesItsHandEnteredTwinInTheWindow) {
    struct Case {
        const char* what;
        FKDTransactionType::Pointer handType;
        int handNumber;
        FKDTransactionType::Pointer downloadType;
        int downloadNumber;
        double offset;
        bool matches;
    };
    // The window includes its edges: 7 days is 604800 seconds and still matches in either
    // direction, while 604801 does not. Checks must also agree in number, and the type must fit
    // even when date and amount are equal.
    const std::vector<Case> cases = {
        {"a check of the same number and day", check(), 1001, check(), 1001, 0.0, true},
        {"a check 7 days later", check(), 1001, check(), 1001, 7 * kDay, true},
        {"a check 7 days earlier", check(), 1001, check(), 1001, -7 * kDay, true},
        {"a check 7 days and one second later", check(), 1001, check(), 1001, 7 * kDay + 1.0, false},
        {"a check of another number", check(), 1002, check(), 1001, 0.0, false},
        {"a withdrawal against a check", withdrawal(), 0, check(), 1001, 0.0, false},
        {"a deposit against a deposit", deposit(), 0, deposit(), 0, 0.0, true},
        {"a withdrawal against a deposit", withdrawal(), 0, deposit(), 0, 0.0, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A new account for each case keeps the hand-entered transactions of earlier cases out of
        // the candidates.
        auto account = this->account("Account " + std::to_string(++index));
        auto hand = transaction(account, c.handType, 50.0);
        if (c.handNumber) numbered(hand, c.handNumber);
        auto d = download(account, c.downloadType, 50.0, kNow + c.offset, c.downloadNumber);
        EXPECT_EQ(FKDownloadMatcher::matchTransaction(*account, d), c.matches) << c.what;
        // A failed match must leave matchUid empty, not just return false.
        EXPECT_EQ(d->matchUid(), c.matches ? hand->uid() : Value::Data{}) << c.what;
    }
}

TEST_F(FKDownloadMatcherTest, OnlyUnpairedHandEnteredRegisterTransactionsAreCandidates) {
    auto checking = account("Checking");
    auto reconciled = transaction(checking, withdrawal(), 50.0);
    reconciled->setStatus(FKDTransaction::kStatusReconciled);
    reconciled->save();
    auto model = checking->createScheduledTransaction();
    model->setType(withdrawal());
    model->setAmount(50.0);
    model->setDate(Date(kNow));
    model->save();
    auto hand = transaction(checking, withdrawal(), 50.0, kNow + kDay);
    auto second = transaction(checking, withdrawal(), 50.0, kNow + 2 * kDay);

    // The reconciled transaction and the scheduled model have the same type and amount as the two
    // candidates, so it is their status and kind that keep them out.
    EXPECT_EQ(FKDownloadMatcher::potentialMatchTransactions(*checking),
              (FKDAccount::TransactionList{hand, second}));
    auto first = download(checking, withdrawal(), 50.0, kNow);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, first));
    EXPECT_EQ(first->matchUid(), hand->uid()) << "the earlier of two equal candidates in the list";
    first->save();

    // Read back, both sides carry the pair, and the paired one is no candidate for the next download.
    Value::Data handUid = hand->uid(), firstUid = first->uid();
    // Taken before the registries are emptied, as the account is looked up again by this
    // identifier.
    int64_t checkingId = checking->identifier();
    forgetLoadedRecords();
    auto reread = FKDAccount::find(checkingId);
    EXPECT_EQ(FKDTransaction::transactionWithUid(handUid)->matchUid(), firstUid);
    // Same type, amount and date as the first download, yet it gets the second candidate because
    // the first is already taken.
    auto next = download(reread, withdrawal(), 50.0, kNow);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*reread, next));
    EXPECT_EQ(next->matchUid(), second->uid());
    next->save();
    EXPECT_TRUE(FKDownloadMatcher::potentialMatchTransactions(*reread).empty());
    // Two pairs involve four transactions, but the list holds one entry for each pair.
    EXPECT_EQ(FKDownloadMatcher::matchedTransactions(*reread).size(), 2u);
}

TEST_F(FKDownloadMatcherTest, AcceptingAPairedDownloadKeepsTheTransferPartnerInStep) {
    auto checking = account("Checking");
    auto savings = account("Savings");
    auto hand = checking->transferTo(savings, Date(kNow), 50.0, "Savings plan", 0);
    // Dated a day after the hand-entered transfer, so that the date check below can tell whether
    // the download's date was carried over.
    auto d = download(checking, withdrawal(), 50.0, kNow + kDay);
    d->setMemo("bank memo");
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d));
    // The user corrects the download in the review before accepting it.
    d->setAmount(55.0);
    d->setType(deposit());
    d->setStatus(FKDTransaction::kStatusCleared);
    d->save();

    FKDownloadMatcher::acceptAll(*checking);
    EXPECT_TRUE(d->deleted());
    EXPECT_EQ(hand->accepted(), FKDownloadMatcher::kAccepted);
    EXPECT_EQ(hand->amount(), 55.0);
    EXPECT_EQ(hand->type(), deposit());
    EXPECT_EQ(hand->status(), FKDTransaction::kStatusCleared);
    EXPECT_EQ(hand->date(), Date(kNow + kDay));
    EXPECT_EQ(hand->fitId(), d->fitId());
    EXPECT_EQ(hand->memo(), "bank memo");
    // The download was given no payee, so the name entered by hand has to survive.
    EXPECT_EQ(hand->payeeName(), "Savings plan");
    EXPECT_FALSE(hand->hasUnsavedChanges());
    // The partner mirrors the transfer: once this side turns from a withdrawal of 50 into a
    // deposit of 55, the other must be a withdrawal of 55, already saved.
    auto partner = hand->transferTransaction();
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->amount(), 55.0);
    EXPECT_EQ(partner->type(), withdrawal());
    EXPECT_FALSE(partner->hasUnsavedChanges());
}

TEST_F(FKDownloadMatcherTest, FinishingChangesNothingWithoutADownloadOrItsPartner) {
    auto checking = account("Checking");
    auto hand = transaction(checking, withdrawal(), 50.0);
    // A hand-entered transaction without a download has nothing to accept and keeps its state.
    FKDownloadMatcher::finishAccept(hand);
    EXPECT_EQ(hand->accepted(), FKDownloadMatcher::kHandEntered);

    auto d = download(checking, withdrawal(), 50.0, kNow);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d));
    d->save();
    // The download was saved as part of a pair whose other side is now gone. Accepting it must
    // neither delete it, which would lose the bank's record, nor mark it accepted as happens to
    // the unpaired one below.
    hand->deleteTransaction();
    FKDownloadMatcher::finishAccept(d);
    EXPECT_EQ(d->accepted(), FKDownloadMatcher::kAwaitingReview);
    EXPECT_FALSE(d->deleted());

    // Never saved by the test, so newRecord() turning false shows that finishAccept saves an
    // unpaired download itself.
    auto unpaired = download(checking, deposit(), 9.0, kNow);
    FKDownloadMatcher::finishAccept(unpaired);
    EXPECT_EQ(unpaired->accepted(), FKDownloadMatcher::kAccepted);
    EXPECT_FALSE(unpaired->newRecord());
}

// A hand-entered transaction whose download goes, or is matched with another, is a candidate again.
TEST_F(FKDownloadMatcherTest, AMatchIsUndoneWhenItsDownloadGoesOrMatchesElsewhere) {
    // The undo step gets the download and a second candidate; otherMatched tells whether that
    // candidate should hold the pair afterwards.
    struct Case {
        const char* what;
        std::function<void(const FKDTransaction::Pointer& download, const FKDTransaction::Pointer& other)>
            undo;
        bool otherMatched;
    };
    const std::vector<Case> cases = {
        {"deleted", [](const auto& d, const auto&) { d->deleteTransaction(); }, false},
        {"deleted with its transfer", [](const auto& d, const auto&) { d->deleteWithTransfer(); }, false},
        {"matched by hand elsewhere",
         [](const auto& d, const auto& other) { FKDownloadMatcher::setMatch(d, other); }, true},
        {"matched with nothing", [](const auto& d, const auto&) { FKDownloadMatcher::setMatch(d, nullptr); },
         false},
    };
    int index = 0;
    for (const auto& c : cases) {
        auto checking = account("Account " + std::to_string(++index));
        auto hand = transaction(checking, withdrawal(), 50.0);
        // A day further off than the first, so the automatic match takes the first and leaves this
        // one free for the match by hand.
        auto other = transaction(checking, withdrawal(), 50.0, kNow + kDay);
        auto d = download(checking, withdrawal(), 50.0, kNow);
        ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d)) << c.what;
        ASSERT_EQ(d->matchUid(), hand->uid()) << c.what;
        d->save();
        c.undo(d, other);

        EXPECT_TRUE(hand->matchUid().empty()) << c.what;
        // Undoing must also save the released side, or the file would still show it as paired.
        EXPECT_FALSE(hand->hasUnsavedChanges()) << c.what;
        auto candidates = FKDownloadMatcher::potentialMatchTransactions(*checking);
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), hand), candidates.end()) << c.what;
        EXPECT_EQ(other->matchUid(), c.otherMatched ? d->uid() : Value::Data{}) << c.what;
        // The two delete cases end above; in the setMatch cases the download lives on, and its own
        // side of the pair must be updated and saved too.
        if (!d->deleted()) {
            EXPECT_EQ(d->matchUid(), c.otherMatched ? other->uid() : Value::Data{}) << c.what;
            EXPECT_FALSE(d->hasUnsavedChanges()) << c.what;
        }
    }
}

TEST_F(FKDownloadMatcherTest, AnAcceptedMatchKeepsTheDownloadsUid) {
    auto checking = account("Checking");
    auto hand = transaction(checking, withdrawal(), 50.0);
    hand->setMemo("typed by hand");
    hand->save();
    auto d = download(checking, withdrawal(), 50.0, kNow);
    ASSERT_TRUE(FKDownloadMatcher::matchTransaction(*checking, d));
    d->save();
    FKDownloadMatcher::finishAccept(d);
    EXPECT_TRUE(d->deleted());
    // Deleting a download directly releases its partner, as the undo cases show. The delete that
    // is part of accepting must not, so the uid stays although the download is gone.
    EXPECT_EQ(hand->matchUid(), d->uid());
    EXPECT_EQ(hand->accepted(), FKDownloadMatcher::kAccepted);
}

TEST_F(FKDownloadMatcherTest, TheMemorizedPayeeFillsInOnlyAFittingType) {
    auto checking = account("Checking");
    auto rent = category("Rent");
    // Memorises a transaction of 1.0 for the payee, replacing what was memorised before. The
    // amount differs from the download's 50.0, so the last check shows that the amount is not
    // taken over.
    auto memorizedFrom = [&](const FKDTransactionType::Pointer& type) {
        auto payee = FKDPayee::findOrCreateByName("Landlord", true);
        auto t = transaction(checking, type, 1.0);
        t->setPayeeName("Landlord");
        t->setCategory(rent);
        payee->memorize(t);
    };
    // A memorised deposit doesn't fit a withdrawal, so neither type nor category may change.
    memorizedFrom(deposit());
    auto d = download(checking, withdrawal(), 50.0, kNow);
    d->setPayeeName("Landlord");
    FKDownloadMatcher::checkMemorized(d);
    EXPECT_EQ(d->type(), withdrawal());
    EXPECT_FALSE(d->category());

    memorizedFrom(withdrawal());
    FKDownloadMatcher::checkMemorized(d);
    EXPECT_EQ(d->category(), rent);
    EXPECT_EQ(d->amount(), 50.0);
}

// Credits take the memorised type whatever their check flags; a debit check keeps its own.
TEST_F(FKDownloadMatcherTest, TheMemorizedTypeReplacesAllButADebitChecksType) {
    // Only the check flag is set, which makes this a credit type that is also a check.
    auto creditCheck = FKDTransactionType::findOrCreateByName("Refund cheque");
    creditCheck->setCheckType(true);
    creditCheck->updateUid();
    creditCheck->save();
    auto debitCheck = FKDTransactionType::findOrCreateByName("Counter cheque");
    debitCheck->setDebitType(true);
    debitCheck->setCheckType(true);
    debitCheck->updateUid();
    debitCheck->save();
    struct Case {
        FKDTransactionType::Pointer memorized, downloaded, result;
    };
    auto checking = account("Checking");
    auto payee = FKDPayee::findOrCreateByName("Landlord", true);
    // The first two cases swap a credit type for the memorised one, with the check flag on either
    // side. In the third the debit check stays although another check type is memorised.
    for (const Case& c : std::vector<Case>{{deposit(), creditCheck, deposit()},
                                           {creditCheck, deposit(), creditCheck},
                                           {check(), debitCheck, debitCheck},
                                           {withdrawal(), withdrawal(), withdrawal()}}) {
        auto memorized = transaction(checking, c.memorized, 1.0);
        memorized->setPayeeName("Landlord");
        payee->memorize(memorized);
        auto d = download(checking, c.downloaded, 50.0, kNow);
        d->setPayeeName("Landlord");
        FKDownloadMatcher::checkMemorized(d);
        EXPECT_EQ(d->type(), c.result) << c.memorized->name() << " memorised, " << c.downloaded->name();
    }
}

TEST_F(FKDownloadMatcherTest, TheMatchListLineShowsDateTypePayeeAndSignedAmount) {
    // The date falls at 20:26:40 UTC on March 8, which is already March 9 in zones four or more
    // hours ahead, so the zone is fixed.
    TimeZoneScope zone("America/New_York");
    auto checking = account("Checking");
    auto t = numbered(transaction(checking, check(), 1234.5, 700000000.0), 1001);
    t->setPayeeName("Power Co");
    // A check shows its number where the type stands, and its positive stored amount gets a minus
    // sign as money going out.
    EXPECT_EQ(FKDownloadMatcher::textForMatching(*t, FKMoneyFormatter("$", true, 0)),
              "Mar 8, 2023  1001  Power Co  $ -1,234.50");
}
