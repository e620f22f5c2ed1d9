#pragma once

#include <memory>
#include <string>
#include <vector>

class FKDAccount;
class FKDTransaction;

// Which transactions the register shows: those of one account, of a status, holding a word.
class FKAccountAndFilter {
public:
    // Status filters; -1, any other negative value and values above 4 filter nothing.
    enum Status : int {
        kAll = -1,
        kCleared = 0,
        kNotCleared = 1,
        kReconciled = 2,
        kNotReconciled = 3,
        kAwaitingReview = 4,
    };

    // The words are the pieces of `text` between single blanks, the empty ones dropped.
    FKAccountAndFilter(const std::string& text, std::shared_ptr<FKDAccount> account, int status = kAll);

    // The transaction is the account's (the very record), has the status, and holds any one word.
    bool matches(FKDTransaction& transaction) const;
    // Whether it has the status, whatever its account and words.
    bool matchesStatus(const FKDTransaction& transaction) const;
    // Whether any transaction fails matchesStatus.
    bool testsStatus() const { return filtersStatus(_status); }
    // Every transaction it matches, `wider` matches too: the same account, the same status or none in
    // `wider`, and each word holds one of `wider`'s words (a text holding the word holds that one), or
    // `wider` has no words.
    bool narrows(const FKAccountAndFilter& wider) const;

    const std::vector<std::string>& filterTerms() const { return _filterTerms; }
    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    int status() const { return _status; }

private:
    static bool filtersStatus(int status) { return status >= kCleared && status <= kAwaitingReview; }

    std::shared_ptr<FKDAccount> _account;
    std::vector<std::string> _filterTerms;
    int _status;
};
