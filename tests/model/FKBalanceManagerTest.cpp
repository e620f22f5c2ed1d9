/*
 * Checks the figures a balance manager gives for one account and, when built with a null account,
 * for the master balance. The fixture stores one account with two transactions, and each test then
 * makes a register and hands it to the manager. Later changes go through the records alone, so the
 * tests show that register and manager pick them up without being told.
 */
#include "FKBalanceManager.h"

#include "FKRegister.h"
#include "MoneyModelTest.h"

namespace {
class FKBalanceManagerTest : public MoneyModelTest {
protected:
    void SetUp() override {
        MoneyModelTest::SetUp();
        checking = account("Checking");
        checking->setBeginningBalance(10.0);
        checking->setCurrentOnlineEndingBalance(99.0);
        checking->setIncludeInMasterBalance(true);
        checking->save();
        // Gives each index a figure of its own: 10 + 5 cleared = 15, less the open 2 = 13, and 99
        // online.
        auto t = transaction(checking, deposit(), 5.0);
        t->setStatus(FKDTransaction::kStatusCleared);
        t->save();
        transaction(checking, withdrawal(), 2.0);
    }
    FKDAccount::Pointer checking;
};

TEST_F(FKBalanceManagerTest, EachIndexShowsItsFigure) {
    FKRegister reg;
    FKBalanceManager manager(reg, checking);
    struct Case {
        int index;
        double figure;
    };
    // Index 7 has no figure of its own and gives the 13.0 of index 0.
    for (Case c : {Case{0, 13.0}, Case{1, 15.0}, Case{2, 99.0}, Case{7, 13.0}}) {
        manager.setIndex(c.index);
        EXPECT_EQ(manager.balanceAsMoney().doubleValue(), c.figure) << c.index;
    }
    manager.setAccount(nullptr);
    manager.setIndex(FKBalanceManager::kOnlineBalance);
    EXPECT_EQ(manager.balanceAsMoney().doubleValue(), 0.0);
    EXPECT_FALSE(manager.balanceAsMoney().currency());
}

TEST_F(FKBalanceManagerTest, FollowsTheRegister) {
    FKRegister reg;
    FKBalanceManager master(reg, nullptr);
    int announced = 0;
    auto token =
        master.propertyCenter().addObserver("balance", &master, [&](const Notification&) { ++announced; });
    // 13 + 7 = 20. The announcements need only rise above zero, not reach an exact count.
    transaction(checking, deposit(), 7.0);
    EXPECT_EQ(master.balanceAsMoney().doubleValue(), 20.0);
    EXPECT_GT(announced, 0);
    EXPECT_EQ(master.balance(), "$ 20.00");
}

TEST_F(FKBalanceManagerTest, TheMasterBalanceFollowsAChangeOfTheBaseCurrency) {
    auto dollars = currency("$", 1, 1.0);
    auto euros = currency("€", 2, 0.8);
    checking->setCurrency(dollars);
    checking->save();
    auto euro = account("Euro", euros);
    euro->setBeginningBalance(80.0);
    euro->setIncludeInMasterBalance(true);
    euro->save();
    FKRegister reg;
    FKBalanceManager master(reg, nullptr);
    // 80 euros at 0.8 to the dollar are 100 dollars, which with the 13 in the first account make
    // 113.
    EXPECT_DOUBLE_EQ(master.balanceAsMoney().doubleValue(), 113.0);

    dollars->setConversion(1.25);
    dollars->save();
    euros->becomeBase();
    // 13.00 dollars at 1.25 to the euro are 10.40 euros.
    EXPECT_NEAR(reg.masterBalance(), 90.40, 1e-9);
    EXPECT_NEAR(master.balanceAsMoney().doubleValue(), 90.40, 1e-9);
}
} // namespace
