/*
 * Joins the real transaction editor, splits and calculator controllers to fake views over a new
 * database file, for tests that derive from it. A test opens a new or saved transaction in the
 * editor, acts through controllers or fakes, then checks the result with SQL on the default
 * database or by the bytes of the file.
 */
#pragma once

#include "FKCurrencyCalculatorController.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "FKSplitsController.h"
#include "FakeEditorViews.h"
#include "PVEditOneTransactionController.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

// A new database (Checking, Savings and the default categories and types) with the editor, its splits
// sheet and its calculator over fake sheets.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The views take their controllers' addresses when constructed, so the way back is set
        // here, once both exist.
        _editor.setView(&_view);
        _splits.setView(&_splitsView);
        _calculator.setView(&_calculatorView);
    }

    static FKDAccount::Pointer account(const std::string& name) { return FKDAccount::findFirstByName(name); }
    // The editor gets the account first, then the transaction, and is shown last, when it has
    // both.
    void open(const FKDAccount::Pointer& account, const FKDTransaction::Pointer& transaction, bool isNew) {
        _editor.setAccount(account);
        _editor.setTransaction(transaction, isNew);
        _editor.showPanel();
    }
    // The transaction is handed over as new and is not saved here, unlike the one from saved().
    FKDTransaction::Pointer openNew(const std::string& accountName) {
        auto in = account(accountName);
        auto transaction = in->createTransaction();
        open(in, transaction, true);
        return transaction;
    }
    // A saved transaction of the account.
    static FKDTransaction::Pointer saved(const std::string& accountName, double amount,
                                         const std::string& type, const std::string& category = {}) {
        auto transaction = account(accountName)->createTransaction();
        transaction->setAmount(amount);
        transaction->setType(FKDTransactionType::findFirstByName(type));
        transaction->setCategoryAndAdjustTransfer(FKDCategory::findOrCreateByFullName(category));
        transaction->saveTransaction();
        return transaction;
    }
    std::vector<std::vector<std::string>> rows(const std::string& sql) const {
        return ZuSqlite::defaultDatabase()->createStatement(sql)->execute();
    }
    // at() throws when the query gives no row, which fails the test instead of reading past the
    // end.
    std::string scalar(const std::string& sql) const { return rows(sql).at(0).at(0); }
    std::string accountId(const std::string& name) const {
        return std::to_string(account(name)->identifier());
    }
    std::string fileBytes() const { return ScratchFolder::readFile(_folder.file("user.fkdatabase")); }

    // Declared first, so the folder exists before the document is made in it and outlives it.
    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
    FKSplitsController _splits;
    FKCurrencyCalculatorController _calculator;
    PVEditOneTransactionController _editor{_splits, _calculator};
    FakeEditorView _view{&_editor};
    FakeSplitsView _splitsView{&_splits};
    FakeCalculatorView _calculatorView{&_calculator};
};
