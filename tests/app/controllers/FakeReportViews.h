/*
 * Fakes for the report and budget tabs that keep the latest values their controllers sent and
 * count the calls that matter. A test sets the row or wedge fields to act as the user's selection,
 * with -1 for none. Both views pass alerts and detail sheets on to a FakeDetailSheet, so these are
 * checked in the same way for either tab.
 */
#pragma once

#include "PVBudgetView.h"
#include "PVReportView.h"

#include <string>
#include <vector>

// What the report and budget tabs were told, and the selection they answer with.
struct FakeDetailSheet {
    std::vector<std::string> alerts;
    std::string detailTitle;
    size_t detailTransactions = 0;
    int detailSheets = 0;

    void record(const std::string& title, const FKReports::TransactionList& transactions) {
        detailTitle = title;
        // Keeps the number of transactions and not the list itself. Each call overwrites the last
        // title and number, while detailSheets tells how many sheets were shown.
        detailTransactions = transactions.size();
        ++detailSheets;
    }
};

class FakeReportView : public PVReportView {
public:
    void whine(const std::string& message) override { sheet.alerts.push_back(message); }
    void showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) override {
        sheet.record(title, transactions);
    }
    void setAccountItems(const AccountItems& items, int64_t chosenAccount) override {
        accounts = items;
        chosen = chosenAccount;
    }
    // A selection belongs to one grouping. With rowGrouping at kByCategory and row at 2, asking
    // for kByCategory gives 2 and asking for another grouping gives -1.
    int selectedRow(int groupBy) const override { return groupBy == rowGrouping ? row : -1; }
    int selectedWedge() const override { return wedge; }
    void reportChanged() override { ++changes; }

    FakeDetailSheet sheet;
    AccountItems accounts;
    int64_t chosen = -1;
    int rowGrouping = FKReports::kByCategory, row = -1, wedge = -1, changes = 0;
};

class FakeBudgetView : public PVBudgetView {
public:
    void whine(const std::string& message) override { sheet.alerts.push_back(message); }
    void showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) override {
        sheet.record(title, transactions);
    }
    void setNameColumnTitle(const std::string& title) override { nameTitle = title; }
    void showIconColumn(bool show) override { iconColumn = show; }
    void budgetsChanged(int firstAmountColumn) override { firstColumn = firstAmountColumn; }
    int selectedRow() const override { return row; }
    void showBudgetSheet(const std::string& text, double amount, bool withdrawal) override {
        description = text;
        budgetSheet = {amount, withdrawal};
        ++budgetSheets;
    }

    FakeDetailSheet sheet;
    std::string nameTitle, description;
    bool iconColumn = false;
    int firstColumn = -1, row = -1, budgetSheets = 0;
    // The starting amount of -1.0 differs from a sheet shown with 0.0.
    struct {
        double amount;
        bool withdrawal;
    } budgetSheet{-1.0, false};
};
