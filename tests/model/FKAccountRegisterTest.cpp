#include "FKAccountRegister.h"

#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKHouseholdGenerator.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {
// A counted row's identifier, running balance and category column, as text so that a failure shows
// them.
using Rows = std::vector<std::tuple<int64_t, std::string, std::string>>;

class FKAccountRegisterTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // Each account's counted rows as the shared register of a fully opened file gives them, with every
    // transfer partner at hand.
    void SetUp() override {
        FKDocumentDatabase document(path());
        FKHouseholdGenerator::generate(1500, 4, GetParam());
        const FKRegister& reg = *document.accountRegister();
        for (const auto& account : reg.accounts())
            for (const FKDTransaction* t : reg.transactionsInBalanceOrder(*account))
                _shared[account->name()].emplace_back(
                    t->identifier(), reg.runningBalanceForTransaction(*t)->description(),
                    const_cast<FKDTransaction&>(*t).categoryFullNameForDisplay());
    }
    std::string path() const { return _folder.file("h.fkdatabase"); }

    ScratchFolder _folder;
    std::map<std::string, Rows> _shared;
};

// The same rows and running balances as the shared register, from the account's transactions alone
// (no other account's are read), with every void one placed among them in balance order; the
// transfer partners read for them show the same categories.
TEST_P(FKAccountRegisterTest, GivesTheSharedRegistersRowsFromTheAccountAlone) {
    for (const auto& [name, expected] : _shared) {
        FKDocumentDatabase document(path(), FKDocumentDatabase::Intent::OpenExisting,
                                    FKDocumentDatabase::Contents::ListsOnly);
        ASSERT_EQ(document.accountRegister(), nullptr);
        auto account = FKDAccount::findFirstByName(name);
        FKAccountRegister reg(*account);
        size_t othersHeld = 0;
        FKDTransaction::existingObjects().forEach([&](ZuObjectKey, const std::shared_ptr<ZuBase>& held) {
            auto& t = static_cast<const FKDTransaction&>(*held);
            othersHeld += t.kind() == FKDTransaction::kKindRegister && t.account() != account;
        });
        EXPECT_EQ(othersHeld, 0u) << name;
        FKDTransaction::readTransferPartners(*account);
        Rows counted;
        size_t voided = 0;
        for (size_t row = 0; row < reg.rows().size(); ++row) {
            const FKDTransaction* t = reg.rows()[row];
            auto running = reg.runningBalanceAt(row);
            EXPECT_EQ(running.has_value(), !t->isVoid()) << name << " " << t->identifier();
            if (running)
                counted.emplace_back(t->identifier(), running->description(),
                                     const_cast<FKDTransaction&>(*t).categoryFullNameForDisplay());
            else
                ++voided;
        }
        EXPECT_EQ(counted, expected) << name;
        EXPECT_GT(voided, 0u) << name;
        EXPECT_TRUE(std::is_sorted(reg.rows().begin(), reg.rows().end(), [](const auto* a, const auto* b) {
            return a->compareForBalanceOrder(*b) < 0;
        })) << name;
        size_t registerRows = std::count_if(
            account->transactionRecords().begin(), account->transactionRecords().end(), [](const auto& r) {
                return static_cast<const FKDTransaction&>(*r).kind() == FKDTransaction::kKindRegister;
            });
        EXPECT_EQ(reg.rows().size(), registerRows) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FKAccountRegisterTest, ::testing::Values(1u, 7u, 42u));
} // namespace
