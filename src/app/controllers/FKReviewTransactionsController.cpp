/*
 * Leads through an account's downloads one by one and leaves the accepting itself to
 * FKDownloadMatcher. The state is a list and an index into it; the methods that change either end
 * in updateControls, which rebuilds all controls and hands them to the view. The account has to be
 * set before a list that is not empty, since the texts need the formatter made for its currency.
 * After another sheet has changed records, refresh brings list and index back into step.
 */
#include "FKReviewTransactionsController.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKMatchTransactionController.h"
#include "FKTransactionEditorOpener.h"
#include "Localized.h"

#include <algorithm>
#include <fmt/format.h>

FKReviewTransactionsController::FKReviewTransactionsController(FKReviewTransactionsView& view)
    : PVPanelController(&view.panelView()), _view(view) {}

void FKReviewTransactionsController::reviewAccount(const std::shared_ptr<FKDAccount>& account) {
    if (!account) return;
    setAccount(account);
    reset(FKDownloadMatcher::downloadedTransactions(*account));
    showPanel();
}

void FKReviewTransactionsController::setAccount(const std::shared_ptr<FKDAccount>& account) {
    _account = account;
    _formatter = FKMoneyFormatter::formatterForCurrency(account->currency());
}

void FKReviewTransactionsController::reset(TransactionList downloads) {
    _downloads = std::move(downloads);
    _index = 0;
    updateControls();
}

void FKReviewTransactionsController::refresh() {
    // Marks the download under review. Those gone before it are counted so that the index moves
    // along: at index 3 of five, with the downloads at 0 and 3 gone, the index becomes 2, which is
    // the one formerly at 4.
    auto kept = _downloads.begin() + static_cast<std::ptrdiff_t>(std::min(_index, _downloads.size()));
    auto gone = [](const TransactionPointer& t) {
        return t->deleted() || t->accepted() != FKDownloadMatcher::kAwaitingReview;
    };
    // Has to come before the erasing, which shifts the entries and invalidates `kept`.
    _index -= static_cast<size_t>(std::count_if(_downloads.begin(), kept, gone));
    std::erase_if(_downloads, gone);
    // The index now equals the number of remaining downloads before the old place, so it is above
    // 0 only when the list is not empty, and the subtraction cannot wrap.
    if (_index >= _downloads.size() && _index > 0) _index = _downloads.size() - 1;
    updateControls();
}

void FKReviewTransactionsController::next() {
    // Adding to the index, not subtracting from the unsigned size, keeps this right for an empty
    // list.
    if (_index + 1 < _downloads.size()) ++_index;
    updateControls();
}

void FKReviewTransactionsController::previous() {
    if (_index > 0) --_index;
    updateControls();
}

FKReviewTransactionsController::TransactionPointer
FKReviewTransactionsController::selectedTransaction() const {
    return _index < _downloads.size() ? _downloads[_index] : nullptr;
}

// A match that is gone leaves the download as good as unmatched: it is taken as new.
void FKReviewTransactionsController::acceptCurrent() {
    auto download = selectedTransaction();
    if (!download) return;
    if (!download->matchUid().empty() && !matchOf(*download)) FKDownloadMatcher::setMatch(download, nullptr);
    FKDownloadMatcher::finishAccept(download);
    _downloads.erase(_downloads.begin() + static_cast<std::ptrdiff_t>(_index));
    // After the erasing the index already names the following download. Only accepting the last
    // one steps back: index 2 of three becomes 1.
    if (_index == _downloads.size() && _index > 0) --_index;
    updateControls();
}

void FKReviewTransactionsController::acceptAll() {
    if (!_account) return;
    FKDownloadMatcher::acceptAll(*_account);
    closePanel();
}

void FKReviewTransactionsController::changeMatch() {
    auto download = selectedTransaction();
    if (!download || !_match) return;
    _match->setTransaction(download);
    _match->switchFrom(*this);
}

void FKReviewTransactionsController::edit() {
    auto download = selectedTransaction();
    if (!download || !_opener) return;
    _opener->editTransactionFrom(*this, _account, download);
}

FKReviewTransactionsController::TransactionPointer
FKReviewTransactionsController::matchOf(const FKDTransaction& download) {
    if (download.matchUid().empty()) return nullptr;
    auto match = FKDTransaction::transactionWithUid(download.matchUid());
    // A record that is found but deleted counts as no match, so display and acceptance agree.
    return match && !match->deleted() ? match : nullptr;
}

void FKReviewTransactionsController::updateControls() {
    // Starts from defaults with every button off, so an empty list needs to set only its texts.
    FKReviewTransactionsView::Controls c;
    size_t count = _downloads.size();
    c.matchText = localized("(no match)");
    if (auto download = selectedTransaction()) {
        c.position = fmt::format(fmt::runtime(localized("{} of {}")), _index + 1, count);
        c.bankText = FKDownloadMatcher::textForMatching(*download, *_formatter);
        auto match = matchOf(*download);
        if (match) c.matchText = FKDownloadMatcher::textForMatching(*match, *_formatter);
        c.question = localized(match ? "Do you want to accept the matched transaction?"
                                     : "Do you want to accept the new transaction?");
        c.acceptTitle = localized(match ? "Accept Match" : "Accept New");
        c.accept = c.acceptAll = c.changeMatch = c.edit = true;
    } else {
        c.position = localized("None");
        c.bankText = localized("(no unaccepted downloaded transactions)");
        c.acceptTitle = localized("Accept New");
    }
    c.previous = _index >= 1 && count > 0;
    c.next = _index + 1 < count;
    _controls = c;
    _view.showControls(_controls);
}
