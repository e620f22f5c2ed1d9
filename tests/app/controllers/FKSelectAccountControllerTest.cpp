/*
 * Drives the account chooser through a fake sheet, so that its name rules, its two ways of
 * answering and its memory of the last way are tested without a window. A test calls ask(), plays
 * the user by writing the sheet's fields, then ends the sheet with closePanel() or cancelPanel().
 * The controller calls back into the fixture, which records the answer. What was saved is then
 * looked up in a database in a scratch folder.
 */
#include "FKSelectAccountController.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDocumentDatabase.h"
#include "FakePanel.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The sheet as the controller sees it; the main window has `mainSelection` selected.
class FakeSelectAccountSheet : public FKSelectAccountView, public FakePanel {
public:
    FakeSelectAccountSheet() : FakePanel("chooser") {}
    PVPanelView& panelView() override { return *this; }
    std::string newAccountName() const override { return typed; }
    void setNewAccountName(const std::string& text) override { typed = text; }
    std::shared_ptr<FKDAccount> selectedAccount() const override { return selected; }
    // Copies mainSelection at the moment the controller asks for it, so a test must set
    // mainSelection before ask() to have it offered.
    void selectMainWindowAccounts() override { selected = mainSelection; }
    void setAllowsEmptySelection(bool allows) override { allowsEmpty = allows; }
    void clearSelection() override { selected = nullptr; }
    void showUseExistingAccount(bool useExisting) override { showsExisting = useExisting; }
    void refuseNewAccountName(const std::string& message) override { alerts.push_back(message); }

    std::string typed;
    std::shared_ptr<FKDAccount> selected, mainSelection;
    bool allowsEmpty = false;
    bool showsExisting = false;
    std::vector<std::string> alerts;
};

class FKSelectAccountControllerTest : public ::testing::Test {
protected:
    // The controller is built from the sheet, so the link back can be made only here, once both
    // exist.
    FKSelectAccountControllerTest() { sheet.controller = &controller; }

    // Runs the chooser; the answer lands in `answer`.
    void ask(const std::string& proposedName) {
        // Cleared so that a second ask() in one test has to bring its own callback. The other
        // answer fields keep their old values until then.
        answered = false;
        controller.createOrSelectAccount(
            proposedName, [this](const FKDAccount::Pointer& account, bool created) {
                answered = true;
                answer = account;
                answerCreated = created;
                // Looked up during the callback, so it shows what the database held at the moment
                // of the answer. A null account leaves it null as well.
                categoryAtAnswer = account ? FKDCategory::findFirstByName(account->categoryName()) : nullptr;
            });
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // database file in it, and the held answer goes before the database does.
    ScratchFolder folder;
    FKDocumentDatabase database{folder.file("user.fkdatabase")};
    FakeSelectAccountSheet sheet;
    FKSelectAccountController controller{sheet};
    bool answered = false;
    FKDAccount::Pointer answer;
    bool answerCreated = false;
    FKDCategory::Pointer categoryAtAnswer;
};

TEST_F(FKSelectAccountControllerTest, NewNamesAreRefusedByTheNameRules) {
    const std::string invalid = "That's not a valid account name. An account name must be between 1 and 25 "
                                "characters in length and cannot contain any of the following characters: "
                                "\\/:*?<>|.";
    const std::string taken = "Another account already has that name. Account names must differ in more "
                              "than the case of their letters.";
    // The length limit is tried from both sides: 25 letters pass and 26 fail. "savings" counts as
    // taken although the test makes no account, so a fresh database must already hold that name in
    // some mix of case.
    struct Case {
        std::string name;
        std::string refusal; // empty: accepted
    } cases[] = {
        {std::string(26, 'x'), invalid}, {"", invalid},     {"a/b", invalid}, {"savings", taken},
        {std::string(25, 'x'), ""},      {"Savings 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FKSelectAccountController::refusalOfNewName(c.name).value_or(""), c.refusal);
    }
}

TEST_F(FKSelectAccountControllerTest, ARefusedNameAlertsAndKeepsTheSheet) {
    ask(std::string(26, 'x'));
    EXPECT_FALSE(sheet.showsExisting);
    EXPECT_EQ(sheet.typed, std::string(25, 'x')) << "the proposal is sanitised";
    // Written straight into the sheet, past the sanitising, so that closePanel() itself has to
    // refuse the 26 letters.
    sheet.typed = std::string(26, 'x');
    controller.closePanel();
    EXPECT_EQ(sheet.alerts.size(), 1u);
    EXPECT_TRUE(sheet.visible);
    EXPECT_FALSE(answered);
    EXPECT_EQ(FKDAccount::findFirstByName(std::string(26, 'x')), nullptr);
}

// The answer is a new, unsaved account: the import makes it, with its account category, in its own
// transaction, so that a refused or killed import leaves none.
TEST_F(FKSelectAccountControllerTest, AGoodNewNameIsAnsweredAsAnAccountForTheImportToMake) {
    ask("");
    controller.createNewAccount();
    EXPECT_TRUE(sheet.allowsEmpty);
    EXPECT_EQ(sheet.selected, nullptr);
    sheet.typed = "Savings 2";
    controller.closePanel();
    EXPECT_FALSE(sheet.visible);
    ASSERT_TRUE(answered);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answerCreated);
    EXPECT_EQ(answer->name(), "Savings 2");
    EXPECT_TRUE(answer->newRecord());
    EXPECT_EQ(FKDAccount::findFirstByName("Savings 2"), nullptr);
    EXPECT_EQ(categoryAtAnswer, nullptr);
}

TEST_F(FKSelectAccountControllerTest, TheExistingWayTakesTheSelectionOrNothing) {
    sheet.mainSelection = FKDAccount::findFirstByName("Cash");
    ask("");
    EXPECT_TRUE(sheet.showsExisting);
    EXPECT_FALSE(sheet.allowsEmpty);
    EXPECT_EQ(sheet.selected, sheet.mainSelection) << "the main window's selection is offered first";
    controller.closePanel();
    EXPECT_EQ(answer, sheet.mainSelection);
    EXPECT_FALSE(answerCreated);

    // answer still holds the first round's account, so the null expected below can come only from
    // the second callback.
    sheet.mainSelection = nullptr;
    ask("");
    controller.closePanel();
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, nullptr);
}

TEST_F(FKSelectAccountControllerTest, AProposedNameStartsNewAndAnEmptyOneKeepsTheLastWay) {
    sheet.mainSelection = FKDAccount::findFirstByName("Cash");
    ask("Holiday");
    EXPECT_FALSE(controller.usesExistingAccount());
    EXPECT_EQ(sheet.selected, nullptr);
    controller.cancelPanel();
    // Cancelling still calls back, with no account, so the caller learns that the sheet has ended.
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(FKDAccount::findFirstByName("Holiday"), nullptr);

    ask("");
    EXPECT_FALSE(controller.usesExistingAccount()) << "the last way";
    EXPECT_EQ(sheet.typed, "");
    // A click into the list switches to the existing account.
    sheet.selected = sheet.mainSelection;
    // Setting the sheet's field tells the controller nothing; this call is what moves it off the
    // new name.
    controller.selectionDidChange();
    EXPECT_TRUE(controller.usesExistingAccount());
    EXPECT_TRUE(sheet.showsExisting);
    controller.closePanel();
    EXPECT_EQ(answer, sheet.mainSelection);

    ask("");
    EXPECT_TRUE(controller.usesExistingAccount());
}
} // namespace
