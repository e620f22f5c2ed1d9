#pragma once

#include "PVPeriodGroupController.h"
#include "PVPieChartDataSource.h"

#include <cstdint>

class FKDAccount;
class PVReportView;

// The report tab: the chosen account's (or all accounts') report as a chart or a table by payee,
// category or class. Every choice is kept in the user defaults, so the next launch opens the same
// report.
class PVReportController : public PVPeriodGroupController, public PVPieChartDataSource {
public:
    static constexpr const char* kAccountKey = "DefaultReportAccountKey";
    static constexpr const char* kAmountsKey = "DefaultReportAmountsKey";
    static constexpr const char* kTypeKey = "DefaultReportTypeKey";
    static constexpr const char* kGroupKey = "DefaultReportGroupKey";
    static constexpr const char* kShowEmptyKey = "DefaultReportShowEmptyKey";
    static constexpr const char* kPeriodKey = "DefaultReportPeriodKey";
    static constexpr const char* kStartDateKey = "DefaultReportStartDate";
    static constexpr const char* kEndDateKey = "DefaultReportEndDate";

    PVReportController(UserDefaults& defaults, PVReportView& view);

    // The stored choices, the accounts and the report, once; answers whether it ran.
    bool initializeForFirstReport() override;
    // Fills the account pop-up, choosing the stored account, and shows its report.
    void updateForNewDatabase();
    // The pop-up's choice by account identifier; 0 is all accounts.
    void accountChanged(int64_t identifier);
    int64_t chosenAccount() const { return _chosenAccount; }
    void updateReport();
    void updateSelf() override { updateReport(); }

    void setPeriod(int period) override;
    void setAmounts(int amounts) override;
    void setShowEmptyItems(bool show) override;
    void internalSetStartDate(Date date) override;
    void internalSetEndDate(Date date) override;
    void setReportType(int reportType) override;
    void setGroupBy(int groupBy) override;
    // Subtotal rows only in the category table.
    void updateIncludeTotals(int groupBy, int reportType);
    // The chart never lists empty rows.
    bool showEmptyItems() const override;
    // The amounts "All" only for the tables.
    bool canShowAll() const { return reportType() == kTable; }
    // The page of the report: 0 the chart, then the payee, category and class tables.
    int reportTabIndex() const { return reportType() == kChart ? 0 : groupBy() + 1; }

    // The rows, largest amount first: the chart's wedges.
    FKReportItem::List items() const override;

    std::string accountString() const override;
    std::string summary() const override;

protected:
    FKReportItem::Pointer detailItem() const override;

private:
    void updateAccount();
    std::shared_ptr<FKDAccount> account(int64_t identifier) const;

    PVReportView& _view;
    int64_t _chosenAccount = 0;
};
