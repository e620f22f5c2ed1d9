/*
 * Decides which transactions a filter lets through: the constructor splits the text into words
 * once, matches tests account and status before the words, and narrows compares two filters
 * without looking at a transaction.
 */
#include "FKAccountAndFilter.h"

#include "FKDAccount.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"

#include <algorithm>

namespace {
std::vector<std::string> termsOf(const std::string& text) {
    std::vector<std::string> terms;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further blank, find gives npos and min turns it into the text's end; the next
        // start is then size + 1, which ends the loop.
        size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) terms.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return terms;
}
} // namespace

FKAccountAndFilter::FKAccountAndFilter(const std::string& text, std::shared_ptr<FKDAccount> account,
                                       int status)
    : _account(std::move(account)), _filterTerms(termsOf(text)), _status(status) {}

bool FKAccountAndFilter::matches(FKDTransaction& transaction) const {
    if (transaction.account() != _account || !matchesStatus(transaction)) return false;
    if (_filterTerms.empty()) return true;
    return std::any_of(_filterTerms.begin(), _filterTerms.end(),
                       [&](const std::string& term) { return transaction.containsText(term); });
}

bool FKAccountAndFilter::narrows(const FKAccountAndFilter& wider) const {
    if (_account != wider._account) return false;
    // Statuses are compared for equality only, so false can also mean that the overlap of two
    // different statuses is not known.
    if (filtersStatus(wider._status) && _status != wider._status) return false;
    if (wider._filterTerms.empty()) return true;
    if (_filterTerms.empty()) return false;
    // One word is enough in matches, so each own word must be covered: "rent car" narrows "ren ca"
    // but not "ren", as a transaction holding only "car" would fail the latter.
    return std::all_of(_filterTerms.begin(), _filterTerms.end(), [&](const std::string& term) {
        return std::any_of(wider._filterTerms.begin(), wider._filterTerms.end(),
                           [&](const std::string& widerTerm) { return FKDContainsText(term, widerTerm); });
    });
}

bool FKAccountAndFilter::matchesStatus(const FKDTransaction& transaction) const {
    switch (_status) {
    case kCleared:
        return transaction.isCleared();
    case kNotCleared:
        return !transaction.isCleared();
    case kReconciled:
        return transaction.isReconciled();
    case kNotReconciled:
        return !transaction.isReconciled();
    case kAwaitingReview:
        return transaction.wasDownloaded();
    default:
        return true;
    }
}
