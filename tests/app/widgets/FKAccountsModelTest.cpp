/*
 * Checks that the account list keeps its order, rows and selection right while accounts are
 * renamed and added. The changes are saved through the records and the model is not told directly,
 * so the new lists show that it follows saves by itself. Qt's model tester watches along in each
 * test.
 */
#include "FKAccountsModel.h"
#include "FKDAccount.h"
#include "FKDMigrationHandler.h"
#include "PVAccountsController.h"
#include "ScratchDatabase.h"

#include <QItemSelectionModel>

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {
class FKAccountsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        for (const char* name : {"savings", "Cash", "Checking"})
            FKDAccount::create({{"name", Value(name)}})->save();
        // The accounts are saved first, so the model has to load them when it is made; the tester,
        // in Fatal mode, aborts the run at the first inconsistency it finds.
        model = std::make_unique<FKAccountsModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QStringList names() const {
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->data(model->index(row, 0)).toString();
        return shown;
    }

    // Destruction runs in reverse: the tester goes first, then the model, and the database last.
    ScratchDatabase database;
    std::unique_ptr<FKAccountsModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FKAccountsModelTest, ListsTheAccountsByNameBlindToCase) {
    EXPECT_EQ(names(), (QStringList{"Cash", "Checking", "savings"}));
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_EQ(model->rowOf(model->accountAt(2)), 2);
    EXPECT_EQ(model->accountAt(3), nullptr);
}

TEST_F(FKAccountsModelTest, FollowsARenameAndANewAccount) {
    auto cash = model->accountAt(0);
    cash->setName("Wallet");
    cash->save();
    // Byte order would put "Wallet" before "savings", as capitals sort first; a comparison blind
    // to case gives this order.
    EXPECT_EQ(names(), (QStringList{"Checking", "savings", "Wallet"}));
    EXPECT_EQ(model->rowOf(cash), 2);

    FKDAccount::create({{"name", Value("Brokerage")}})->save();
    EXPECT_EQ(names(), (QStringList{"Brokerage", "Checking", "savings", "Wallet"}));
}
TEST_F(FKAccountsModelTest, TheSelectedAccountStaysSelectedWhenTheListChanges) {
    QItemSelectionModel selection(model.get());
    PVAccountsController controller(*model, selection);
    EXPECT_EQ(controller.selectedAccount(), nullptr);
    auto checking = model->accountAt(1);
    controller.selectAccount(checking);
    EXPECT_EQ(controller.selectedAccount(), checking);

    FKDAccount::create({{"name", Value("Brokerage")}})->save(); // moves Checking down a row
    // Checking went from row 1 to row 2 and row 1 is now Cash, so a remembered row number would
    // give the wrong account.
    EXPECT_EQ(controller.selectedAccount(), checking);
    EXPECT_EQ(selection.selectedRows().size(), 1);

    controller.selectAccount(nullptr);
    EXPECT_EQ(controller.selectedAccount(), nullptr);
}
} // namespace
