#pragma once

#include "Date.h"
#include "FKReportCache.h"
#include "FKReportItem.h"
#include "NotificationCenter.h"
#include "Value.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class FKDAccount;
class FKDCategory;
class FKDTransaction;
class FKReportLedger;
class PVDateRange;

// One sort key of the report rows: "name", "amount", "budgetAmount", "budgetAmountForPeriod" or
// "budgetDifference".
struct FKReportSortKey {
    std::string key;
    bool ascending = true;
    bool operator==(const FKReportSortKey&) const = default;
};

// The months of a budget period; InternalInconsistencyException for a period without months.
double AmountToPeriodFactor(int period);

// The report engine: the income and expense of some accounts over a period, by payee, category or
// class, as a list of rows with subtotals, budgets scaled to the period and totals. Changes of the
// observable keys ("total", "reportItems", "period", ...) are posted on `changes()` with the engine as
// object. The report and budget windows derive from it.
class FKReports {
public:
    enum ViewType : int { kReportView, kBudgetView };
    enum ReportType : int { kChart, kTable };
    enum GroupBy : int { kByPayee, kByCategory, kByClass };
    enum Amounts : int { kAllAmounts, kIncome, kExpense };
    enum Period : int {
        kLast30Days,
        kLast90Days,
        kLastMonth,
        kLastQuarter,
        kLastYear,
        kThisMonth,
        kThisQuarter,
        kThisYear,
        kCustomPeriod,
    };
    using AccountList = std::vector<std::shared_ptr<FKDAccount>>;
    using TransactionList = std::vector<FKReportItem::TransactionPointer>;

    FKReports();
    virtual ~FKReports();
    FKReports(const FKReports&) = delete;
    FKReports& operator=(const FKReports&) = delete;

    int viewType() const { return _viewType; }
    void setViewType(int viewType);
    int reportType() const { return _reportType; }
    // The chart of all amounts shows the expense.
    virtual void setReportType(int reportType);
    int groupBy() const { return _groupBy; }
    virtual void setGroupBy(int groupBy);
    int period() const { return _period; }
    // Periods 0 to 7 move the dates to that period around today; the custom period keeps them.
    virtual void setPeriod(int period);
    // The budget periods 0 to 5 are the periods 2 to 7.
    int budgetPeriod() const { return _period >= 2 ? _period - 2 : 0; }
    void setBudgetPeriod(int budgetPeriod) { setPeriod(budgetPeriod + 2); }
    int amounts() const { return _amounts; }
    virtual void setAmounts(int amounts);
    Date startDate() const { return _startDate; }
    Date endDate() const { return _endDate; }
    // Sets the date and makes the period custom.
    void setStartDate(Date date);
    void setEndDate(Date date);
    virtual void internalSetStartDate(Date date);
    virtual void internalSetEndDate(Date date);
    // The flag the calculation follows; a window may answer otherwise for a kind of report.
    virtual bool showEmptyItems() const { return _showEmptyItems; }
    virtual void setShowEmptyItems(bool show);
    bool useShortNames() const { return _useShortNames; }
    void setUseShortNames(bool use);
    bool includeTotals() const { return _includeTotals; }
    void setIncludeTotals(bool include);
    const AccountList& accounts() const { return _accounts; }
    void setAccounts(const AccountList& accounts);
    void setAccount(const std::shared_ptr<FKDAccount>& account) { setAccounts({account}); }
    void setSortDescriptors(const std::vector<FKReportSortKey>& keys);
    // A table sorted anew: by name keeps children under their parents with short names, any other
    // key sorts all rows together under full names. Recalculates.
    void sortDescriptorsDidChange(const std::vector<FKReportSortKey>& keys);
    bool deferUpdates() const { return _deferUpdates; }
    void setDeferUpdates(bool defer) { _deferUpdates = defer; }
    // Holds off recalculation for a batch of settings, whatever happens in it; a batch inside another
    // leaves the outer one deferred.
    class Deferral {
    public:
        explicit Deferral(FKReports& reports) : _reports(reports), _outer(reports.deferUpdates()) {
            _reports.setDeferUpdates(true);
        }
        ~Deferral() { _reports.setDeferUpdates(_outer); }
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;

    private:
        FKReports& _reports;
        bool _outer;
    };

    // Recomputes the rows and the totals. A calculation that fails leaves no rows and zero totals,
    // and says so through calculationFailed().
    void calculate();
    const FKReportItem::List& reportItems() const { return _reportItems; }
    double total() const { return _total; }
    double totalBudget() const { return _totalBudget; }
    double totalDifference() const { return _totalDifference; }
    std::string totalAsString() const { return FKReportMoneyString(_total); }
    std::string totalBudgetAsString() const { return FKReportMoneyString(_totalBudget); }
    std::string totalDifferenceAsString() const { return FKReportMoneyString(_totalDifference); }
    bool calculationFailed() const { return _failure.has_value(); }
    // Why the last calculation failed; empty when it did not.
    std::string failureReason() const { return _failure.value_or(""); }

    std::string groupString() const;
    std::string amountsString() const;
    std::string periodString() const;
    // The monthly budget of the "<unassigned>" row, kept as a setting per grouping.
    double unassignedBudgetAmount() const;
    void setUnassignedBudgetAmount(double amount);
    // Whether to list an "<unassigned>" row of amount 0.
    virtual bool includeEmptyUnassigned(const FKReportItem& item) const;
    // Run when a setting changes while updates are not deferred.
    virtual void updateSelf() {}
    void maybeUpdateSelf();
    void reset();

    static std::vector<std::shared_ptr<FKDCategory>> categories();
    // One payee per distinct name among the payee records and the transactions.
    std::vector<std::shared_ptr<FKReportPayee>> payees() const;
    static TransactionList allTransactions();

    NotificationCenter& changes() { return _changes; }

private:
    void calculateRows();
    void announce(const char* key) { _changes.post(key, this); }
    void announceTotals();
    double budgetFactor() const;
    FKReportItem::Pointer makeItem(std::string shortName, std::string longName, int level);
    std::vector<FKReportSource> sourceObjects() const;
    FKReportItem::List itemsForSourceObjects(const std::vector<FKReportSource>& sources, int level);
    void addTransactions();
    void addAccount(FKDAccount& account, const FKReportCache::AccountRows& rows, const PVDateRange& range,
                    const FKReportLedger& ledger);
    // Adds the transaction, or each of its splits, to its row; `divisor` converts into the base
    // currency (1 for the base currency).
    void addTransaction(const FKReportCache::Row& row, const FKReportItem::TransactionPointer& transaction,
                        const FKReportLedger& ledger, double divisor);
    // The row of a transaction without splits: "<unassigned>" when it has no label.
    FKReportItem* rowForTransaction(const FKReportCache::Row& row, const FKDTransaction& transaction);
    FKReportItem* rowForCategory(const FKDCategory* category);
    FKReportItem* rowForLabel(const std::string& label) const;
    void addToItem(FKReportItem* row, const FKReportItem::TransactionPointer& transaction, double amount);
    FKReportItem::List flatten(FKReportItem::List items);
    void flattenInto(const FKReportItem::List& items, FKReportItem::List& result);
    void sortItems(FKReportItem::List& items) const;
    void calculateTotals(const FKReportItem::List& items);
    void moveSmallItemsIntoOther(FKReportItem::List& items);

    int _viewType = kReportView;
    int _reportType = kTable;
    int _groupBy = kByPayee;
    int _period = kLast30Days;
    int _amounts = kAllAmounts;
    Date _startDate;
    Date _endDate;
    bool _showEmptyItems = false;
    FKReportItem::List _reportItems;
    // The cache's transaction lists that the rows point into.
    std::shared_ptr<FKReportItem::TransactionLists> _transactionLists;
    AccountList _accounts;
    std::vector<FKReportSortKey> _sortDescriptors{{"name", true}};
    FKReportItem::Pointer _unassignedItem;
    std::unordered_map<std::string, FKReportItem::Pointer> _reportItemsByLabel;
    // The rows of the categories met so far, so that a full name is looked up once per category: by
    // number, as categories are few and numbered from 1, else (unsaved ones) by address.
    std::vector<std::optional<FKReportItem*>> _rowsByCategoryIdentifier;
    std::unordered_map<const FKDCategory*, FKReportItem*> _rowsByCategory;
    bool _useShortNames = true;
    bool _includeTotals = true;
    double _total = 0.0;
    double _totalBudget = 0.0;
    double _totalDifference = 0.0;
    bool _deferUpdates = false;
    std::optional<std::string> _failure;
    FKReportCache _cache;
    NotificationCenter _changes;
    ObserverToken _baseCurrencyObserver;
};
