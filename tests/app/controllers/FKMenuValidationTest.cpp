/*
 * Checks which menu items are enabled in which program state, with tables of action names and
 * expected values. The state is a plain value passed with each call, so nothing has to be set up
 * or opened. Its leading fields, as the tests fill them, are an open document, sync mode, the
 * session bus and an active tab that prints; the first run and the register's selection are set by
 * name.
 */
#include "FKMenuValidation.h"

#include <gtest/gtest.h>

namespace {
struct MenuCase {
    const char* action;
    // One expected value for each of the four states that the test below builds, in the same
    // order.
    bool withoutDocument, inSyncMode, withDocument, withoutBus;
};

// withoutBus: a document open but no session bus.
const MenuCase kCases[] = {
    {"chooseUser", true, true, true, true},      {"openCloseMainWindow", true, true, true, true},
    {"about", true, true, true, true},           {"showHelp", true, true, true, true},
    {"terminate", true, true, true, true},       {"exitSyncMode", false, true, false, false},
    {"enterSyncMode", false, true, true, false}, {"setOrChangePassword", false, false, true, true},
    {"viewDatabase", false, false, true, true},  {"showPayees", false, false, true, true},
    {"importQif", false, false, true, true},
};

TEST(FKMenuValidation, WithoutADocumentOnlyTheItemsThatNeedNoneStayOn) {
    // Two rows show the range: "exitSyncMode" is on in sync mode alone, and "enterSyncMode" needs
    // the session bus and either a document or sync mode.
    for (const MenuCase& c : kCases) {
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {false, false, true}), c.withoutDocument) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {false, true, true}), c.inSyncMode) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {true, false, true}), c.withDocument) << c.action;
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, {true, false, false}), c.withoutBus) << c.action;
    }
}
// No database opens behind the first-run wizard: it ends the first run itself.
TEST(FKMenuValidation, WhileTheWizardRunsNoItemOpensADatabase) {
    FKMenuValidation::State wizard{false, false, true};
    // The flag is the only difference from the state without a document, in which "chooseUser" and
    // "openCloseMainWindow" are enabled; here both must be off.
    wizard.firstRun = true;
    const struct {
        const char* action;
        bool enabled;
    } cases[] = {{"openCloseMainWindow", false},
                 {"chooseUser", false},
                 {"about", true},
                 {"showHelp", true},
                 {"terminate", true},
                 {"enterSyncMode", false},
                 {"newAccount", false},
                 {"showPayees", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, wizard), c.enabled) << c.action;
}

TEST(FKMenuValidation, PrintNeedsADocumentWhoseActiveTabPrints) {
    // The fourth value is what changes the answer: with a document open, "printSpecial" follows
    // the tab. The page layout does not depend on it and stays on.
    EXPECT_TRUE(FKMenuValidation::isEnabled("printSpecial", {true, false, true, true}));
    EXPECT_FALSE(FKMenuValidation::isEnabled("printSpecial", {true, false, true, false}));
    EXPECT_FALSE(FKMenuValidation::isEnabled("printSpecial", {false, false, true, true}));
    EXPECT_TRUE(FKMenuValidation::isEnabled("runPageLayout", {true, false, true, false}));
}

// New and Edit need the editor; the account and transaction items something to work on.
TEST(FKMenuValidation, RegisterItemsNeedTheirSelectionAndTheEditor) {
    const struct {
        const char* action;
        // The columns move from no selection to an account and transaction with the editor; the
        // third one has both selected but no editor, which turns off New and Edit while Delete
        // stays on.
        bool nothingSelected, accountOnly, transactionNoEditor, everything;
    } cases[] = {
        {"newTransaction", false, true, false, true},
        {"editTransaction", false, false, false, true},
        {"deleteTransaction", false, false, true, true},
        {"showAccountInfo", false, true, true, true},
        {"adjustEndingBalance", false, true, true, true},
        {"purgeTransactions", false, true, true, true},
        {"newAccount", true, true, true, true},
        {"editColumnsToShow", true, true, true, true},
        {"showOnlineSetupForCurrentAccount", false, true, true, true},
        {"downloadBankList", true, true, true, true},
    };
    // Each state has a document and the bus, so only the selection and the editor can cause a
    // difference.
    auto state = [](bool account, bool transaction, bool editor) {
        FKMenuValidation::State s{true, false, true};
        s.accountSelected = account;
        s.transactionSelected = transaction;
        s.editorAvailable = editor;
        return s;
    };
    for (const auto& c : cases) {
        // Adds the action's name to any failure in this round, as the checks below carry no
        // message of their own.
        SCOPED_TRACE(c.action);
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, state(false, false, true)), c.nothingSelected);
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, state(true, false, true)), c.accountOnly);
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, state(true, true, false)), c.transactionNoEditor);
        EXPECT_EQ(FKMenuValidation::isEnabled(c.action, state(true, true, true)), c.everything);
        // Without a document every item of this table is off, even those that need no selection,
        // such as "newAccount".
        EXPECT_FALSE(FKMenuValidation::isEnabled(c.action, {false, false, true}));
    }
}
} // namespace
