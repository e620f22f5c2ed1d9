/*
 * Generates random households, writes each as a QIF file, imports it through FKImportController
 * into a real database and compares every transaction with what was generated. Household keeps its
 * entries in memory while it writes them, so they serve as the expected result. Expected and Read
 * turn an entry and a stored transaction into the same one-line text through Line, which makes a
 * mismatch readable and keeps the comparison in one place. The opening balance is checked apart,
 * as the account's beginning balance. At the end the database is opened a second time to compare
 * what was stored.
 */
#include "FKDClass.h"
#include "FKDSplit.h"
#include "FKImportController.h"
#include "ModelDocument.h"
#include "RecordConversions.h"
#include "RecordSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <random>
#include <string>
#include <vector>

namespace {
// What a generated record says, as the comparison reads it: a split or the record's own category.
struct Filing {
    std::string category; // "[account]" for a transfer
    std::string className;
    std::string memo;
    int64_t cents = 0;
};

// Amounts are signed cents, negative for money going out. A check of 0 means none. With splits,
// the entry's own filing stays empty and the cents are the sum of the splits.
struct Entry {
    int year = 0, month = 0, day = 0;
    int64_t cents = 0;
    int check = 0;
    int status = 0;
    std::string payee, memo; // UTF-8
    Filing filing;
    std::vector<Filing> splits;
};

// The text that both sides of the comparison give for a transaction.
std::string Line(uint32_t day, int64_t cents, int check, int status, const std::string& payee,
                 const std::string& memo, const Filing& filing, const std::vector<Filing>& splits) {
    std::string text = fmt::format("{} {} #{} s{} P:{} M:{} L:{}/{}", day, cents, check, status, payee, memo,
                                   filing.category, filing.className);
    for (const Filing& split : splits)
        text += fmt::format(" S:{}/{} {} E:{}", split.category, split.className, split.cents, split.memo);
    return text;
}

std::string Expected(const Entry& entry) {
    return Line(Day(entry.year, entry.month, entry.day), entry.cents, entry.check, entry.status, entry.payee,
                entry.memo, entry.filing, entry.splits);
}

// Rounds to the nearest cent, because amounts come as doubles: 0.29 * 100 is slightly below 29 and
// would be cut to 28.
int64_t Cents(double amount) {
    return std::llround(amount * 100);
}

// A transfer reads as its partner's account; the partner must hold the opposite amount.
template <class Record>
std::string CategoryOf(const Record& record, const FKDTransaction::Pointer& partner, int64_t cents) {
    if (partner) {
        std::string text = "[" + partner->account()->name() + "]";
        // The added words match no generated entry, so a partner with a wrong amount fails the
        // comparison of the whole line.
        return Cents(partner->realAmount()) == -cents ? text : text + " with a partner of another amount";
    }
    return record.category() ? record.category()->fullName() : "";
}

std::string Read(const FKDTransaction::Pointer& transaction) {
    int64_t cents = Cents(transaction->realAmount());
    Filing filing;
    std::vector<Filing> splits;
    // The filing's category is left empty for a split transaction, as MakeEntry leaves it, while
    // the class below is read in both cases.
    if (transaction->hasSplits()) {
        for (const auto& split : transaction->splits()) {
            int64_t part = Cents(split->realAmount());
            splits.push_back({CategoryOf(*split, split->transferTransaction(), part),
                              split->splitClass() ? split->splitClass()->name() : "", split->memo(), part});
        }
    } else {
        filing.category = CategoryOf(*transaction, transaction->transferTransaction(), cents);
    }
    filing.className = transaction->transactionClass() ? transaction->transactionClass()->name() : "";
    // An empty text stands for no check, the 0 of Entry. std::stoi throws on a text that does not
    // begin with a number, so a wrong value here ends the test.
    int check = transaction->specific().empty() ? 0 : std::stoi(transaction->specific());
    return Line(AsPalmDate(*transaction->date()), cents, check, transaction->status(),
                transaction->payeeName(), transaction->memo(), filing, splits);
}

// A household's records and the QIF file that says them, in the shapes other programs write: line
// ends of one kind, blank and blank-only lines, blanks around values, Windows-1252 text, amounts with
// thousands separators in the point or the comma format, and an opening balance first.
class Household {
public:
    // Seeds 1 to 6 give each pairing of the three line ends with the two number formats once: seed
    // 1 is LF with commas, seed 4 LF with points.
    explicit Household(unsigned seed) : _random(seed), _comma(seed % 2 == 1) {
        const char* const ends[] = {"\r\n", "\n", "\r"};
        _end = ends[seed % 3];
    }

    std::string File(int records) {
        std::string text = "!Type:Bank" + _end;
        // From -500.00 to 5000.00. The opening record is not put into entries, since the import
        // must make it the account's beginning balance and not a transaction.
        openingCents = Pick(-50000, 500000);
        text += Lines({"D1/1/1990", "T" + Amount(openingCents), "POpening Balance", "L[Imported]"});
        for (int i = 0; i < records; ++i)
            text += Record(entries.emplace_back(MakeEntry()));
        return text;
    }

    std::vector<Entry> entries;
    int64_t openingCents = 0;

private:
    // Both bounds are included. The numbers of std::mt19937 are fixed by the standard but those of
    // the distribution are not, so a seed can give another file with another standard library.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    Filing MakeFiling(int64_t cents) {
        Filing filing{"", "", "", cents};
        // Two in ten are transfers, seven have a category and one has none. That last kind can
        // still get a class, written as "/Class 3".
        int kind = Pick(1, 10);
        if (kind <= 2)
            filing.category = Chance(50) ? "[Savings]" : "[Holiday]";
        else if (kind <= 9)
            filing.category = fmt::format("Category {}:Sub {}", Pick(0, 9), Pick(0, 3));
        // For an empty category, index 0 reads the string's terminating zero, which std::string
        // allows. Transfers get no class.
        if (filing.category[0] != '[' && Chance(40)) filing.className = fmt::format("Class {}", Pick(0, 4));
        return filing;
    }

    Entry MakeEntry() {
        Entry entry;
        entry.year = Pick(1985, 2035);
        entry.month = Pick(1, 12);
        // Stops at 28 so that the day exists in every month, February included.
        entry.day = Pick(1, 28);
        int sign = Chance(30) ? 1 : -1;
        entry.cents = sign * Pick(1, 900000);
        if (sign < 0 && Chance(20)) entry.check = Pick(1, 99999);
        entry.status = Pick(0, 2);
        entry.payee = Chance(10) ? "Caf\xC3\xA9 Ren\xC3\xA9" : fmt::format("Payee {}", Pick(0, 499));
        if (Chance(30)) entry.memo = fmt::format("memo {}, of the day", Pick(0, 99));
        if (Chance(20)) {
            // The splits make up the amount, as other programs write them.
            entry.cents = 0;
            // Two to six splits stay below the ten that a record holds, so none are joined on
            // import. All share one sign, and their sum replaces the amount drawn above.
            for (int i = Pick(2, 6); i > 0; --i) {
                Filing split = MakeFiling(sign * Pick(1, 200000));
                if (Chance(30)) split.memo = fmt::format("part {}", i);
                entry.splits.push_back(split);
                entry.cents += split.cents;
            }
        } else {
            entry.filing = MakeFiling(entry.cents);
        }
        return entry;
    }

    std::string Amount(int64_t cents) {
        // The sign is taken off first and written once: -5 cents divided by 100 would give 0 and
        // lose it. 1234567 cents become "12,345.67" or, in the comma format, "12.345,67". One
        // separator is enough, as the amounts stay below a million.
        std::string whole = std::to_string(std::llabs(cents) / 100);
        if (whole.size() > 3 && Chance(50)) whole.insert(whole.size() - 3, _comma ? "." : ",");
        return fmt::format("{}{}{}{:02}", cents < 0 ? "-" : "", whole, _comma ? "," : ".",
                           std::llabs(cents) % 100);
    }

    // Some lines carry blanks around them, and some are followed by empty or blank-only lines.
    std::string Lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += (Chance(5) ? "  " : "") + line + (Chance(5) ? " \t" : "") + _end;
            if (Chance(3)) text += _end;
            if (Chance(3)) text += "  \t" + _end;
        }
        return text + "^" + _end;
    }

    // "Category 3:Sub 1" with "Class 2" gives "Category 3:Sub 1/Class 2"; without a class there is
    // no slash.
    static std::string Category(const Filing& filing) {
        return filing.className.empty() ? filing.category : filing.category + "/" + filing.className;
    }

    std::string Record(const Entry& entry) {
        std::vector<std::string> lines{fmt::format("D{}/{}/{}", entry.month, entry.day, entry.year),
                                       "T" + Amount(entry.cents),
                                       "C" + std::string(entry.status == 1   ? "*"
                                                         : entry.status == 2 ? "X"
                                                                             : "")};
        if (entry.check) lines.push_back(fmt::format("N{}", entry.check));
        // The file is Windows-1252: é is one byte there.
        std::string payee = entry.payee;
        // Each round swaps two bytes for one that can't match again, so the loop ends once no é is
        // left.
        for (size_t at; (at = payee.find("\xC3\xA9")) != std::string::npos;)
            payee.replace(at, 2, "\xE9");
        lines.push_back("P" + payee);
        if (!entry.memo.empty()) lines.push_back("M" + entry.memo);
        lines.push_back("L" + Category(entry.filing));
        for (const Filing& split : entry.splits) {
            lines.push_back("S" + Category(split));
            if (!split.memo.empty()) lines.push_back("E" + split.memo);
            lines.push_back("$" + Amount(split.cents));
        }
        return Lines(lines);
    }

    std::mt19937 _random;
    bool _comma;
    std::string _end;
};

// Answers any name with a new account "Imported", the name under which the test looks up the
// result.
class NamedAccountChooser : public FKAccountChooser {
public:
    bool createOrSelectAccount(const std::string&) override {
        _account = FKDAccount::createNewAccount("Imported");
        return true;
    }
    std::shared_ptr<FKDAccount> account() const override { return _account; }
    bool createdNewAccount() const override { return true; }

private:
    FKDAccount::Pointer _account;
};

class NoDocument : public FKImportDocument {
    void updateTransactions() override {}
    void updateClassesAndCategories() override {}
    void selectAccount(const std::shared_ptr<FKDAccount>&) override {}
};

TEST(QIFHouseholdImport, GeneratedHouseholdsImportAsTheirFilesSay) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Each seed gets a new database, so neither the account "Imported" nor the categories of
        // an earlier household are there.
        ModelDocument model;
        Household household(seed);
        std::string path = model.folder.write("household.qif", household.File(400));
        NoDocument document;
        NamedAccountChooser chooser;
        FKImportController controller(document, chooser);
        // The settings are the same for every seed, though half the files write their amounts with
        // a comma. The importer has to tell the number format from the file.
        FKImportResult result = controller.importQif(path, {1, 0});
        ASSERT_EQ(result.code, 0) << "seed " << seed;
        // The message is evaluated only when the expectation fails, so at(0) is not reached on an
        // empty list.
        EXPECT_TRUE(result.problems.empty()) << "seed " << seed << ": " << result.problems.at(0).text;

        auto account = ModelDocument::account("Imported");
        EXPECT_EQ(Cents(account->beginningBalance()), household.openingCents) << "seed " << seed;
        std::vector<std::string> expected, imported;
        for (const Entry& entry : household.entries)
            expected.push_back(Expected(entry));
        for (const auto& transaction : account->transactions())
            imported.push_back(Read(transaction));
        // Stops here on a different count, since the loop below indexes both lists by position.
        // The dates are random, so the transactions must come back in the order of the file, not
        // of their days.
        ASSERT_EQ(imported.size(), expected.size()) << "seed " << seed;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(imported[i], expected[i]) << "seed " << seed << ", record " << i;

        // The rows say what the records in memory do: a second connection reads them from the file.
        FKDocumentDatabase reopened(model.folder.file("user.fkdatabase"));
        std::vector<std::string> stored;
        for (const auto& transaction : ModelDocument::account("Imported")->transactions())
            stored.push_back(Read(transaction));
        EXPECT_EQ(stored, imported) << "seed " << seed;
    }
}
} // namespace
