/*
 * Checks purging an account's transactions by status or by date, from the sheet's OK through the
 * confirmation to the database file. The fake sheet supplies mode and day, records each message
 * and answers the confirmation at once, so a purge has finished, or been turned down, when
 * closePanel returns. A purge moves the amounts into the beginning balance, so balances read
 * before and after have to agree.
 */
#include "PVPurgeTransactionsController.h"
#include "FKRegisterActions.h"
#include "FakeSheet.h"
#include "LocalCalendar.h"
#include "PVPurgeTransactionsView.h"
#include "RegisterFixture.h"

#include <fstream>
#include <iterator>

namespace {
class FakePurgeSheet : public PVPurgeTransactionsView, public FakeSheet {
public:
    PVPanelView& panelView() override { return *this; }
    int purgeMode() const override { return mode; }
    Date purgeDate() const override { return day; }
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override {
        asked.push_back(message + " / " + action);
        // Without the call the purge does not go ahead, which is how a Cancel in the confirmation
        // looks to the controller.
        if (answerPurge) onConfirm();
    }
    void alert(const std::string& message) override { asked.push_back(message); }

    int mode = FKRegisterActions::kPurgeCleared;
    Date day;
    bool answerPurge = true;
    std::vector<std::string> asked;
};

class PVPurgeTransactionsControllerTest : public RegisterFixture {
protected:
    PVPurgeTransactionsControllerTest() {
        // The fake needs the controller and the controller needs the sheet, so this link can be
        // made only once both members exist.
        sheet.controller = &controller;
        document.accountRegister()->updateBalances();
    }
    void purge(int mode) {
        sheet.mode = mode;
        controller.showPanel();
        controller.closePanel();
    }
    // Lists the statuses of the account's undeleted transactions, sorted in the inner query so
    // that the text does not depend on the order in which they were made. With statuses 0 and 2
    // left it is "0,2".
    std::string statuses() {
        return rows("SELECT group_concat(status) FROM (SELECT status FROM transactions WHERE deleted = 0 AND "
                    "account_id = " +
                    std::to_string(checking->identifier()) + " ORDER BY status)")
            .at(0);
    }
    std::string bytes() {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    FakePurgeSheet sheet;
    // The account comes from a function, so the controller gets `checking` as it is at the time of
    // asking.
    PVPurgeTransactionsController controller{sheet, [this] { return checking; }};
};

// Each mode takes its own transactions only; the balance is the same before and after, as the file says.
TEST_F(PVPurgeTransactionsControllerTest, PurgingClearedOrReconciledKeepsTheBalance) {
    const struct {
        int mode;
        const char* left;
    } cases[] = {{FKRegisterActions::kPurgeCleared, "0,2"}, {FKRegisterActions::kPurgeReconciled, "0,1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both cases share one account, so what the case before left over has to go first, or the
        // count in the question and the statuses would be wrong.
        for (const auto& t : checking->transactions())
            if (!t->deleted()) t->deleteTransaction();
        // Statuses 0, 1 and 2, of which 1 is cleared and 2 reconciled. Every selection of 10, 20
        // and 40 has its own sum, so moving the wrong amounts into the beginning balance would
        // show.
        make(checking, 10.0, 0);
        make(checking, 20.0, 1);
        make(checking, 40.0, 2);
        std::string before = driverBalances();
        // Guards the comparison below: two texts that both lack the account would also be equal.
        ASSERT_NE(before.find("Checking"), std::string::npos);
        sheet.asked.clear();
        purge(c.mode);
        EXPECT_EQ(sheet.asked,
                  std::vector<std::string>{"Purge 1 transaction of Checking? Its amount moves into "
                                           "the beginning balance. / Purge"});
        EXPECT_EQ(sheet.endCode, PVPanelController::kOK);
        EXPECT_EQ(statuses(), c.left);
        EXPECT_EQ(driverBalances(), before);
    }
}

// The chosen day itself stays: only what is dated before its first second goes.
TEST_F(PVPurgeTransactionsControllerTest, PurgeByDateTakesWhatIsStrictlyBeforeTheDay) {
    Date midnight = LocalCalendar::startOfDay(Date::now());
    auto atMidnight = make(checking, 1.0, 0, midnight);
    auto lastSecondBefore = make(checking, 2.0, 0, midnight.addingSeconds(-1.0));
    // Noon of the chosen day: the transaction at midnight is earlier than this time and still
    // stays, so the limit is the start of the day, not the time given.
    sheet.day = midnight.addingSeconds(12 * 3600.0);
    purge(FKRegisterActions::kPurgeByDate);
    EXPECT_FALSE(atMidnight->deleted());
    EXPECT_TRUE(lastSecondBefore->deleted());
}

// The question counts what goes; with nothing to purge the user is told so and the sheet stays up.
TEST_F(PVPurgeTransactionsControllerTest, TheQuestionSpeaksOfAsManyAsGo) {
    const struct {
        int cleared;
        std::string asked;
    } cases[] = {
        {0, "There are no transactions to purge."},
        {1, "Purge 1 transaction of Checking? Its amount moves into the beginning balance. / Purge"},
        {2, "Purge 2 transactions of Checking? Their amounts move into the beginning balance. / Purge"},
    };
    // Turning the purge down leaves the question as the thing to look at, and the sheet stays up
    // in all three cases.
    sheet.answerPurge = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cleared);
        for (const auto& t : checking->transactions())
            if (!t->deleted()) t->deleteTransaction();
        for (int i = 0; i < c.cleared; ++i)
            make(checking, 10.0, FKDTransaction::kStatusCleared);
        sheet.asked.clear();
        purge(FKRegisterActions::kPurgeCleared);
        EXPECT_EQ(sheet.asked, std::vector<std::string>{c.asked});
        EXPECT_TRUE(sheet.visible);
    }
}

TEST_F(PVPurgeTransactionsControllerTest, CancelInTheConfirmationLeavesTheFileAsItWas) {
    make(checking, 10.0, 1);
    // Taken after the transaction is made, so a difference could come only from the purge that was
    // turned down; comparing bytes also catches a write that leaves the rows alike.
    std::string before = bytes();
    sheet.answerPurge = false;
    purge(FKRegisterActions::kPurgeCleared);
    EXPECT_EQ(sheet.asked.size(), 1u);
    EXPECT_TRUE(sheet.visible);
    EXPECT_EQ(bytes(), before);
}
} // namespace
