#pragma once

#include "FKReports.h"
#include "Value.h"

#include <string>
#include <vector>

class PVPeriodGroupView;
class UserDefaults;

// The part the report and budget tabs share over the engine: the rows' transactions in the detail
// sheet, the texts of a print and the user defaults each tab keeps its choices in.
class PVPeriodGroupController : public FKReports {
public:
    static constexpr const char* kSelectItemMessage =
        "You must select an item (and only one) to use this command";

    // Neither is owned.
    PVPeriodGroupController(UserDefaults& defaults, PVPeriodGroupView& view);

    // The first time: the period becomes -1, so that the next setPeriod always applies; answers whether
    // it was the first time.
    virtual bool initializeForFirstReport();
    bool initialized() const { return _initialized; }

    // A double-click on a row: the row's transactions in the detail sheet, or the alert without a row.
    void showDetail();
    // Fills transactions() and the title from the row detailItem() gives; false without one.
    bool updateDetailTransactions();
    const TransactionList& transactions() const { return _transactions; }
    const std::string& detailsTitle() const { return _detailsTitle; }
    // A transaction may have been edited in the sheet.
    void detailsClosed() { updateSelf(); }

    // The header of a print: the account and today's date, then grouping, period and amounts.
    std::vector<std::string> titleLines() const;
    virtual std::string accountString() const = 0;
    virtual std::string summary() const = 0;

protected:
    // The row whose transactions the detail sheet lists; nullptr when none is selected.
    virtual FKReportItem::Pointer detailItem() const = 0;
    // Stores `value` under `key` when it differs from the setting's current value.
    void remember(const char* key, const Value& value, bool changed);
    int storedInteger(const char* key) const;
    UserDefaults& defaults() const { return _defaults; }
    PVPeriodGroupView& view() const { return _view; }

private:
    UserDefaults& _defaults;
    PVPeriodGroupView& _view;
    TransactionList _transactions;
    std::string _detailsTitle;
    bool _initialized = false;
};
