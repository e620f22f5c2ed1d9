/*
 * Checks which transactions an account filter lets through and when one filter narrows another. A
 * filter joins an account, a text split into words and a status; a transaction must pass all
 * three, though one matching word is enough. The matching tests build transactions through the
 * shared model fixture and ask matches(), while the narrowing test compares filters with each
 * other and needs no transactions.
 */
#include "FKAccountAndFilter.h"

#include "MoneyModelTest.h"

namespace {
class FKAccountAndFilterTest : public MoneyModelTest {};

// Runs of blanks, and blanks at either end, yield no empty words. Splitting needs no account, so
// null is passed.
TEST(FKAccountAndFilterTerms, SingleBlanksSeparateTheWords) {
    struct Case {
        const char* text;
        std::vector<std::string> terms;
    };
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"   ", {}},
                                           {"rent", {"rent"}},
                                           {"rent  march", {"rent", "march"}},
                                           {" rent march ", {"rent", "march"}}})
        EXPECT_EQ(FKAccountAndFilter(c.text, nullptr).filterTerms(), c.terms) << c.text;
}

TEST_F(FKAccountAndFilterTest, AnyOneWordIsEnough) {
    auto checking = account("Checking");
    auto t = transaction(checking, withdrawal(), 10.0);
    t->setMemo(std::string("paid in March"));
    t->setPayeeName(std::string("Landlord"));
    // Nothing here contains "rent", so the match rests on "march" alone, found in the memo despite
    // its capital.
    EXPECT_TRUE(FKAccountAndFilter("rent  march", checking).matches(*t));
    // A text without words sets no condition, so the account alone decides.
    EXPECT_TRUE(FKAccountAndFilter("", checking).matches(*t));
    EXPECT_TRUE(FKAccountAndFilter("LANDLORD", checking).matches(*t));
    EXPECT_FALSE(FKAccountAndFilter("rent april", checking).matches(*t));
}

TEST_F(FKAccountAndFilterTest, OnlyTheFiltersAccountMatches) {
    auto checking = account("Checking");
    auto savings = account("Savings");
    auto t = transaction(checking, withdrawal(), 10.0);
    EXPECT_FALSE(FKAccountAndFilter("", savings).matches(*t));
    // A filter without an account matches nothing, even with an empty text.
    EXPECT_FALSE(FKAccountAndFilter("", nullptr).matches(*t));
}

// A filter narrows another when every transaction it matches, the other matches too.
TEST_F(FKAccountAndFilterTest, NarrowsWhenEachWordHoldsOneOfTheWidersWords) {
    auto checking = account("Checking");
    struct Case {
        const char* text;
        int status;
        const char* wider;
        int widerStatus;
        bool narrows;
    };
    constexpr int kAll = FKAccountAndFilter::kAll, kCleared = FKAccountAndFilter::kCleared;
    // Each word of the narrower filter must contain a word of the wider. "fuel note" does not
    // narrow "fu": a memo with only "note" passes the first but not the second. Adding "no" to the
    // wider text mends that. "straße" contains "SS" because case folding turns ß into ss. A status
    // outside the known ones, such as 9, counts as kAll on either side.
    const Case cases[] = {
        {"gro", kAll, "", kAll, true},
        {"", kAll, "gro", kAll, false},
        {"groc", kAll, "gro", kAll, true},
        {"gro", kAll, "groc", kAll, false},
        {"GROC", kAll, "gro", kAll, true},
        {"fuel note", kAll, "fu", kAll, false},
        {"fuel", kAll, "fu no", kAll, true},
        {"fuel note", kAll, "fu no", kAll, true},
        {"straße", kAll, "SS", kAll, true},
        {"gro", kCleared, "gro", kAll, true},
        {"gro", kAll, "gro", kCleared, false},
        {"gro", kCleared, "gro", FKAccountAndFilter::kReconciled, false},
        {"gro", 9, "gro", kAll, true},
        {"gro", kAll, "gro", 9, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKAccountAndFilter(c.text, checking, c.status)
                      .narrows(FKAccountAndFilter(c.wider, checking, c.widerStatus)),
                  c.narrows)
            << c.text << " " << c.status << " / " << c.wider << " " << c.widerStatus;
    // The words alone would narrow here, but the accounts differ.
    EXPECT_FALSE(FKAccountAndFilter("gro", checking).narrows(FKAccountAndFilter("", account("Savings"))));
}

// Rows: the transaction's status (or a download awaiting review); columns: the status filters -1 to 5.
TEST_F(FKAccountAndFilterTest, StatusFilters) {
    auto checking = account("Checking");
    struct Case {
        int status;
        int accepted;
        std::vector<bool> shownBy; // filters -1, 0, 1, 2, 3, 4, 5
    };
    // Read by column, 0 shows only cleared and 1 all but cleared, 2 only reconciled and 3 all but
    // reconciled, and 4 only downloads awaiting review. Both -1 and 5 show every row. A void
    // transaction is shown like one not cleared.
    const std::vector<Case> cases{
        {FKDTransaction::kStatusNotCleared, 0, {true, false, true, false, true, false, true}},
        {FKDTransaction::kStatusCleared, 0, {true, true, false, false, true, false, true}},
        {FKDTransaction::kStatusReconciled, 0, {true, false, true, true, false, false, true}},
        {FKDTransaction::kStatusVoid, 0, {true, false, true, false, true, false, true}},
        {FKDTransaction::kStatusNotCleared, 1, {true, false, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        auto t = transaction(checking, withdrawal(), 10.0);
        t->setStatus(c.status);
        t->setAccepted(c.accepted);
        // Filters start at -1, so filter n is found at index n + 1.
        for (int filter = -1; filter <= 5; ++filter)
            EXPECT_EQ(FKAccountAndFilter("", checking, filter).matches(*t), c.shownBy[filter + 1])
                << "status " << c.status << " accepted " << c.accepted << " filter " << filter;
    }
    // Other negative values act like -1 and show everything.
    EXPECT_TRUE(FKAccountAndFilter("", checking, -7).matches(*transaction(checking, withdrawal(), 1.0)));
}
} // namespace
