/*
 * Gives register tests a new document in a scratch folder, with helpers that create transactions
 * through the model and others that read the result back from the file. rows() and count() query
 * it with SQL, and driverBalances() runs a separate program on it, so both see what was saved and
 * not what the objects in memory hold.
 */
#pragma once

#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "ScratchFolder.h"
#include "SqlFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A new database with its default accounts, and transactions made in them as a test needs.
class RegisterFixture : public ::testing::Test {
protected:
    static FKDAccount::Pointer account(const std::string& name) { return FKDAccount::findFirstByName(name); }

    // A saved withdrawal.
    static FKDTransaction::Pointer make(const FKDAccount::Pointer& in, double amount, int status = 0,
                                        std::optional<Date> date = std::nullopt,
                                        const std::string& memo = "") {
        auto transaction = in->createTransaction();
        transaction->setType(FKDTransactionType::withdrawal());
        transaction->setAmount(amount);
        transaction->setStatus(status);
        transaction->setPayeeName(std::string("Payee"));
        transaction->setMemo(memo);
        // Without a date the transaction keeps the one it was created with.
        if (date) transaction->setDate(*date);
        transaction->save();
        return transaction;
    }
    // A withdrawal in `from` with a split of 30 transferred to `to`: its partner there is a split transfer.
    static FKDTransaction::Pointer splitSource(const FKDAccount::Pointer& from,
                                               const FKDAccount::Pointer& to) {
        auto source = make(from, 50.0);
        // The two splits add up to the whole amount, 30 + 20 = 50. Only the first names the
        // category of the other account, which makes it a transfer; the second has just a memo.
        source->updateSplitAtIndex(0, to->category(), nullptr, std::nullopt, 30.0);
        source->updateSplitAtIndex(1, nullptr, nullptr, std::string("rest"), 20.0);
        source->saveTransaction();
        return source;
    }
    // Returns the first split transfer in the account, or null if there is none, so check the
    // result before using it.
    static FKDTransaction::Pointer splitTransferIn(const FKDAccount::Pointer& in) {
        for (const auto& transaction : in->transactions())
            if (transaction->splitTransfer()) return transaction;
        return nullptr;
    }

    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }
    // The condition is appended after an AND, so one that contains OR needs its own parentheses.
    // The count comes back as text, such as "2".
    std::string count(const std::string& where) {
        return rows("SELECT count(*) FROM transactions WHERE deleted = 0 AND " + where).at(0);
    }
    // What the driver reads from the file: each account's balance and cleared balance.
    std::string driverBalances() {
        std::string output;
        FILE* pipe = ::popen((std::string(FKDRIVER_PATH) + " balances '" + path + "'").c_str(), "r");
        // If the pipe can't be opened the result is empty, and a comparison with expected balances
        // fails.
        if (!pipe) return output;
        char buffer[512];
        // A line longer than the buffer arrives in pieces, which the appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
        return output;
    }

    // Each member needs the ones before it: the path lies in the folder, the document opens the
    // path, and the accounts are looked up once the document is open. Keep this order.
    ScratchFolder folder;
    std::string path = folder.file("user.fkdatabase");
    FKDocumentDatabase document{path};
    FKDAccount::Pointer checking = account("Checking"), savings = account("Savings");
};
