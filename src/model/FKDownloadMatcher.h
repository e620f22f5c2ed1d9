#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FKDAccount;
class FKDPayee;
class FKDTransaction;
class FKMoneyFormatter;

// The review of downloaded transactions (accepted 1): pairing each with the register transaction the
// user entered by hand for the same payment, filling it in from its payee's memorised transaction, and
// accepting it as a new transaction or into the one it was paired with. Only register transactions
// (kind 0) take part.
class FKDownloadMatcher {
public:
    using TransactionPointer = std::shared_ptr<FKDTransaction>;
    using TransactionList = std::vector<TransactionPointer>;

    static constexpr int kHandEntered = 0;
    static constexpr int kAwaitingReview = 1;
    static constexpr int kAccepted = 2;
    // The days either side of a download's date in which its hand-entered transaction may lie.
    static constexpr int kMatchWindowDays = 7;

    // The account's hand-entered candidates by amount, in list order, read once for many downloads: a
    // statement of thousands would otherwise walk the whole account for each one. The downloads of
    // one statement are matched through one index while nothing else changes the account.
    class Candidates {
    public:
        explicit Candidates(FKDAccount& account);
        // As matchTransaction.
        bool match(const TransactionPointer& download);

    private:
        std::unordered_map<double, TransactionList> _byAmount;
    };

    // Pairs the download with the first unpaired hand-entered transaction of its account of the same
    // amount and kind of type in the window. Both carry each other's UID; the hand-entered one is
    // saved, so that it is no candidate for a later download, and one the download was matched with
    // before is a candidate again. The download is left to its caller.
    static bool matchTransaction(FKDAccount& account, const TransactionPointer& download);
    // The match chosen by hand, or none (nullptr), linked in the same way; both sides are saved.
    static void setMatch(const TransactionPointer& download, const TransactionPointer& match);
    // Frees the hand-entered transaction the download is matched with, when it still names the
    // download; saved. The download itself is left as it is.
    static void unmatch(const FKDTransaction& download);
    // Type and category or splits from the memorised transaction of the payee of that name; not saved.
    static void checkMemorized(const TransactionPointer& download);
    // The same with the payee of the download's name found already (nullptr: none).
    static void checkMemorized(const TransactionPointer& download, const std::shared_ptr<FKDPayee>& payee);

    // Unpaired hand-entered transactions that are neither reconciled nor void, by date.
    static TransactionList potentialMatchTransactions(FKDAccount& account);
    // Downloads awaiting review, in balance order.
    static TransactionList downloadedTransactions(FKDAccount& account);
    static TransactionList matchedTransactions(FKDAccount& account);

    // Takes the download as a new transaction; saved.
    static void accept(FKDTransaction& download);
    // Takes an unpaired download as new, or merges a paired one into its hand-entered transaction.
    static void finishAccept(const TransactionPointer& download);
    static void acceptAll(FKDAccount& account);

    // A line of the match list: short date, type or check number, payee and signed amount.
    static std::string textForMatching(const FKDTransaction& transaction, const FKMoneyFormatter& formatter);

private:
    // Links the download and `match` both ways (nullptr: unlinks); saves only the match.
    static void link(const TransactionPointer& download, const TransactionPointer& match);
};
