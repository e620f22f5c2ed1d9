/*
 * Checks how the controller shows an account's balance and turns a newly entered one into a change
 * of the beginning balance. FakeBalanceSheet plays the window: a test sets type and entered as the
 * user would, then reads shown, alerts and the panel state. The fixture connects sheet and
 * controller in both directions, and stored results are read back from the accounts table.
 */
#include "PVAdjustBalanceController.h"
#include "FKAmountRefusal.h"
#include "FakeSheet.h"
#include "PVAdjustBalanceView.h"
#include "RegisterFixture.h"

namespace {
class FakeBalanceSheet : public PVAdjustBalanceView, public FakeSheet {
public:
    PVPanelView& panelView() override { return *this; }
    int balanceType() const override { return type; }
    void setBalance(double amount) override { shown = amount; }
    std::optional<double> balance() const override { return entered; }
    void refuseBalance(const std::string& message) override { alerts.push_back(message); }

    int type = 0;
    double shown = -1.0;
    std::optional<double> entered;
    std::vector<std::string> alerts;
};

class PVAdjustBalanceControllerTest : public RegisterFixture {
protected:
    PVAdjustBalanceControllerTest() { sheet.controller = &controller; }

    FakeBalanceSheet sheet;
    PVAdjustBalanceController controller{sheet};
};

TEST_F(PVAdjustBalanceControllerTest, SettingTheClearedBalanceMovesTheBeginningBalance) {
    double beginning = checking->beginningBalance();
    auto deposit = make(checking, 80.0, FKDTransaction::kStatusCleared);
    deposit->setType(FKDTransactionType::deposit());
    deposit->save();
    make(checking, 5.0, FKDTransaction::kStatusNotCleared);
    document.accountRegister()->updateBalances();
    sheet.type = 1;
    controller.setAccount(checking);
    EXPECT_DOUBLE_EQ(sheet.shown, beginning + 80.0);
    sheet.type = 0;
    controller.setBalanceType();
    // Type 1 counted the cleared deposit alone, +80. Type 0 takes in the uncleared 5.0 as well,
    // which lowers the balance: 80 - 5 = 75.
    EXPECT_DOUBLE_EQ(sheet.shown, beginning + 75.0);

    sheet.type = 1;
    sheet.entered = beginning + 100.0;
    controller.showPanel();
    controller.closePanel();
    EXPECT_EQ(sheet.endCode, PVPanelController::kOK);
    // The cleared balance is to become beginning + 100 and transactions already supply 80, so the
    // beginning balance rises by 20. The text comparison needs a whole number, hence the cast and
    // the ".0".
    EXPECT_EQ(rows("SELECT beginning_balance FROM accounts WHERE name = 'Checking'"),
              std::vector<std::string>{std::to_string(static_cast<int>(beginning + 20.0)) + ".0"});
}

TEST_F(PVAdjustBalanceControllerTest, AFigureThatIsNoAmountIsRefused) {
    auto before = rows("SELECT * FROM accounts");
    controller.setAccount(checking);
    controller.showPanel();
    sheet.entered = std::nullopt; // "12a"
    controller.closePanel();
    // A refused figure leaves the sheet open for correction, and cancelling afterwards must leave
    // the table as it was.
    EXPECT_TRUE(sheet.visible);
    EXPECT_EQ(sheet.alerts, std::vector<std::string>{FKAmountRefusal("Balance")});
    controller.cancelPanel();
    EXPECT_EQ(rows("SELECT * FROM accounts"), before);
}
} // namespace
