/*
 * Drives imports by hand through a view that never answers by itself. A menu action asks for a
 * file, the chosen file leads to one or more account questions, and only after the last answer are
 * rows written and a summary or an error alerted. The view stores each callback, so a test can
 * check the database and the guard while a question is open, and can also drop the callback, which
 * ends the import like a cancel. The guard must be busy from the menu action until the import
 * ends, whichever way it ends.
 */
#include "FKImportActions.h"

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {
// The import needs a document to refresh; the tests look at the database and the view instead, so
// its calls do nothing.
class QuietDocument : public FKImportDocument {
public:
    void updateTransactions() override {}
    void updateClassesAndCategories() override {}
    void selectAccount(const std::shared_ptr<FKDAccount>&) override {}
};

// Keeps each question open until the test answers it, and notes what held while it was open.
class FakeImportView : public FKImportView {
public:
    explicit FakeImportView(FKWorkInProgress& guard) : _guard(guard) {}

    void chooseFile(FKFileType type, FileChosen chosen) override {
        types.push_back(type);
        // Stored by move, so the view holds the pending import until a test answers or drops it.
        fileChosen = std::move(chosen);
    }
    void chooseAccount(const std::string& proposedName, AccountChosen chosen) override {
        proposed.push_back(proposedName);
        // SQLite reports autocommit as 0 while a transaction is open, so true is recorded when the
        // question was asked inside one.
        inTransaction.push_back(sqlite3_get_autocommit(ZuSqlite::defaultDatabase()->rawDatabaseHandle()) ==
                                0);
        guardHeld.push_back(_guard.busy());
        accountChosen = std::move(chosen);
    }
    void alert(const std::string& message) override { alerts.push_back(message); }
    void inform(const std::string& message) override { alerts.push_back(message); }
    void ask(const std::string& message, const std::string& action, const std::string& refusal,
             std::function<void()> onConfirm) override {
        questions.push_back(message + " [" + action + "/" + refusal + "]");
        confirm = std::move(onConfirm);
    }

    // Answers the open account question; the answer may ask the next.
    void answer(const std::string& account) {
        // The callback is taken out before it runs, because running it may store the next question
        // in the same member. Calling it in place would overwrite a function while it executes,
        // and clearing it afterwards would lose the new question.
        AccountChosen chosen = std::exchange(accountChosen, nullptr);
        // An empty name answers with no account, which the import takes as Cancel.
        chosen(account.empty() ? nullptr : FKDAccount::findFirstByName(account), false);
    }
    void pick(const std::optional<std::string>& path) { std::exchange(fileChosen, nullptr)(path); }

    std::vector<FKFileType> types;
    std::vector<std::string> proposed;
    std::vector<bool> inTransaction, guardHeld;
    std::vector<std::string> alerts, questions;
    std::function<void()> confirm;
    FileChosen fileChosen;
    AccountChosen accountChosen;

private:
    // Only a reference, so the guard must outlive the view; the fixture declares it first.
    FKWorkInProgress& _guard;
};

// One QIF text with two account blocks of one transaction each, so a single file raises two
// account questions.
const char* const kTwoNewAccounts = "!Account\nNHoliday\n^\n!Type:Bank\nD3/8/2009\nT-5\n^\n"
                                    "!Account\nNTravel\n^\n!Type:Bank\nD3/9/2009\nT-6\n^\n";
const char* const kPlain = "!Type:Bank\nD3/7/2009\nT-12.50\n^\n";

class FKImportActionsTest : public ::testing::Test {
protected:
    // Gives the count as text, the first column of the only row, which is why the tests compare it
    // with "0" or "2".
    std::string rows(const std::string& table = "transactions") {
        return database.database()->createStatement("SELECT count(*) FROM " + table)->execute().at(0).at(0);
    }

    ScratchFolder folder;
    FKDocumentDatabase database{folder.file("user.fkdatabase")};
    UserDefaults defaults{folder.file("defaults.plist")};
    RunLoopMainThread mainThread;
    FKWorkInProgress guard{mainThread};
    QuietDocument document;
    FakeImportView view{guard};
    // Built last, on references to the four objects above it.
    FKImportActions actions{document, view, guard, defaults};
};

TEST_F(FKImportActionsTest, EveryQuestionComesBeforeAnyRowUnderTheGuardAndOutsideATransaction) {
    std::string file = folder.write("two.qif", kTwoNewAccounts);
    actions.importQif();
    EXPECT_TRUE(guard.busy()) << "from the menu action on";
    view.pick(file);
    view.answer("Savings");
    // The first account is already known here, yet nothing is written, since the question for
    // "Travel" is still open.
    EXPECT_EQ(rows(), "0");
    view.answer("Cash");
    EXPECT_EQ(view.proposed, (std::vector<std::string>{"Holiday", "Travel"}));
    EXPECT_EQ(view.inTransaction, (std::vector<bool>{false, false}));
    EXPECT_EQ(view.guardHeld, (std::vector<bool>{true, true}));
    EXPECT_EQ(rows(), "2");
    EXPECT_EQ(view.alerts, std::vector<std::string>{"2 transactions imported into Savings, Cash; 0 skipped "
                                                    "(already there); 0 new categories, 0 new payees."});
    EXPECT_FALSE(guard.busy()) << "to the end only";
}

TEST_F(FKImportActionsTest, CancelAtAnyStepImportsNothingAndTellsNothing) {
    std::string file = folder.write("two.qif", kTwoNewAccounts);
    actions.importQif();
    // Cancelling at the file step must stop the import before an account question and release the
    // guard.
    view.pick(std::nullopt);
    EXPECT_TRUE(view.proposed.empty());
    EXPECT_FALSE(guard.busy());

    actions.importQif();
    view.pick(file);
    view.answer("Savings");
    // Cancelling the second question also discards the answer given for the first, so no part of
    // the file is imported.
    view.answer("");
    EXPECT_EQ(view.proposed.size(), 2u);
    EXPECT_EQ(rows(), "0");

    // A dropped question counts as Cancel too.
    actions.importCsv();
    view.pick(folder.write("a.csv", "\"3/7/2009\",\"\",\"Shop\",\"\",\"\",\"\",\"\",\"-1\"\n"));
    // Destroying the callback unanswered must release the guard; if it did not, the program would
    // stay busy with nobody left to answer.
    view.accountChosen = nullptr;
    EXPECT_FALSE(guard.busy());
    EXPECT_EQ(rows(), "0");
    EXPECT_TRUE(view.alerts.empty());
}

TEST_F(FKImportActionsTest, CsvAndOfxAskTheirOneQuestionWithTheEmptyName) {
    actions.importCsv();
    view.pick(folder.write("a.csv", "\"3/7/2009\",\"\",\"Shop\",\"\",\"\",\"\",\"\",\"-1\"\n"));
    view.answer("Cash");
    actions.importOfx();
    // The account question comes before the content is refused: it is asked and answered here, and
    // the error follows.
    view.pick(folder.write("a.ofx", "<BOGUS>"));
    view.answer("Cash");
    EXPECT_EQ(view.types, (std::vector<FKFileType>{FKFileType::Csv, FKFileType::Ofx}));
    EXPECT_EQ(view.proposed, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(view.inTransaction, (std::vector<bool>{false, false}));
    // The one transaction is the CSV row; the refused OFX text adds none.
    EXPECT_EQ(FKDAccount::findFirstByName("Cash")->transactions().size(), 1u);
    ASSERT_EQ(view.alerts.size(), 2u);
    EXPECT_EQ(view.alerts[0],
              "1 transaction imported into Cash; 0 skipped (already there); 0 new categories, "
              "1 new payee.");
    EXPECT_EQ(view.alerts[1], "Import could not complete because of an error.\n"
                              "a.ofx: The file is not an OFX statement.");
}

// A file already imported is asked about, under the guard, and goes in again only on "Import".
TEST_F(FKImportActionsTest, AFileImportedBeforeIsImportedAgainOnlyWhenTheUserSaysSo) {
    std::string file = folder.write("plain.qif", kPlain);
    // The first round imports the row, and the second and third each find it in Cash and ask.
    // Their questions are left open, so three rounds still give one row.
    for (int i = 0; i < 3; ++i) {
        actions.importQif();
        view.pick(file);
        view.answer("Cash");
    }
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(view.questions, (std::vector<std::string>(2, "This transaction seems to be in Cash already. "
                                                           "Import it again? [Import/Don't Import]")));
    EXPECT_TRUE(guard.busy()) << "while the question is open";
    // Only the last question can be confirmed, as the third round replaced the callback of the
    // second. Confirming it adds one row, from 1 to 2.
    std::exchange(view.confirm, nullptr)();
    EXPECT_EQ(rows(), "2");
    EXPECT_EQ(view.alerts.back(),
              "1 transaction imported into Cash; 0 skipped (already there); 0 new categories, 0 new payees.");
}

// The model's exception ends the import with the alert; the core has closed its change scope.
TEST_F(FKImportActionsTest, AnImportThatThrowsIsAlertedAndRolledBack) {
    // The trigger makes SQLite refuse every insert into the transactions table, so the failure
    // comes from the database in the middle of the import and not from the file.
    database.database()
        ->createStatement("CREATE TRIGGER refuse BEFORE INSERT ON transactions "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        ->execute();
    actions.importQif();
    view.pick(folder.write("plain.qif", kPlain));
    view.answer("Cash");
    EXPECT_EQ(view.alerts, std::vector<std::string>{"Import could not complete because of an error."});
    EXPECT_EQ(rows(), "0");
    EXPECT_FALSE(guard.busy());

    // The trigger has to go before the save below, which would otherwise fail for the same reason
    // as the import.
    database.database()->createStatement("DROP TRIGGER refuse")->execute();
    // A change scope left open would hold back the notifications, so the counter would stay at 0
    // although the save succeeds.
    int changes = 0;
    ObserverToken token = FKDTransaction::notificationCenter().addObserver(
        ZuChangedNotification, nullptr, [&](const Notification&) { ++changes; });
    FKDAccount::findFirstByName("Cash")->createTransaction()->save();
    EXPECT_GT(changes, 0) << "no change scope is left open";
}
} // namespace
