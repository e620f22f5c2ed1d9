/*
 * Runs the command-line driver as a separate process on a database file that the fixture fills
 * through the model classes, then compares its exit code and its tab-separated output. The data
 * goes in during SetUp, so the tests themselves reach the file only through the driver's commands.
 */
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// 2024-03-01 12:00:00 UTC.
constexpr double kMarchFirstNoon = 1709294400.0 - Date::kReferenceSinceUnixEpoch;

class HouseholdCommandsTest : public ::testing::Test {
protected:
    // The default accounts, with a deposit and a check on one date (the deposit made first) and a
    // void withdrawal in "Checking".
    void SetUp() override {
        // The document is local to SetUp, so it is destroyed before a test starts the driver on
        // the same file.
        FKDocumentDatabase document(path());
        auto checking = FKDAccount::findFirstByName("Checking");
        add(checking, FKDTransactionType::deposit(), 100.0, 0.0, FKDTransaction::kStatusCleared, "Employer",
            "Wages");
        auto check = add(checking, FKDTransactionType::findFirstByName("Check"), 25.5, 0.0,
                         FKDTransaction::kStatusNotCleared, "Landlord", "Housing:Rent");
        check->setCheckNumber(101);
        check->save();
        add(checking, FKDTransactionType::withdrawal(), 10.0, 86400.0, FKDTransaction::kStatusVoid, "Cafe",
            "Wages");
    }

    // The amount is given without a sign, which the type decides: the check of 25.5 appears in the
    // register as -25.50. The offset counts seconds from noon on 1 March.
    static FKDTransaction::Pointer add(const FKDAccount::Pointer& account,
                                       const std::shared_ptr<FKDTransactionType>& type, double amount,
                                       double offset, int status, const std::string& payee,
                                       const std::string& category) {
        auto t = account->createTransaction();
        t->setType(type);
        t->setAmount(amount);
        t->setDate(Date(kMarchFirstNoon + offset));
        t->setStatus(status);
        t->setPayeeName(payee);
        t->setCategory(FKDCategory::findOrCreateByFullName(category));
        t->save();
        return t;
    }

    std::string path() const { return _folder.file("user.fkdatabase"); }

    // The command's exit code, its standard output in `out`.
    int run(const std::string& arguments, std::string& out) {
        // TZ=UTC keeps the printed times the same on machines in other zones, and the quotes let
        // the output path contain spaces.
        std::string command = "TZ=UTC " + std::string(FKDRIVER_PATH) + " " + arguments + " >'" +
                              _folder.file("out") + "' 2>/dev/null";
        int status = std::system(command.c_str());
        out = _folder.read("out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchFolder _folder;
};

TEST_F(HouseholdCommandsTest, BalancesListEveryAccountThenTheMaster) {
    std::string out;
    ASSERT_EQ(run("balances '" + path() + "'", out), 0);
    // Checking holds 100.00 - 25.50 = 74.50; the void 10.00 is left out, and the last column
    // counts just the cleared deposit.
    EXPECT_EQ(out, "1\tChecking\t74.50\t100.00\n"
                   "2\tSavings\t0.00\t0.00\n"
                   "3\tCredit Card\t0.00\t0.00\n"
                   "4\tCash\t0.00\t0.00\n"
                   "master\t\t74.50\t100.00\n");
}

TEST_F(HouseholdCommandsTest, RegisterListsTheRowsInBalanceOrder) {
    std::string out;
    ASSERT_EQ(run("register '" + path() + "' checking", out), 0);
    // On the shared date the check comes before the deposit, so the balance runs -25.50, then
    // 74.50. The void row shows its amount but no balance.
    EXPECT_EQ(out, "2024-03-01 12:00:00\tCheck\t101\tLandlord\tHousing:Rent\t-25.50\t0\t-25.50\n"
                   "2024-03-01 12:00:00\tDeposit\t\tEmployer\tWages\t100.00\t1\t74.50\n"
                   "2024-03-02 12:00:00\tWithdrawal\t\tCafe\tWages\t-10.00\t3\t\n");
}

TEST_F(HouseholdCommandsTest, WrongArgumentsAreRefused) {
    std::string out;
    // An unknown account gives 1, while a missing --transactions or zero accounts gives 2.
    EXPECT_EQ(run("register '" + path() + "' Nowhere", out), 1);
    EXPECT_EQ(run("generate '" + path() + "' --accounts 2", out), 2);
    EXPECT_EQ(run("generate '" + path() + "' --transactions 10 --accounts 0", out), 2);
}

TEST_F(HouseholdCommandsTest, GenerateAddsTheHousehold) {
    std::string out;
    ASSERT_EQ(run("generate '" + path() + "' --transactions 200 --accounts 3 --seed 5", out), 0);
    ASSERT_EQ(run("balances '" + path() + "'", out), 0);
    // Four default accounts, three generated ones and the master line make 8.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4 + 3 + 1);
    EXPECT_NE(out.find("\tChecking 1\t"), std::string::npos);
}
} // namespace
