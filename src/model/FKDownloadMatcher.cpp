/*
 * Pairs downloaded transactions with hand-entered ones of the same account and merges a pair when
 * its download is accepted. A pair exists only as two matchUid values that name each other, while
 * accepted() tells the sides apart. match() picks a partner by amount, date window and type, and
 * link() writes both ends. checkMemorized() fills a download from its payee's memorised
 * transaction. finishAccept() then copies the download's details into the partner and deletes the
 * download, or marks an unpaired download as accepted.
 */
#include "FKDownloadMatcher.h"

#include "FKDAccount.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKMoneyFormatter.h"
#include "LocalDateText.h"
#include "PVDateRange.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
template <class Predicate>
FKDownloadMatcher::TransactionList registerTransactions(FKDAccount& account, Predicate predicate) {
    // A list of its own, so callers can sort it, or change and save its transactions, without
    // touching the account's list.
    FKDownloadMatcher::TransactionList result;
    for (const auto& transaction : account.transactions())
        if (transaction->kind() == FKDTransaction::kKindRegister && predicate(*transaction))
            result.push_back(transaction);
    return result;
}

bool isCandidate(const FKDTransaction& t) {
    // A transaction that already has a partner, or whose status is neither of these two, is left
    // out of matching.
    return t.accepted() == FKDownloadMatcher::kHandEntered && t.matchUid().empty() &&
           (t.status() == FKDTransaction::kStatusNotCleared || t.status() == FKDTransaction::kStatusCleared);
}

// Credits agree whatever their check flags; debits when both are checks of one number or neither is a check.
bool typesAgree(const FKDTransaction& a, const FKDTransaction& b) {
    if (a.isDebitType() != b.isDebitType()) return false;
    if (!a.isDebitType()) return true;
    if (a.isCheckType() && b.isCheckType()) return a.checkNumber() == b.checkNumber();
    return !a.isCheckType() && !b.isCheckType();
}

std::string dateText(const std::optional<Date>& date) {
    return date ? LocalDateText::medium(*date) : std::string();
}

// A memorised type fits a download of the same side with the same check flag.
bool memorizedTypeFits(const FKDTransaction& download, const FKDTransaction& memorized) {
    if (download.isDebitType() != memorized.isDebitType()) return false;
    // The check flag counts for debits only; two credits fit whatever theirs are.
    return !download.isDebitType() || download.isCheckType() == memorized.isCheckType();
}
} // namespace

FKDownloadMatcher::Candidates::Candidates(FKDAccount& account) {
    // Grouped once by amount, so a run of downloads can share one Candidates object and each looks
    // only at its own amount. Within a group the account's order stays.
    for (const auto& candidate : registerTransactions(account, isCandidate))
        _byAmount[candidate->amount()].push_back(candidate);
}

bool FKDownloadMatcher::Candidates::match(const TransactionPointer& download) {
    auto sameAmount = _byAmount.find(download->amount());
    if (sameAmount == _byAmount.end()) return false;
    auto window = PVDateRange::dateRangeWithDate(download->date(), kMatchWindowDays);
    // isCandidate() is asked again because an earlier match() on this object may have paired the
    // transaction since the groups were made. The first one that fits wins, even if a later one is
    // closer in date.
    for (const auto& candidate : sameAmount->second)
        if (isCandidate(*candidate) && candidate->isInDateRange(window) &&
            typesAgree(*download, *candidate)) {
            // link() saves the hand-entered side only, so after a true result the download still
            // has to be saved by the caller.
            link(download, candidate);
            return true;
        }
    return false;
}

bool FKDownloadMatcher::matchTransaction(FKDAccount& account, const TransactionPointer& download) {
    // Groups the whole account for a single download; for several, one Candidates object saves
    // that work.
    return Candidates(account).match(download);
}

void FKDownloadMatcher::setMatch(const TransactionPointer& download, const TransactionPointer& match) {
    link(download, match);
    download->save();
}

void FKDownloadMatcher::link(const TransactionPointer& download, const TransactionPointer& match) {
    // Has to come first: unmatch() finds the old partner through the download's present matchUid,
    // which the next line replaces.
    unmatch(*download);
    // Without a match this clears the download's side, and the method ends with the pair undone.
    download->setMatchUid(match ? std::optional(match->uid()) : std::nullopt);
    if (!match) return;
    match->setMatchUid(download->uid());
    match->save();
}

// The hand-entered side lies in the download's account, whose loaded list is searched: a finder
// would read the row over changes not saved yet. Once accepted it keeps the UID of the download
// merged into it.
void FKDownloadMatcher::unmatch(const FKDTransaction& download) {
    auto account = download.account();
    if (!account || download.matchUidBytes().empty()) return;
    // Both directions have to agree, so a transaction that now points to another download is left
    // alone.
    auto pairedWithDownload = [&](const FKDTransaction& t) {
        return t.accepted() == kHandEntered && std::ranges::equal(t.uidBytes(), download.matchUidBytes()) &&
               std::ranges::equal(t.matchUidBytes(), download.uidBytes());
    };
    // Only the hand-entered side is cleared here; the download is const and its own matchUid is
    // left to link().
    for (const auto& match : registerTransactions(*account, pairedWithDownload)) {
        match->setMatchUid(std::nullopt);
        match->save();
    }
}

void FKDownloadMatcher::checkMemorized(const TransactionPointer& download) {
    checkMemorized(download, FKDPayee::findFirstByName(download->payeeName()));
}

void FKDownloadMatcher::checkMemorized(const TransactionPointer& download,
                                       const std::shared_ptr<FKDPayee>& payee) {
    // An unknown payee, or one without a memorised transaction, leaves the download as it is.
    auto memorized = payee ? payee->memorizedTransaction() : nullptr;
    if (!memorized || !memorizedTypeFits(*download, *memorized)) return;
    // A debit check keeps its own type: the memorised one may be another kind of check.
    if (!download->isDebitType() || !download->isCheckType()) download->setType(memorized->type());
    // With splits the method stops here, so the memorised transaction's own class and category are
    // not set on the download.
    if (memorized->hasSplits()) {
        download->copySplits(memorized->splits());
        return;
    }
    download->setTransactionClass(memorized->transactionClass());
    download->setCategoryAndAdjustTransfer(memorized->category());
}

FKDownloadMatcher::TransactionList FKDownloadMatcher::potentialMatchTransactions(FKDAccount& account) {
    auto list = registerTransactions(account, isCandidate);
    // The sort is stable, so transactions that compare equal by date stay in the account's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->compareByDate(*b) < 0; });
    return list;
}

FKDownloadMatcher::TransactionList FKDownloadMatcher::downloadedTransactions(FKDAccount& account) {
    auto list = registerTransactions(account,
                                     [](const FKDTransaction& t) { return t.accepted() == kAwaitingReview; });
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->compareForBalanceOrder(*b) < 0; });
    return list;
}

FKDownloadMatcher::TransactionList FKDownloadMatcher::matchedTransactions(FKDAccount& account) {
    // Unlike the two lists above, this one is not sorted and keeps the account's order.
    return registerTransactions(account, [](const FKDTransaction& t) {
        return t.accepted() == kAwaitingReview && !t.matchUid().empty();
    });
}

void FKDownloadMatcher::accept(FKDTransaction& download) {
    download.setAccepted(kAccepted);
    download.save();
}

// The hand-entered transaction keeps its payee, category, class and splits; a transfer's partner
// follows its new amount and type.
void FKDownloadMatcher::finishAccept(const TransactionPointer& download) {
    // Anything not awaiting review is passed over, so acceptAll() can hand in every transaction of
    // the account, and a second call for the same download does nothing.
    if (download->accepted() != kAwaitingReview) return;
    if (download->matchUid().empty()) {
        accept(*download);
        return;
    }
    auto match = FKDTransaction::transactionWithUid(download->matchUid());
    // When the partner cannot be found, nothing changes and the download stays awaiting review.
    if (!match) return;
    // The amount is set before updateTransferAmount(), which carries it over to a transfer's other
    // side.
    match->setAmount(download->amount());
    match->updateTransferAmount();
    match->setStatus(download->status());
    match->setFitId(download->fitId());
    match->setDate(download->date());
    match->setAccepted(kAccepted);
    // The type is taken over only when the sides differ: a hand-entered debit matched to a debit
    // download keeps its own type.
    if (match->isDebitType() != download->isDebitType()) match->setTypeAndAdjustTransfer(download->type());
    // A memo typed by hand wins; the downloaded one only fills an empty memo.
    if (match->memo().empty()) match->setMemo(download->memo());
    // The download's own transfer partner (from a memorised transfer category) goes with it.
    download->deleteWithTransfer();
    match->save();
}

void FKDownloadMatcher::acceptAll(FKDAccount& account) {
    for (const auto& transaction : account.transactions())
        finishAccept(transaction);
}

std::string FKDownloadMatcher::textForMatching(const FKDTransaction& transaction,
                                               const FKMoneyFormatter& formatter) {
    // Four fields with two spaces between them; a transaction without a date gives an empty first
    // field, so its text begins with the two spaces.
    return fmt::format("{}  {}  {}  {}", dateText(transaction.date()), transaction.typeAsString(),
                       transaction.payeeName(),
                       formatter.stringFromDecimal(DecimalNumberFromDouble(transaction.realAmount())));
}
