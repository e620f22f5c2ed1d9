#pragma once

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDTransaction;
class FKReportPayee;
class FKReports;

// What a report row stands for; nothing for the "<unassigned>", "Other" and subtotal rows.
using FKReportSource = std::variant<std::monostate, std::shared_ptr<FKReportPayee>,
                                    std::shared_ptr<FKDCategory>, std::shared_ptr<FKDClass>>;

// One row of a report: the amounts of one payee, category or class, in the base currency.
class FKReportItem {
public:
    using Pointer = std::shared_ptr<FKReportItem>;
    using List = std::vector<Pointer>;
    using TransactionPointer = std::shared_ptr<FKDTransaction>;
    // The lists a calculation's rows point into for their transactions, kept as long as a row is.
    using TransactionLists = std::vector<std::shared_ptr<const std::vector<TransactionPointer>>>;

    FKReportItem(FKReports* reports, std::string shortName, std::string longName, double amount, int level);

    // The long name, or (under the engine's short names) the short name indented by level.
    std::string name() const;
    const std::string& shortName() const { return _shortName; }
    const std::string& longName() const { return _longName; }
    double amount() const { return _amount; }
    void setAmount(double amount) { _amount = amount; }
    double budgetFactor() const { return _budgetFactor; }
    void setBudgetFactor(double factor) { _budgetFactor = factor; }
    const List& children() const { return _children; }
    void setChildren(List children) { _children = std::move(children); }
    bool hasChildren() const { return !_children.empty(); }
    const FKReportSource& item() const { return _item; }
    void setItem(FKReportSource item) { _item = std::move(item); }
    bool isTotalItem() const { return _isTotalItem; }
    void setIsTotalItem(bool total) { _isTotalItem = total; }
    int level() const { return _level; }

    // The transactions whose amounts went into the row, each once, in no particular order.
    std::vector<TransactionPointer> transactions() const;
    void setTransactionLists(std::shared_ptr<const TransactionLists> lists) { _lists = std::move(lists); }
    // `transaction` lies in one of the row's transaction lists; the row points to it there, so that
    // adding touches no record.
    void addTransaction(const TransactionPointer& transaction, double amount);
    // The other row's transactions, which lie in the same lists; the amount stays as it is.
    void addTransactions(const FKReportItem& other);

    // The monthly budget: the source's, or the engine's unassigned budget for a row without one.
    double budgetAmount() const;
    // Stored (and saved) with the source, or as the engine's unassigned budget.
    void setBudgetAmount(double amount);
    double budgetAmountForPeriod() const { return budgetAmount() * _budgetFactor; }
    double budgetDifference() const { return _amount - budgetAmountForPeriod(); }
    std::string amountAsString() const;
    std::string budgetAmountForPeriodAsString() const;
    std::string budgetDifferenceAsString() const;

    // Larger amounts first.
    int compareByAmount(const FKReportItem& other) const;

private:
    FKReports* _reports;
    std::string _shortName;
    std::string _longName;
    double _amount;
    double _budgetFactor = 0.0;
    List _children;
    std::shared_ptr<const TransactionLists> _lists;
    // Into _lists; may hold a transaction more than once (one entry per split), transactions() gives
    // each once. In blocks, which a growing list neither copies nor asks the system for afresh.
    std::deque<const TransactionPointer*> _transactions;
    bool _isTotalItem = false;
    FKReportSource _item;
    int _level;
};

// Base-currency money as display text.
std::string FKReportMoneyString(double amount);
