#include "FKImportController.h"

#include "FKDPayee.h"
#include "FKDSplit.h"
#include "ModelDocument.h"
#include "RecordConversions.h"
#include "RecordSummary.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace {
// Counts what the import asks of the document, and the "changed" notifications that reach it.
class CountingDocument : public FKImportDocument {
public:
    // The null sender is meant to catch changes of whichever object posts them. The lambdas keep
    // this pointer, so the object must not move while it is observing.
    CountingDocument()
        : _transactions(FKDTransaction::notificationCenter().addObserver(
              ZuChangedNotification, nullptr, [this](const Notification&) { ++transactionChanges; })),
          _categories(FKDCategory::notificationCenter().addObserver(
              ZuChangedNotification, nullptr, [this](const Notification&) { ++categoryChanges; })) {}

    void updateTransactions() override {
        ++reloads;
        // Remembers how many changes had been posted by now, which shows whether the held
        // notifications went out before the reload.
        changesAtReload = transactionChanges;
    }
    // Called inside the import's transaction, just before it commits.
    void updateClassesAndCategories() override {
        // Throwing here fails the import after its rows were written, the latest point at which a
        // rollback can be tested.
        if (failListUpdate) throw std::runtime_error("updating the lists failed");
        ++listUpdates;
    }
    void selectAccount(const std::shared_ptr<FKDAccount>& account) override { selected.push_back(account); }

    int transactionChanges = 0;
    int categoryChanges = 0;
    int reloads = 0;
    int changesAtReload = -1;
    int listUpdates = 0;
    bool failListUpdate = false;
    std::vector<std::shared_ptr<FKDAccount>> selected;

private:
    // Declared after the counters, so these are set up before a notification can reach them, and
    // the tokens are destroyed first.
    ObserverToken _transactions;
    ObserverToken _categories;
};

// Picks the account of a name (a new, unsaved one when there is none) or cancels, from a given question on,
// and records what it was offered. The user is never asked while a database transaction is open.
class ScriptedChooser : public FKAccountChooser {
public:
    enum class Answer { Pick, Cancel };

    bool createOrSelectAccount(const std::string& proposedName) override {
        // SQLite reports autocommit as 0 while a transaction is open, so a question asked in the
        // middle of one fails here. Otherwise the transaction would stay open for as long as the
        // user thinks.
        EXPECT_NE(sqlite3_get_autocommit(ZuSqlite::defaultDatabase()->rawDatabaseHandle()), 0)
            << "asked inside a transaction";
        // Recorded before the check for a cancel, so the question that gets cancelled counts as
        // well. With cancelAfter at 2 the third question is the first whose size, 3, is beyond it.
        proposed.push_back(proposedName);
        // A cancelled question must not leave the account of the question before it.
        _chosen = nullptr;
        if (answer == Answer::Cancel && proposed.size() > cancelAfter) return false;
        std::string name = pick.empty() ? proposedName : pick;
        _chosen = ModelDocument::account(name);
        _created = !_chosen;
        // The new account is not saved here; storing it is left to the import, so that it can
        // vanish with a failed one.
        if (_created) _chosen = FKDAccount::createNewAccount(name);
        return true;
    }
    std::shared_ptr<FKDAccount> account() const override { return _chosen; }
    bool createdNewAccount() const override { return _created; }
    bool importAgain(const FKImportTally& tally) override {
        // Keeps the question as the user would read it, so that tests can compare its wording.
        againAsked.push_back(FKImportController::againQuestion(tally));
        return again;
    }

    Answer answer = Answer::Pick;
    size_t cancelAfter = 0; // questions answered before a Cancel
    std::string pick;       // empty: the proposed name
    std::vector<std::string> proposed;
    bool again = false;
    std::vector<std::string> againAsked;

private:
    FKDAccount::Pointer _chosen;
    bool _created = false;
};

// Month first with a full year, and a decimal point.
const FKFileFormats kFormats{1, 0};

class FKImportControllerTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) {
        return model.folder.write(name, text);
    }
    static void SetBeginningBalance(const std::string& name, double balance) {
        auto account = ModelDocument::account(name);
        account->setBeginningBalance(balance);
        account->save();
    }
    // The account has to exist, because the pointer is used without a check. Tests that expect an
    // account to be absent compare the pointer with null instead.
    static size_t Count(const std::string& account) {
        return ModelDocument::account(account)->transactions().size();
    }

    // The order of these members matters: the database is open before the document starts to
    // observe it, and the controller comes last because it is built from the two objects above it.
    ModelDocument model;
    CountingDocument document;
    ScriptedChooser chooser;
    FKImportController controller{document, chooser};
};

const char* const kTwoAccounts = "!Account\nNChecking\nB100.00\n^\n!Type:Bank\nD3/7/2009\nT-12.50\nPShop\n^\n"
                                 "!Account\nNHoliday\nB250.00\n^\n!Type:Bank\nD3/8/2009\nT-5\nLFood\n^\n";

TEST_F(FKImportControllerTest, AccountBlocksNameTheirAccountsAndOnlyANewOneTakesTheBalance) {
    SetBeginningBalance("Checking", 7.0);
    EXPECT_EQ(controller.importQif(File("a.qif", kTwoAccounts), kFormats).code, 0);
    // Checking is in the document already and is matched by its name, so the user is asked about
    // Holiday alone.
    EXPECT_EQ(chooser.proposed, std::vector<std::string>{"Holiday"});
    EXPECT_EQ(Count("Checking"), 1u);
    ASSERT_EQ(Count("Holiday"), 1u);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Checking")->beginningBalance(), 7.0);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Holiday")->beginningBalance(), 0.0)
        << "the balance of its block is what its transactions make up";
    // The file names its accounts itself, so the view does not jump to one of them.
    EXPECT_TRUE(document.selected.empty());
    // The lists are updated once for the import, not once for each account block.
    EXPECT_EQ(document.listUpdates, 1);
}

TEST_F(FKImportControllerTest, ABlockGivenToAnExistingAccountKeepsItsBalance) {
    // Checking is still found by name; the pick answers the one question about Holiday, whose
    // block therefore ends up in Savings.
    chooser.pick = "Savings";
    SetBeginningBalance("Savings", 3.0);
    EXPECT_EQ(controller.importQif(File("a.qif", kTwoAccounts), kFormats).code, 0);
    EXPECT_EQ(Count("Savings"), 1u);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Savings")->beginningBalance(), 3.0);
}

TEST_F(FKImportControllerTest, AFileWithoutAccountBlocksAsksForTheAccountFirst) {
    chooser.pick = "Cash";
    std::string file = File("plain.qif", "!Type:Bank\nD3/7/2009\nT-12.50\n^\nD3/8/2009\nT1,234.56\n^\n");
    EXPECT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(chooser.proposed, std::vector<std::string>{""});
    ASSERT_EQ(Count("Cash"), 2u);
    // The account the user picked is shown after the import, unlike with a file that has account
    // blocks.
    EXPECT_EQ(document.selected, std::vector{ModelDocument::account("Cash")});

    chooser.answer = ScriptedChooser::Answer::Cancel;
    // A cancel returns 0 like a success. The unchanged count is what tells them apart here.
    EXPECT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(Count("Cash"), 2u);
}

TEST_F(FKImportControllerTest, AmountsAreReadWithTheNumberFormat) {
    chooser.pick = "Cash";
    std::string file = File("plain.qif", "!Type:Bank\nD7/3/2009\nT1.234,56\n^\n");
    // Date format 3 reads the day first, so 7/3/2009 is 7 March, and number format 1 reads
    // 1.234,56 as 1234.56.
    EXPECT_EQ(controller.importQif(file, {3, 1}).code, 0);
    auto transaction = ModelDocument::account("Cash")->transactions().at(0);
    EXPECT_DOUBLE_EQ(transaction->amount(), 1234.56);
    EXPECT_EQ(AsPalmDate(*transaction->date()), Day(2009, 3, 7));
}

TEST_F(FKImportControllerTest, ChangesAreHeldAndPostedOncePerEntity) {
    chooser.pick = "Savings";
    // Two new categories and three transactions: one post for each entity.
    std::string file = File("a.qif", "!Type:Bank\nD3/7/2009\nT-12.50\nLHobbies:Models\n^\n"
                                     "D3/8/2009\nT-5\nLHobbies:Paint\n^\nD3/9/2009\nT-7\n^\n");
    EXPECT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(document.transactionChanges, 1);
    EXPECT_EQ(document.categoryChanges, 1);
    EXPECT_EQ(document.reloads, 1);
    // The one post came before the reload, so observers have heard of the changes by the time the
    // document reloads. At the initial -1 no reload would have happened.
    EXPECT_EQ(document.changesAtReload, 1);
}

// Four blocks but three names: "holiday" differs from the first block's name in case alone.
const char* const kThreeNewAccounts = "!Account\nNHoliday\nB250.00\n^\n!Type:Bank\nD3/8/2009\nT-5\n^\n"
                                      "!Account\nNTravel\n^\n!Type:Bank\nD3/9/2009\nT-6\n^\n"
                                      "!Account\nNholiday\nB999.00\n^\n!Type:Bank\nD3/10/2009\nT-7\n^\n"
                                      "!Account\nNBoat\n^\n!Type:Bank\nD3/11/2009\nT-8\n^\n";

TEST_F(FKImportControllerTest, EveryQuestionIsAskedBeforeTheImportAndOnceForEachName) {
    // Preparing reads the file and gives back the questions without storing anything; the import
    // waits for importPrepared with the answers filled in.
    std::vector<FKAccountQuestion> questions =
        controller.prepareQif(File("a.qif", kThreeNewAccounts), kFormats);
    std::vector<std::string> names;
    for (const auto& question : questions)
        names.push_back(question.proposedName);
    // In the order of the file. The second Holiday block shares the answer of the first.
    EXPECT_EQ(names, (std::vector<std::string>{"Holiday", "Travel", "Boat"}));
    EXPECT_EQ(Count("Checking"), 0u);

    // Holiday goes into a new account, Travel and Boat into Savings.
    chooser.createOrSelectAccount("Holiday");
    questions[0].account = chooser.account();
    questions[0].createdNewAccount = true;
    // Two names may be given the same account, and the blocks of both then go into it.
    questions[1].account = questions[2].account = ModelDocument::account("Savings");
    FKImportResult result = controller.importPrepared(questions);
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.problems.empty());
    // The transactions of -5 and -7, from the first and the third block.
    EXPECT_EQ(Count("Holiday"), 2u);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Holiday")->beginningBalance(), 0.0)
        << "the balance of its block is what its transactions make up";
    EXPECT_EQ(Count("Savings"), 2u);
}

TEST_F(FKImportControllerTest, CancelAtAnyQuestionImportsNothing) {
    std::string file = File("a.qif", kThreeNewAccounts);
    chooser.pick = "Savings";
    // Cancels at the first, second and third question in turn. The answers given before the cancel
    // must not have any effect either.
    for (size_t answered : {0u, 1u, 2u}) {
        chooser.answer = ScriptedChooser::Answer::Cancel;
        chooser.cancelAfter = answered;
        // The chooser compares the length of this list with cancelAfter, so questions from the
        // previous round would make it cancel too early.
        chooser.proposed.clear();
        FKImportResult result = controller.importQif(file, kFormats);
        EXPECT_EQ(result.code, 0) << answered;
        EXPECT_FALSE(FKImportController::alertMessage(result)) << answered;
        EXPECT_EQ(chooser.proposed.size(), answered + 1);
        auto rows =
            model.document.database()->createStatement("SELECT count(*) FROM transactions")->execute();
        // Counted in the database itself, across accounts, so that objects in memory cannot hide a
        // stored row.
        EXPECT_EQ(rows.at(0).at(0), "0") << answered;
    }
    EXPECT_EQ(document.reloads, 0);
}

// The document fails after the file's transactions were stored.
TEST_F(FKImportControllerTest, AnImportThatThrowsIsRolledBackAndDeliversWhatItHeld) {
    document.failListUpdate = true;
    chooser.pick = "Cash";
    std::string file = File("plain.qif", "!Type:Bank\nD3/7/2009\nT-12.50\n^\n");
    EXPECT_THROW(controller.importQif(file, kFormats), std::runtime_error);
    // The reload happens in spite of the exception, since the document may show rows that the
    // rollback has taken away.
    EXPECT_EQ(document.reloads, 1);
    EXPECT_EQ(document.transactionChanges, 1);
    EXPECT_EQ(document.categoryChanges, 0); // the first block made no category
    auto rows = model.document.database()->createStatement("SELECT count(*) FROM transactions")->execute();
    EXPECT_EQ(rows.at(0).at(0), "0");
    // If the import had left its hold on notifications in place, this save would not be posted and
    // the count would stay at 1.
    ModelDocument::account("Checking")->createTransaction()->save();
    EXPECT_EQ(document.transactionChanges, 2); // no change scope is left open
}

TEST_F(FKImportControllerTest, ACsvImportGoesIntoTheChosenAccountWholeOrNotAtAll) {
    chooser.pick = "Holiday";
    // Number format 1 is used below, so the amount is 1234.50. The category Picnic is new, which
    // makes it a trace to look for after a failed import.
    const std::string good = "\"3/7/2009\",\"\",\"Shop\",\"Picnic\",\"\",\"\",\"\",\"-1.234,50\"\n";
    std::string bad =
        File("bad.csv", good + "\"3/8/2009\",\"\",\"Bad\",\"\",\"\",\"Lost\",\"\",\"1\"\n" + good);
    FKImportResult result = controller.importCsv(bad, {1, 1});
    EXPECT_EQ(result.code, -1);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].line, 2);
    EXPECT_EQ(ModelDocument::account("Holiday"), nullptr) << "the account made for the file goes with it";
    // The first good line named Picnic, so the category must go when the file is refused.
    EXPECT_EQ(FKDCategory::findFirstByName("Picnic"), nullptr);

    ASSERT_EQ(controller.importCsv(File("good.csv", good), {1, 1}).code, 0);
    ASSERT_EQ(Count("Holiday"), 1u);
    auto transaction = ModelDocument::account("Holiday")->transactions().at(0);
    // The amount is stored without its sign; the minus in the file is kept as the withdrawal type
    // checked next.
    EXPECT_DOUBLE_EQ(transaction->amount(), 1234.5);
    EXPECT_EQ(transaction->type(), FKDTransactionType::withdrawal());
    EXPECT_EQ(document.selected.back(), ModelDocument::account("Holiday"));

    chooser.answer = ScriptedChooser::Answer::Cancel;
    // The file is the bad one, yet the cancel gives 0 and not -1: what is wrong with it is not
    // reported once the user has backed out.
    EXPECT_EQ(controller.importCsv(bad, kFormats).code, 0);
    // The refused import and the good one reloaded once each; the cancelled one did not.
    EXPECT_EQ(document.reloads, 2);
}

// The import's map of category names hears of the account categories that new transfer accounts make.
TEST_F(FKImportControllerTest, ATransferAccountMadeDuringTheImportKeepsOneCategory) {
    chooser.pick = "Checking";
    // The first transfer makes the account Travel and with it the category [Travel]. The second
    // transfer and the entry in the category list then have to find that category instead of
    // adding their own.
    std::string file =
        File("transfers.qif", "!Type:Bank\nD3/7/2009\nT-1\nLFood\n^\nD3/8/2009\nT-2\nL[Travel]\n^\n"
                              "D3/9/2009\nT-3\nL[Travel]\n^\n!Type:Cat\nN[Travel]\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    auto rows = model.document.database()
                    ->createStatement("SELECT count(*) FROM categories WHERE name = '[Travel]'")
                    ->execute();
    EXPECT_EQ(rows.at(0).at(0), "1");
    // The other sides of the two transfers.
    EXPECT_EQ(Count("Travel"), 2u);
}

TEST(FKImportControllerAlert, FollowsOnlyResultsOtherThanSuccessAndCancelAndShowsTheFirstProblem) {
    const FKProblem first{
        FKProblem::Kind::unreadableValue, "/home/ann/bank.qif", 2,
        "The date \"x\" cannot be read. Dates are read in the order set in Preferences \u25B8 Date format."};
    const FKProblem second{FKProblem::Kind::incompleteRecord, "/home/ann/bank.qif", 9, "later"};
    // 0 is a success and -128 a cancel. They stay silent even if a problem is listed.
    for (int code : {0, -128})
        EXPECT_FALSE(FKImportController::alertMessage({code, {first}})) << code;
    for (int code : {-1, -2, -3, -4, 4})
        EXPECT_EQ(FKImportController::alertMessage({code, {}}),
                  "Import could not complete because of an error.");
    // The message gives the file's name without its folders and stops after the first problem, so
    // "later" does not appear.
    EXPECT_EQ(FKImportController::alertMessage({-1, {first, second}}),
              "Import could not complete because of an error.\nbank.qif, line 2: The date \"x\" cannot be "
              "read. Dates are read in the order set in Preferences \u25B8 Date format.");
    EXPECT_EQ(
        FKImportController::alertMessage({-1, {{FKProblem::Kind::unreadableFile, "/tmp/a.qif", 0, "gone"}}}),
        "Import could not complete because of an error.\na.qif: gone");
}
} // namespace

namespace {
// The account's register transactions, as their signed amounts.
std::vector<double> Amounts(const std::string& name) {
    std::vector<double> amounts;
    for (const auto& transaction : ModelDocument::account(name)->transactions()) {
        // Uses the signed amount, since amount() gives 12.50 for a withdrawal and a deposit alike
        // and could not show the direction.
        if (!transaction->deleted()) amounts.push_back(transaction->realAmount());
    }
    return amounts;
}
} // namespace

// The common finance programs start each account block with its opening balance and write each
// transfer in both accounts' blocks; the balance of a block is the account's as the program had it.
TEST_F(FKImportControllerTest, OpeningBalancesSetTheBalanceAndATransferFromBothSidesComesOnce) {
    chooser.pick = "Checking";
    // The opening balance record is a transfer of an account to itself and turns into the
    // beginning balance instead of a transaction: 100.00 and the transfer of 5.00 make the 105.00
    // of the B line, 50.00 and -5.00 the 45.00. Some names carry a blank at one end, which must
    // not make another account.
    std::string file =
        File("both.qif", "!Account\nNChecking\nTBank\nB105.00\n^\n!Type:Bank\nD1/1/2009\nT100.00\nCX\n"
                         "POpening Balance\nL[Checking]\n^\nD1/2/2009\nT5.00\nPTransfer\nL[Savings ]\n^\n"
                         "!Account\nNSavings\nTBank\nB45.00\n^\n!Type:Bank\nD1/1/2009\nT50.00\n"
                         "POpening Balance\nL[ Savings]\n^\nD1/2/2009\nT-5.00\nC*\nMmoved\nPTransfer\n"
                         "L[Checking]\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Checking")->beginningBalance(), 100.0);
    EXPECT_DOUBLE_EQ(ModelDocument::account("Savings")->beginningBalance(), 50.0);
    EXPECT_EQ(Amounts("Checking"), std::vector<double>{5.0});
    EXPECT_EQ(Amounts("Savings"), std::vector<double>{-5.0});
    // The transfer from the Checking block has already made this transaction. The Savings block
    // then fills in its memo and status rather than adding a second one.
    auto savings = ModelDocument::account("Savings")->transactions().at(0);
    EXPECT_EQ(savings->memo(), "moved") << "the second side's own memo and status";
    EXPECT_EQ(savings->status(), FKDTransaction::kStatusCleared);
    EXPECT_EQ(FKDAccount::findFirstByName("Savings "), nullptr);
}

// Each of three accounts writes the whole transaction as it sees it.
TEST_F(FKImportControllerTest, AThreeWaySplitTransferFromEverySideComesOnce) {
    // Checking loses 10 to two accounts. Savings sees the same event as 5 received, made up of 10
    // from Checking and -5 to Travel, and Travel sees its mirror image. Taken one by one, the
    // three records would store the transfer several times.
    std::string file =
        File("split.qif",
             "!Account\nNChecking\n^\n!Type:Bank\nD8/17/2009\nT-10\nS[Savings]\n$-5\nS[Travel]\n$-5\n^\n"
             "!Account\nNSavings\n^\n!Type:Bank\nD8/17/2009\nT5\nS[Checking]\n$10\nS[Travel]\n$-5\n^\n"
             "!Account\nNTravel\n^\n!Type:Bank\nD8/17/2009\nT5\nS[Checking]\n$10\nS[Savings]\n$-5\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(Amounts("Checking"), std::vector<double>{-10.0});
    EXPECT_EQ(Amounts("Savings"), std::vector<double>{5.0});
    EXPECT_EQ(Amounts("Travel"), std::vector<double>{5.0});
}

// The whole side first, then the split side, whose split takes the whole side over.
TEST_F(FKImportControllerTest, ASplitTransferTakesOverTheWholeSideOfItsOtherAccount) {
    // The 500 that Savings received corresponds to the second split of -500 in Checking, not to
    // the whole -1000.
    std::string file =
        File("split.qif", "!Account\nNSavings\n^\n!Type:Bank\nD1/1/2011\nT500\nL[Checking]\n^\n"
                          "!Account\nNChecking\n^\n!Type:Bank\nD1/1/2011\nT-1000\nSInterest\n"
                          "$-500\nS[Savings]\n$-500\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(Amounts("Checking"), std::vector<double>{-1000.0});
    EXPECT_EQ(Amounts("Savings"), std::vector<double>{500.0});
    auto checking = ModelDocument::account("Checking")->transactions().at(0);
    auto savings = ModelDocument::account("Savings")->transactions().at(0);
    // Both ends must point at each other. The split holds the link on the Checking side, and
    // Savings remembers the index of that split, 1, because its counterpart is part of a
    // transaction.
    EXPECT_EQ(checking->splitAtIndex(1)->transferTransaction(), savings);
    EXPECT_EQ(savings->transferTransaction(), checking);
    EXPECT_TRUE(savings->splitTransfer());
    EXPECT_EQ(savings->splitTransferIndex(), 1);
}

TEST_F(FKImportControllerTest, ARefusedFileLeavesNothingBehind) {
    chooser.pick = "Notes";
    // In QIF the first letter of a line is its code, and S starts a split with a category. The
    // text thus reads as a split in the category "imple text file like this", and the refusal for
    // the lacking ^ has to undo that category as well.
    std::string file = File("notes.txt", "Simple text file like this\nwith a second line\n");
    FKImportResult result = controller.importQif(file, kFormats);
    EXPECT_EQ(result.code, -2);
    EXPECT_EQ(FKDCategory::findFirstByName("imple text file like this"), nullptr);
    EXPECT_EQ(ModelDocument::account("Notes"), nullptr) << "the account made for the file";
    EXPECT_EQ(FKImportController::alertMessage(result),
              "Import could not complete because of an error.\nnotes.txt, line 1: The transaction has no "
              "closing line \"^\".");
}

TEST_F(FKImportControllerTest, ASkippedRecordIsToldWithTheLineOfTheFirst) {
    chooser.pick = "Cash";
    std::string file =
        File("some.qif", "!Type:Bank\nD1/32/2009\nT-1\n^\nD1/2/2009\nTabc\n^\nD1/3/2009\nT-3\n^\n");
    FKImportResult result = controller.importQif(file, kFormats);
    EXPECT_EQ(result.code, 0);
    // A bad date and a bad amount cost one record each, while the third is imported and the code
    // stays 0. A CSV file with such a line is refused as a whole.
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(Amounts("Cash"), std::vector<double>{-3.0});
    // Skipped records are told in the notice that follows a success, not in an alert.
    EXPECT_FALSE(FKImportController::alertMessage(result));
    EXPECT_EQ(
        FKImportController::noticeMessage(result),
        "1 transaction imported into Cash; 0 skipped (already there); 0 new categories, 0 new payees.\n"
        "2 records could not be read and were skipped.\nsome.qif, line 2: The date \"1/32/2009\" cannot be "
        "read. Dates are read in the order set in Preferences \u25B8 Date format.");
}

// Two transfers of one day and amount in one block are two transfers, not two sides of one.
TEST_F(FKImportControllerTest, TwoLikeTransfersOfOneSideAreBothImported) {
    chooser.pick = "Checking";
    // Both records come from the Checking side, so neither may be taken for the counterpart of the
    // other.
    std::string file =
        File("like.qif", "!Type:Bank\nD1/4/2012\nT1\nL[Savings]\n^\nD1/4/2012\nT1\nL[Savings]\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    EXPECT_EQ(Amounts("Checking"), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(Amounts("Savings"), (std::vector<double>{-1.0, -1.0}));
}

TEST_F(FKImportControllerTest, JoinedSplitsAreToldWithTheirRecordsLine) {
    chooser.pick = "Cash";
    std::string record = "D1/3/2009\nT-11\n";
    // Eleven splits of -1 make up the -11 of the transaction, one more than it can hold.
    for (int i = 0; i < 11; ++i)
        record += "SFood\n$-1\n";
    FKImportResult result = controller.importQif(File("many.qif", "!Type:Bank\n" + record + "^\n"), kFormats);
    ASSERT_EQ(result.code, 0);
    auto transaction = ModelDocument::account("Cash")->transactions().at(0);
    EXPECT_DOUBLE_EQ(transaction->amount(), 11.0);
    EXPECT_EQ(transaction->splits().size(), 10u);
    // The tenth split carries the tenth and the eleventh, 1 + 1, so the sum is still 11 and no
    // amount is lost.
    EXPECT_DOUBLE_EQ(transaction->splitAtIndex(9)->amount(), 2.0);
    EXPECT_EQ(
        FKImportController::noticeMessage(result),
        "1 transaction imported into Cash; 0 skipped (already there); 0 new categories, 0 new payees.\n"
        "many.qif, line 2: The transaction has 11 splits, more than 10: the splits from the 10th on are "
        "joined into one.");
}

TEST_F(FKImportControllerTest, AnImportTellsWhatItBroughtAndItsNewPayeesReachThePayeeList) {
    // Ann is known before the import, so she counts as no new payee and her amount must stay at 0
    // in spite of the 100 in the file.
    FKDPayee::findOrCreateByName("Ann", true);
    chooser.pick = "Cash";
    // "Shop" and "shop" are one payee, because names are matched without regard to case. Yyy:Www
    // makes two categories, the parent and its child, which together with Zzz gives the three in
    // the notice.
    std::string file = File("plain.qif", "!Type:Bank\nD3/7/2009\nT-12.50\nPShop\nLZzz\n^\nD3/8/2009\nT-3\n"
                                         "Pshop\nLYyy:Www\n^\nD3/9/2009\nT100\nPAnn\n^\nD3/9/2009\nT7\n^\n");
    FKImportResult result = controller.importQif(file, kFormats);
    EXPECT_EQ(FKImportController::noticeMessage(result),
              "4 transactions imported into Cash; 0 skipped (already there); 3 new categories, 1 new payee.");
    auto shop = FKDPayee::findFirstByName("Shop");
    ASSERT_TRUE(shop);
    EXPECT_DOUBLE_EQ(shop->amount(), 3.0) << "the payee's last transaction is memorised";
    ASSERT_TRUE(shop->category());
    EXPECT_EQ(shop->category()->fullName(), "Yyy:Www");
    EXPECT_DOUBLE_EQ(FKDPayee::findFirstByName("Ann")->amount(), 0.0) << "a known payee keeps its own";
}

TEST_F(FKImportControllerTest, SummariesCountInWordsAndNameAtMostThreeAccounts) {
    struct Case {
        FKImportTally tally;
        std::string summary;
    };
    // A tally lists the accounts with their counts, then the skipped records, the new categories
    // and the new payees. With four accounts the names give way to their number, and the counts 1,
    // 2, 1 and 1 add up to 5. One of a kind is written in the singular.
    const Case cases[] = {
        {{{{"Cash", 1}}, 0, 1, 1},
         "1 transaction imported into Cash; 0 skipped (already there); 1 new category, 1 new payee."},
        {{{}, 3, 0, 0},
         "0 transactions imported; 3 skipped (already there); 0 new categories, 0 new payees."},
        {{{{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}}, 0, 2, 0},
         "5 transactions imported into 4 accounts; 0 skipped (already there); 2 new categories, 0 new "
         "payees."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKImportController::summaryMessage(c.tally), c.summary);
}

// Same day, amount and payee make a twin; a file of twins only is asked about before it goes in again.
TEST_F(FKImportControllerTest, AFileWhoseEveryRecordIsInTheAccountIsHeldBackUntilTheUserSaysSo) {
    chooser.pick = "Cash";
    std::string file = File("plain.qif", "!Type:Bank\nD3/7/2009\nT-12.50\nPShop\n^\nD3/8/2009\nT-3\n^\n");
    ASSERT_EQ(controller.importQif(file, kFormats).code, 0);
    // The same file again: both of its records have a twin in the account, so the chooser is
    // asked, and its again flag is still false.
    FKImportResult held = controller.importQif(file, kFormats);
    EXPECT_TRUE(held.heldBack);
    EXPECT_FALSE(FKImportController::noticeMessage(held));
    EXPECT_EQ(Count("Cash"), 2u);
    EXPECT_EQ(chooser.againAsked, std::vector<std::string>{
                                      "These 2 transactions seem to be in Cash already. Import them again?"});

    // With a yes the twins are stored as further transactions, which takes the count from 2 to 4.
    chooser.again = true;
    EXPECT_FALSE(controller.importQif(file, kFormats).heldBack);
    EXPECT_EQ(Count("Cash"), 4u);

    chooser.again = false;
    // The first record is a twin and the second is new. The file then goes in whole, twin
    // included, without a question: the count rises by 2, although the chooser would have said no.
    std::string more = File("more.qif", "!Type:Bank\nD3/7/2009\nT-12.50\nPShop\n^\nD3/9/2009\nT-3\n^\n");
    EXPECT_FALSE(controller.importQif(more, kFormats).heldBack) << "a file with one new record goes in";
    EXPECT_EQ(Count("Cash"), 6u);
}
