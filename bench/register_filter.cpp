// The register's search field on one account of 100,000 transactions, in date order as the register
// table shows it, the file opened afresh: a word typed letter by letter (each keystroke narrows the
// rows) and deleted again (each widens them), the slowest keystroke of each way, for a word whose first
// letter nearly every row holds ("r", then "re" a third) and for one a fifth hold ("p" a third, then
// "pharmacy" a fifth); then choosing that account while the word is in the field. Each figure stands
// beside a plain in-memory scan of the same words over the rows' texts, copied out of the records
// beforehand; each is the best of five fresh openings, and the run fails when one misses its limit
// (50 ms a keystroke, 300 ms the switch). `--million` runs the same on 1,000,000 transactions as well,
// best of five fresh openings too, against 100 ms a keystroke; the openings of the two sizes take
// turns, and each figure's growth, the median of the five pairs' ratios, against 10.5 (the switch
// against that growth alone).
//
// Last measured (Release, shared machine, 5 runs with --million, best / median / worst, median ratio to
// the plain scan; before: 4 runs of the code that read the rows' texts at the first search and held
// the kept rows as shared pointers):
//   "re" typing         4.4 / 4.4 / 5.0 ms, 0.5x   (before 26.2 / 29.8 / 32.4 ms: the first search
//                       read the rows' texts, ~20 ms, which choosing the account now does)
//   "re" deleting       1.8 / 1.9 / 2.0 ms, 0.34x  (before 5.9 / 6.1 / 6.3 ms)
//   "pharmacy" typing   2.5 / 2.6 / 3.2 ms, 0.3x   (before 5.9 / 6.1 / 8.0 ms)
//   "pharmacy" deleting 2.0 / 2.1 / 2.9 ms, 0.26x  (before 4.6 / 4.7 / 5.0 ms)
//   switching accounts  116 / 131 / 153 ms         (before 130 / 133 / 137 ms)
// 1,000,000 (best of 3 in each run, best / median / worst, and the ratio to the 100,000 figure of the
// same run; generated in 6-8 s):
//   "re" typing         44.8 / 45.1 / 54.2 ms, 10.1 / 10.3 / 10.9x  (before 430 ms, 14.5x)
//   "re" deleting       18.3 / 19.7 / 19.7 ms,  9.8 / 10.1 / 11.0x  (before 119 ms, 19x)
//   "pharmacy" typing   24.0 / 25.1 / 27.1 ms,  8.5 /  9.4 / 10.1x  (before 117 ms, 20x)
//   "pharmacy" deleting 20.7 / 25.3 / 29.4 ms,  9.6 /  9.9 / 13.9x  (before 66 ms, 13x)
//   switching 1.65-2.3 s, over its limit as before.
// The keystrokes touch no record at either size; what grows faster than the rows is memory: the texts
// of 100,000 rows stay in the cache between keystrokes, those of 1,000,000 do not, and the ratios
// sit on their limit when the machine is loaded. Since a deletion back to a word typed before takes
// the rows it kept then, and both sizes take the best of five (3 runs, quiet machine): deleting
// 0.005-0.01 ms at either size (ratios 1.2-2.1); "re" typing 4.3-4.4 ms and 42.8-43.9 ms, ratios
// 9.86-10.20; "pharmacy" typing 2.6-2.8 ms and 24.3-25.1 ms, 8.9-9.4; switching 88-98 ms, and
// 1.01-1.04 s at 1,000,000 (the large table's rows stepped on threads of their own), over its limit.
// Since a search asks each distinct payee, memo, category and class once and walks the rows in the
// list's order (4 runs, load 1.3-4): "re" typing 1.28-1.61 ms and 12.8-15.8 ms, ratios 9.10-10.01;
// "pharmacy" typing 1.13-1.39 ms and 11.5-12.0 ms, 8.59-10.12; deleting 0.005-0.01 ms at either size,
// 0.93-2.11; switching 88-132 ms and 1.02-1.36 s, 9.18-11.53 (the lists of a million rows taken
// from the system and given back each keystroke had cost typing and deleting 0.3-3 ms more).
// Since the live array checks its order while it tests each record, with the records ahead fetched,
// and the account's rows sort by compact keys (5 runs, load 0.6-4.6): switching 79-106 ms and
// 0.96-1.15 s, 9.42-13.29; side by side in one process each, 100,000 / 1,000,000 switches of
// 87-101 ms / 0.95-1.02 s against 107-114 ms / 1.15-1.22 s before. The keystrokes cost the same per
// row at either size (0.93 and 9.2 ms for "r", 1.21 and 12.2 ms for "re", best of 20): their growth
// is the rows' own tenfold, which a run's noise puts on either side of 10.5 ("re" 8.12-11.91,
// "pharmacy" 8.07-10.67, in 11 runs). The switch's rows cost 10-20 % more each at 1,000,000: those
// of 100,000 stay in the processor's 32 MiB cache, those of a million do not. Since a keystroke tests
// the rows in pieces of at least 8,192, each on a thread of its own (5 runs, load 0.5-1.5 on 15
// cores): "re" typing 1.14-2.39 ms and 3.70-5.13 ms, ratios 1.79-4.41; "pharmacy" typing 0.94-2.20 ms
// and 3.13-4.45 ms, 1.55-3.49; the switch 8.10-13.10, as before. Side by side, 100,000 rows in pieces of
// at least 32,768 typed as fast (1.18-1.39 against 0.96-1.50 ms for "re"). Since the sizes' runs take
// turns and the account's rows sort by their keys' bits (6 runs, load 0.2-5): switching 62-92 ms and
// 722-812 ms; the switch's median growth 8.99-13.20, single pairs 6.64-20.99, still on either side of
// 10.5; typing 3.11-4.69, deleting 0.93-1.19. Since the rows' date keys are read with the records ahead
// fetched, and the search texts fetch their records and splits further ahead (4 runs, load 1.2-5, the
// first with the texts' change alone): switching 61-74 ms and 697-801 ms; the switch's median growth
// 9.99, 10.03, 11.05 and 14.78, single pairs 6.56-21.85. The 100,000 rows' switch is at its fastest,
// and the growth at its highest, when the processor's shared cache is quiet.
#include "BenchTimer.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDNameComparison.h"
#include "FKDSplit.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "FKRegister.h"
#include "FKTransactionDataSource.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kTransactions = 100000;
constexpr int kMillion = 1000000;
constexpr double kKeystrokeLimitMs = 50.0;
constexpr double kMillionKeystrokeLimitMs = 100.0;
constexpr double kMillionRatioLimit = 10.5;
constexpr double kSwitchLimitMs = 300.0;

struct Word {
    const char* share;
    std::string text;
};
const Word kWords[] = {{"nearly all then a third", "re"}, {"a third then a fifth", "pharmacy"}};

using Texts = std::vector<std::vector<std::string>>;

// The slowest keystroke of each way for one word, and its plain scan.
struct Strokes {
    double typing = 1e300, typingPlain = 1e300, deleting = 1e300, deletingPlain = 1e300;
    std::vector<size_t> rows; // kept after each letter typed
};

struct Figures {
    size_t rows = 0;
    std::vector<Strokes> words{std::size(kWords)};
    double switched = 1e300, switchedPlain = 1e300;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool reportLimit(const std::string& what, double ms, double baselineMs, double limitMs) {
    bool ok = ms <= limitMs;
    std::printf("%-52s %9.2f ms   baseline %9.2f ms   limit %6.1f ms %s\n", what.c_str(), ms, baselineMs,
                limitMs, ok ? "ok" : "OVER");
    return ok;
}

// The account that the generated household put every transaction in.
FKDAccount::Pointer largest(const FKRegister& reg) {
    const auto& accounts = reg.accounts();
    return *std::max_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->transactionRecords().size() < b->transactionRecords().size();
    });
}

void addCategory(std::vector<std::string>& texts, const FKDCategory::Pointer& category) {
    if (category) texts.push_back(category->fullName());
}

void addClass(std::vector<std::string>& texts, const FKDClass::Pointer& transactionClass) {
    if (transactionClass) texts.push_back(transactionClass->name());
}

// Every text a row can be found by: payee, memo, category, class, and its splits' memos, categories
// and classes.
Texts rowTexts(const FKTransactionDataSource::Rows& rows) {
    Texts texts;
    texts.reserve(rows.size());
    for (const auto& t : rows) {
        std::vector<std::string> row{t->payeeName(), t->memo()};
        addCategory(row, t->category());
        addClass(row, t->transactionClass());
        for (const auto& split : t->splits()) {
            row.push_back(split->memo());
            addCategory(row, split->category());
            addClass(row, split->splitClass());
        }
        texts.push_back(std::move(row));
    }
    return texts;
}

size_t plainMatches(const Texts& texts, const std::string& word) {
    return std::count_if(texts.begin(), texts.end(), [&](const auto& row) {
        return std::any_of(row.begin(), row.end(),
                           [&](const auto& text) { return FKDContainsText(text, word); });
    });
}

double plainMilliseconds(const Texts& texts, const std::string& word) {
    volatile size_t sink = 0;
    return word.empty() ? 0.0 : bestMilliseconds(1, [&] { sink = plainMatches(texts, word); });
}

// The word typed letter by letter into an empty field, then deleted letter by letter.
void typeAndDelete(FKTransactionDataSource& source, const Texts& texts, const std::string& word,
                   Strokes& strokes) {
    source.setFilterString("");
    double typing = 0.0, typingPlain = 0.0, deleting = 0.0, deletingPlain = 0.0;
    strokes.rows.clear();
    for (size_t length = 1; length <= word.size(); ++length) {
        std::string typed = word.substr(0, length);
        typing = std::max(typing, bestMilliseconds(1, [&] { source.setFilterString(typed); }));
        typingPlain = std::max(typingPlain, plainMilliseconds(texts, typed));
        strokes.rows.push_back(source.numberOfRows());
    }
    for (size_t length = word.size(); length-- > 0;) {
        std::string left = word.substr(0, length);
        deleting = std::max(deleting, bestMilliseconds(1, [&] { source.setFilterString(left); }));
        deletingPlain = std::max(deletingPlain, plainMilliseconds(texts, left));
    }
    strokes.typing = typing;
    strokes.typingPlain = typingPlain;
    strokes.deleting = deleting;
    strokes.deletingPlain = deletingPlain;
}

// Each word in a register just chosen, in a file just opened, in the register table's order.
void measureWords(const std::string& path, Figures& figures) {
    FKDocumentDatabase document(path);
    FKRegister& reg = *document.accountRegister();
    FKTransactionDataSource source(&reg);
    source.setSortOrder("date", true);
    source.setAccount(largest(reg));
    figures.rows = source.numberOfRows();
    Texts texts = rowTexts(source.transactions());
    for (size_t i = 0; i < std::size(kWords); ++i)
        typeAndDelete(source, texts, kWords[i].text, figures.words[i]);
}

// The last word already in the field, then the account chosen in a file just opened.
void measureSwitch(const std::string& path, Figures& figures) {
    const std::string& word = std::end(kWords)[-1].text;
    FKDocumentDatabase document(path);
    FKRegister& reg = *document.accountRegister();
    FKTransactionDataSource source(&reg);
    source.setSortOrder("date", true);
    auto account = largest(reg);
    source.setAccount(reg.accounts().front() == account ? reg.accounts().back() : reg.accounts().front());
    source.setFilterString(word);
    figures.switched = bestMilliseconds(1, [&] { source.setAccount(account); });
    FKTransactionDataSource all(&reg);
    all.setAccount(account);
    Texts texts = rowTexts(all.transactions());
    figures.switchedPlain = plainMilliseconds(texts, word);
}

std::string generated(const ScratchFolder& folder, int transactions) {
    std::string path = folder.file(std::to_string(transactions) + ".fkdatabase");
    auto start = std::chrono::steady_clock::now();
    {
        FKDocumentDatabase document(path);
        FKHouseholdGenerator::generate(transactions, 1, 42);
    }
    std::printf("%d transactions generated in %.1f s\n", transactions, seconds(start));
    return path;
}

Figures measure(const std::string& path) {
    Figures figures;
    measureWords(path, figures);
    measureSwitch(path, figures);
    return figures;
}

// Each figure the least of the runs'.
Figures best(const std::vector<Figures>& runs) {
    Figures least = runs.front();
    for (const Figures& run : runs) {
        least.switched = std::min(least.switched, run.switched);
        least.switchedPlain = std::min(least.switchedPlain, run.switchedPlain);
        for (size_t i = 0; i < std::size(kWords); ++i) {
            Strokes& strokes = least.words[i];
            const Strokes& other = run.words[i];
            strokes.typing = std::min(strokes.typing, other.typing);
            strokes.typingPlain = std::min(strokes.typingPlain, other.typingPlain);
            strokes.deleting = std::min(strokes.deleting, other.deleting);
            strokes.deletingPlain = std::min(strokes.deletingPlain, other.deletingPlain);
        }
    }
    return least;
}

std::string rowsKept(const Strokes& strokes) {
    std::string kept;
    for (size_t rows : strokes.rows)
        kept += (kept.empty() ? "" : " ") + std::to_string(rows);
    return kept;
}

// The switch is held to its limit at 100,000; at 1,000,000 to its growth alone.
bool reportFigures(const Figures& figures, int runs, double limitMs, bool switchLimited) {
    std::printf("%zu rows\n", figures.rows);
    bool ok = true;
    for (size_t i = 0; i < std::size(kWords); ++i) {
        const Strokes& strokes = figures.words[i];
        std::string word = "\"" + kWords[i].text + "\", " + kWords[i].share + " matching";
        std::printf("%s: rows kept by each letter %s\n", word.c_str(), rowsKept(strokes).c_str());
        std::string best = " (best of " + std::to_string(runs) + ")";
        ok &= reportLimit("  slowest keystroke typing" + best, strokes.typing, strokes.typingPlain, limitMs);
        ok &= reportLimit("  slowest keystroke deleting" + best, strokes.deleting, strokes.deletingPlain,
                          limitMs);
    }
    std::string switched = "switching accounts with the word active (best of " + std::to_string(runs) + ")";
    if (switchLimited)
        ok &= reportLimit(switched, figures.switched, figures.switchedPlain, kSwitchLimitMs);
    else
        std::printf("%-52s %9.2f ms   baseline %9.2f ms\n", switched.c_str(), figures.switched,
                    figures.switchedPlain);
    return ok;
}

// The median of the ratios of the runs of the two sizes taken in turn, which saw the same load.
template <class Figure>
bool reportRatio(const std::string& what, const std::vector<Figures>& million,
                 const std::vector<Figures>& hundred, Figure figure) {
    std::vector<double> ratios;
    for (size_t run = 0; run < million.size(); ++run)
        ratios.push_back(figure(million[run]) / figure(hundred[run]));
    double middle = median(ratios);
    auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    bool ok = middle <= kMillionRatioLimit;
    std::printf("%-52s median ratio of %zu runs %5.2f, from %5.2f to %5.2f (limit %.1f) %s\n", what.c_str(),
                ratios.size(), middle, *least, *most, kMillionRatioLimit, ok ? "ok" : "OVER");
    return ok;
}

bool reportGrowth(const std::vector<Figures>& million, const std::vector<Figures>& hundred) {
    bool ok = reportRatio("switching accounts, 1,000,000 against 100,000", million, hundred,
                          [](const Figures& f) { return f.switched; });
    for (size_t i = 0; i < std::size(kWords); ++i) {
        std::string word = "\"" + kWords[i].text + "\"";
        ok &= reportRatio(word + " typing, 1,000,000 against 100,000", million, hundred,
                          [i](const Figures& f) { return f.words[i].typing; });
        ok &= reportRatio(word + " deleting, 1,000,000 against 100,000", million, hundred,
                          [i](const Figures& f) { return f.words[i].deleting; });
    }
    return ok;
}
} // namespace

// With --million the runs of the two sizes take turns.
int main(int argc, char** argv) {
    bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    constexpr int kRuns = 5;
    ScratchFolder folder;
    std::string hundredPath = generated(folder, kTransactions);
    std::string millionPath = million ? generated(folder, kMillion) : "";
    std::vector<Figures> hundred, large;
    for (int run = 0; run < kRuns; ++run) {
        hundred.push_back(measure(hundredPath));
        if (million) large.push_back(measure(millionPath));
    }
    bool ok = reportFigures(best(hundred), kRuns, kKeystrokeLimitMs, true);
    if (million) {
        ok &= reportFigures(best(large), kRuns, kMillionKeystrokeLimitMs, false);
        ok &= reportGrowth(large, hundred);
    }
    return ok ? 0 : 1;
}
