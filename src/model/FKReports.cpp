/*
 * Calculates a report: rows of amounts and budgets per payee, category or class, for chosen
 * accounts and a date range. Setters store a changed setting and ask for an update through
 * maybeUpdateSelf; calculate rebuilds the rows from nothing. calculateRows first makes the rows
 * and files them by label, then sends each counted transaction, whole or split by split, to its
 * row, and last flattens the row tree, sums the totals and merges small rows for a chart. The
 * label map owns the rows while the category look-ups hold plain pointers to them, so reset drops
 * both together.
 */
#include "FKReports.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDCurrency.h"
#include "FKDNameComparison.h"
#include "FKDPayee.h"
#include "FKDScheduledTransaction.h"
#include "FKDSetting.h"
#include "FKDTransaction.h"
#include "FKReportLedger.h"
#include "FKReportPayee.h"
#include "InternalInconsistencyException.h"
#include "LocalDateText.h"
#include "Localized.h"
#include "Log.h"
#include "PVDateRange.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
constexpr const char* kUnassigned = "<unassigned>";
// Categories numbered below this find their rows by number.
constexpr int64_t kMostIndexedCategory = 1 << 16;
// The platform's distant past: 0001-01-01 00:00:00 UTC.
constexpr Date kDistantPast(-63114076800.0);

const char* const kPeriodLabels[] = {"Last 30 Days", "Last 90 Days", "Last Month",   "Last Quarter",
                                     "Last Year",    "This Month",   "This Quarter", "This Year"};

std::optional<PVDateRange> rangeForPeriod(int period) {
    switch (period) {
    case FKReports::kLast30Days:
        return PVDateRange::previousDays(30);
    case FKReports::kLast90Days:
        return PVDateRange::previousDays(90);
    case FKReports::kLastMonth:
        return PVDateRange::previousMonth();
    case FKReports::kLastQuarter:
        return PVDateRange::previousQuarter();
    case FKReports::kLastYear:
        return PVDateRange::previousYear();
    case FKReports::kThisMonth:
        return PVDateRange::currentMonth();
    case FKReports::kThisQuarter:
        return PVDateRange::currentQuarter();
    case FKReports::kThisYear:
        return PVDateRange::currentYear();
    // A custom period has no range of its own; setPeriod then leaves the dates as they are.
    default:
        return std::nullopt;
    }
}

// Joins lambdas into one visitor. For std::monostate the plain lambda beats the generic one, so
// name() and fullName() are needed just on the pointer alternatives.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

std::string sourceName(const FKReportSource& source) {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](const auto& object) { return std::string(object->name()); }},
                      source);
}

std::string sourceFullName(const FKReportSource& source) {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](const auto& object) { return std::string(object->fullName()); }},
                      source);
}

// Only categories have children.
std::vector<FKReportSource> sourceChildren(const FKReportSource& source) {
    std::vector<FKReportSource> children;
    if (auto category = std::get_if<std::shared_ptr<FKDCategory>>(&source))
        for (const auto& child : (*category)->children())
            children.emplace_back(child);
    return children;
}

double sortValue(const FKReportItem& item, const std::string& key) {
    if (key == "amount") return item.amount();
    if (key == "budgetAmount") return item.budgetAmount();
    if (key == "budgetAmountForPeriod") return item.budgetAmountForPeriod();
    if (key == "budgetDifference") return item.budgetDifference();
    // An unknown key makes all rows equal, so the sort leaves their order alone.
    return 0.0;
}

int compareByKey(const FKReportItem& a, const FKReportItem& b, const std::string& key) {
    if (key == "name") return FKDCompareNames(a.name(), b.name());
    double x = sortValue(a, key), y = sortValue(b, key);
    return x < y ? -1 : x > y ? 1 : 0;
}

// An amount of an account in the base currency, given the account's conversion divisor: in doubles,
// as converting each amount in decimals took a third of a report.
double toBase(double amount, double divisor) {
    if (divisor == 1.0) return amount;
    // With a divisor of 1.25, 50 becomes 40; an infinite or NaN amount becomes 0 and so cannot
    // spoil the sums.
    return std::isfinite(amount) ? amount / divisor : 0.0;
}

bool acceptsAmount(int amounts, double amount) {
    switch (amounts) {
    case FKReports::kAllAmounts:
        return true;
    case FKReports::kIncome:
        return amount >= 0.0;
    case FKReports::kExpense:
        return amount <= 0.0;
    default:
        return false;
    }
}
} // namespace

// The months in a period, by which a monthly budget is multiplied: 200 a month is 600 for a
// quarter. The 30 and 90 day periods and the custom one have no fixed number of months and throw,
// which stops a calculation in the budget view.
double AmountToPeriodFactor(int period) {
    switch (period) {
    case FKReports::kLastMonth:
    case FKReports::kThisMonth:
        return 1.0;
    case FKReports::kLastQuarter:
    case FKReports::kThisQuarter:
        return 3.0;
    case FKReports::kLastYear:
    case FKReports::kThisYear:
        return 12.0;
    default: {
        std::string reason = "invalid period " + std::to_string(period);
        logWarning(reason);
        throw InternalInconsistencyException(reason);
    }
    }
}

// The default dates leave the range open at both ends. Rows hold amounts already converted, so a
// change of the base currency needs a whole new calculation.
FKReports::FKReports()
    : _startDate(kDistantPast), _endDate(FKDScheduledTransaction::kDistantFuture),
      _baseCurrencyObserver(NotificationCenter::defaultCenter().addObserver(
          kBaseCurrencyChangedNotification, nullptr, [this](const Notification&) { calculate(); })) {}

FKReports::~FKReports() = default;

// Settings

void FKReports::setViewType(int viewType) {
    if (viewType == _viewType) return;
    _viewType = viewType;
    maybeUpdateSelf();
}

void FKReports::setReportType(int reportType) {
    if (reportType == _reportType) return;
    _reportType = reportType;
    announce("reportType");
    // One calculation for both changes.
    if (_amounts == kAllAmounts && reportType == kChart) {
        Deferral deferral(*this);
        setAmounts(kExpense);
    }
    maybeUpdateSelf();
}

void FKReports::setGroupBy(int groupBy) {
    if (groupBy == _groupBy) return;
    _groupBy = groupBy;
    announce("groupBy");
    maybeUpdateSelf();
}

void FKReports::setPeriod(int period) {
    if (period == _period) return;
    _period = period;
    announce("period");
    announce("budgetPeriod");
    if (auto range = rangeForPeriod(period)) {
        // The internal setters are used because setStartDate and setEndDate would switch the
        // period to custom.
        internalSetStartDate(range->start());
        internalSetEndDate(range->end());
    }
    maybeUpdateSelf();
}

void FKReports::setAmounts(int amounts) {
    if (amounts == _amounts) return;
    _amounts = amounts;
    maybeUpdateSelf();
}

void FKReports::setStartDate(Date date) {
    if (date == _startDate) return;
    internalSetStartDate(date);
    setPeriod(kCustomPeriod);
}

void FKReports::setEndDate(Date date) {
    if (date == _endDate) return;
    internalSetEndDate(date);
    setPeriod(kCustomPeriod);
}

void FKReports::internalSetStartDate(Date date) {
    _startDate = date;
    announce("startDate");
}

void FKReports::internalSetEndDate(Date date) {
    _endDate = date;
    announce("endDate");
}

void FKReports::setShowEmptyItems(bool show) {
    if (show == _showEmptyItems) return;
    _showEmptyItems = show;
    announce("showEmptyItems");
    maybeUpdateSelf();
}

void FKReports::setUseShortNames(bool use) {
    if (use == _useShortNames) return;
    _useShortNames = use;
    maybeUpdateSelf();
}

void FKReports::setIncludeTotals(bool include) {
    if (include == _includeTotals) return;
    _includeTotals = include;
    maybeUpdateSelf();
}

void FKReports::setAccounts(const AccountList& accounts) {
    if (accounts == _accounts) return;
    _accounts = accounts;
    announce("accounts");
    maybeUpdateSelf();
}

void FKReports::setSortDescriptors(const std::vector<FKReportSortKey>& keys) {
    if (keys == _sortDescriptors) return;
    _sortDescriptors = keys;
    maybeUpdateSelf();
}

void FKReports::sortDescriptorsDidChange(const std::vector<FKReportSortKey>& keys) {
    setSortDescriptors(keys);
    // Sorting by name, or by nothing, keeps the tree with short names; any other first key brings
    // the long names, and calculateRows then sorts all rows as one flat list.
    setUseShortNames(keys.empty() || keys.front().key == "name");
    calculate();
}

void FKReports::maybeUpdateSelf() {
    // Setters go through here so that several changes can be made under a deferral without an
    // update for each.
    if (!_deferUpdates) updateSelf();
}

// Texts and budgets

std::string FKReports::groupString() const {
    static const char* const kTexts[] = {"Payee", "Category", "Class"};
    // The value serves as the index, so the texts must stand in the order of the constants; a
    // value outside them gives an empty text.
    return _groupBy >= 0 && _groupBy <= kByClass ? localized(kTexts[_groupBy]) : "";
}

std::string FKReports::amountsString() const {
    static const char* const kTexts[] = {"All", "Income", "Expense"};
    return _amounts >= 0 && _amounts <= kExpense ? localized(kTexts[_amounts]) : "";
}

std::string FKReports::periodString() const {
    if (_period >= kLast30Days && _period < kCustomPeriod) return localized(kPeriodLabels[_period]);
    if (_period == kCustomPeriod)
        return fillIn(localized("From %@ to %@"),
                      {LocalDateText::medium(_startDate), LocalDateText::medium(_endDate)});
    return "";
}

double FKReports::unassignedBudgetAmount() const {
    // Payee reports have no unassigned budget: reading gives 0, while the setter asserts, so check
    // the grouping before writing.
    if (_groupBy == kByPayee) return 0.0;
    return FKDSetting::doubleValueForName(_groupBy == kByClass ? kUnassignedClassSetting
                                                               : kUnassignedCategorySetting);
}

void FKReports::setUnassignedBudgetAmount(double amount) {
    assertThat(_groupBy != kByPayee, "no unassigned budget by payee");
    FKDSetting::setDoubleValue(amount,
                               _groupBy == kByClass ? kUnassignedClassSetting : kUnassignedCategorySetting);
}

bool FKReports::includeEmptyUnassigned(const FKReportItem& /*item*/) const {
    return false;
}

// Both category look-ups hold raw pointers to rows that the label map owns, so they must be
// cleared with it; one left over would dangle in the next calculation.
void FKReports::reset() {
    _unassignedItem.reset();
    _transactionLists.reset();
    _reportItemsByLabel.clear();
    _rowsByCategory.clear();
    _rowsByCategoryIdentifier.clear();
    _reportItems.clear();
}

// Sources

std::vector<std::shared_ptr<FKDCategory>> FKReports::categories() {
    return FKDCategory::parentCategories();
}

// Takes names from the payee records and from the transactions of all accounts, since a
// transaction may name a payee that has no record. Without a row for such a name, rowForLabel
// would find nothing and the amount would be lost. The set gives each name once, in byte order.
std::vector<std::shared_ptr<FKReportPayee>> FKReports::payees() const {
    std::set<std::string> names;
    for (const auto& payee : FKDPayee::payees())
        names.insert(payee->name());
    for (const auto& transaction : allTransactions())
        if (auto name = transaction->payeeName(); !name.empty()) names.insert(name);
    std::vector<std::shared_ptr<FKReportPayee>> result;
    for (const auto& name : names)
        result.push_back(std::make_shared<FKReportPayee>(name));
    return result;
}

FKReports::TransactionList FKReports::allTransactions() {
    TransactionList result;
    for (const auto& account : FKDAccount::accounts()) {
        auto transactions = account->transactions();
        result.insert(result.end(), transactions.begin(), transactions.end());
    }
    return result;
}

std::vector<FKReportSource> FKReports::sourceObjects() const {
    std::vector<FKReportSource> sources;
    switch (_groupBy) {
    case kByPayee:
        for (const auto& payee : payees())
            sources.emplace_back(payee);
        break;
    case kByCategory:
        // itemsForSourceObjects descends to the children itself, so a subcategory listed here as
        // well would get two rows.
        for (const auto& category : categories())
            sources.emplace_back(category);
        break;
    case kByClass:
        for (const auto& transactionClass : FKDClass::classes())
            sources.emplace_back(transactionClass);
        break;
    }
    return sources;
}

// Calculation

void FKReports::calculate() {
    try {
        calculateRows();
    } catch (const std::exception& e) {
        // Totals of a failed calculation would otherwise pass for the new ones.
        reset();
        _total = _totalBudget = _totalDifference = 0.0;
        _failure = e.what();
        logWarning(std::string("The report could not be calculated: ") + e.what());
        announce("reportItems");
        announceTotals();
    }
}

// The order of steps matters. makeItem hands _transactionLists to the rows, so the lists are made
// before any row; addTransactions reaches just the rows that itemsForSourceObjects has filed by
// label; flatten drops rows by their final amounts; and the chart's small rows are measured
// against _total.
void FKReports::calculateRows() {
    reset();
    _failure.reset();
    _transactionLists = std::make_shared<FKReportItem::TransactionLists>();
    _unassignedItem = makeItem(kUnassigned, kUnassigned, 0);
    auto items = itemsForSourceObjects(sourceObjects(), 0);
    addTransactions();
    auto list = flatten(std::move(items));
    calculateTotals(list);
    if (_reportType == kChart) moveSmallItemsIntoOther(list);
    // Added after the chart step, so the unassigned row is not merged into "Other". A payee report
    // does not list it, though calculateTotals counts it.
    if ((_groupBy == kByCategory || _groupBy == kByClass) &&
        (_unassignedItem->amount() != 0.0 || includeEmptyUnassigned(*_unassignedItem)))
        list.push_back(_unassignedItem);
    // Under short names the list stays in the tree order that flatten has sorted level by level.
    // Under long names subtotals, "Other" and "<unassigned>" are sorted in among the rest.
    if (!_useShortNames) sortItems(list);
    _reportItems = std::move(list);
    announce("reportItems");
    announceTotals();
}

void FKReports::announceTotals() {
    for (const char* key : {"totalDifference", "totalDifferenceAsString", "totalBudget",
                            "totalBudgetAsString", "total", "totalAsString"})
        announce(key);
}

double FKReports::budgetFactor() const {
    // A factor of 0 outside the budget view makes the period's budget 0 and the difference equal
    // to the amount.
    return _viewType == kBudgetView ? AmountToPeriodFactor(_period) : 0.0;
}

FKReportItem::Pointer FKReports::makeItem(std::string shortName, std::string longName, int level) {
    auto item = std::make_shared<FKReportItem>(this, std::move(shortName), std::move(longName), 0.0, level);
    item->setBudgetFactor(budgetFactor());
    item->setTransactionLists(_transactionLists);
    return item;
}

FKReportItem::List FKReports::itemsForSourceObjects(const std::vector<FKReportSource>& sources, int level) {
    FKReportItem::List items;
    for (const auto& source : sources) {
        std::string fullName = sourceFullName(source);
        auto item = makeItem(sourceName(source), fullName, level);
        item->setItem(source);
        // Filed under the full name, by which rowForLabel finds it. Of two sources with the same
        // full name, the later one's row receives the amounts.
        _reportItemsByLabel[fullName] = item;
        item->setChildren(itemsForSourceObjects(sourceChildren(source), level + 1));
        items.push_back(item);
    }
    return items;
}

// Transfers between the user's accounts and void transactions are no income or expense. Whether a
// partner exists is known once every account's transactions have given the ledger their partners.
void FKReports::addTransactions() {
    PVDateRange range = PVDateRange::dateRangeWithStart(_startDate, _endDate);
    // All accounts are passed besides the chosen ones, since a transfer's partner may lie in an
    // account outside the report.
    auto reading = _cache.read(FKDAccount::accounts(), _accounts);
    for (size_t i = 0; i < _accounts.size(); ++i)
        addAccount(*_accounts[i], reading.covered[i], range, *reading.ledger);
}

void FKReports::addAccount(FKDAccount& account, const FKReportCache::AccountRows& accountRows,
                           const PVDateRange& range, const FKReportLedger& ledger) {
    auto currency = account.currency();
    // One divisor serves the whole account. It is 1 for the base currency or no currency at all,
    // and toBase then returns amounts untouched.
    double divisor =
        !currency || currency->isBase() ? 1.0 : FKDTransaction::conversionDivisor(&account, nullptr);
    const auto& rows = *accountRows.rows;
    const auto& transactions = accountRows.transactions;
    // The report's rows point into this vector instead of copying its entries, so the lists they
    // share must keep it alive.
    _transactionLists->push_back(transactions);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.counts(range) && !row.partnered) addTransaction(row, (*transactions)[i], ledger, divisor);
    }
}

void FKReports::addTransaction(const FKReportCache::Row& row,
                               const FKReportItem::TransactionPointer& transaction,
                               const FKReportLedger& ledger, double divisor) {
    std::span<const FKReportLedger::Split> splits;
    // By payee the splits stay empty, so the whole amount goes to one row. The span of an unsaved
    // transaction is overwritten by the next such call and must be used up within this one.
    if (_groupBy != kByPayee)
        splits = row.unsaved ? ledger.unsavedSplitsOf(*transaction) : ledger.splitsAt(row.splitPlace);
    if (splits.empty()) {
        addToItem(rowForTransaction(row, *transaction), transaction, toBase(row.amount, divisor));
        return;
    }
    // A split without a label adds nothing, not even to "<unassigned>".
    double sign = row.debit ? -1.0 : 1.0;
    // Splits of a debit change sign: 40 counts as -40, and -10 as 10, which passes as income. Each
    // split is tested on its own, so one transaction may reach several rows, or the same row
    // twice.
    for (const auto& split : splits) {
        FKReportItem* item = nullptr;
        if (_groupBy == kByCategory && split.category) item = rowForCategory(ledger.category(split.category));
        if (_groupBy == kByClass && split.splitClass)
            item = rowForLabel(ledger.splitClass(split.splitClass)->name());
        addToItem(item, transaction, toBase(sign * split.amount, divisor));
    }
}

// The numbers in row are resolved by _cache, those in a split by the ledger; the two must not be
// exchanged.
FKReportItem* FKReports::rowForTransaction(const FKReportCache::Row& row, const FKDTransaction& transaction) {
    std::string label;
    if (_groupBy == kByCategory)
        return row.category ? rowForCategory(_cache.category(row.category)) : _unassignedItem.get();
    if (_groupBy == kByPayee) label = transaction.payeeName();
    if (_groupBy == kByClass && row.transactionClass)
        label = _cache.transactionClass(row.transactionClass)->name();
    // No label means the unassigned row, while a label without a row gives null, and addToItem
    // then drops the amount.
    return label.empty() ? _unassignedItem.get() : rowForLabel(label);
}

// Looks a category's row up by full name once and remembers the result, even a null one.
// Identifiers from 0 to 65,535 use a vector slot, others a map keyed by the category's address.
FKReportItem* FKReports::rowForCategory(const FKDCategory* category) {
    int64_t identifier = category->identifier();
    if (identifier < 0 || identifier >= kMostIndexedCategory) {
        auto [found, added] = _rowsByCategory.try_emplace(category);
        if (added) found->second = rowForLabel(category->fullName());
        return found->second;
    }
    auto index = static_cast<size_t>(identifier);
    if (index >= _rowsByCategoryIdentifier.size()) _rowsByCategoryIdentifier.resize(index + 1);
    auto& row = _rowsByCategoryIdentifier[index];
    // An empty slot means not looked up yet, unlike a stored null, which means that the category
    // has no row.
    if (!row) row = rowForLabel(category->fullName());
    return *row;
}

// A label that names no row (an account category among the splits) is shown nowhere.
FKReportItem* FKReports::rowForLabel(const std::string& label) const {
    auto found = _reportItemsByLabel.find(label);
    return found == _reportItemsByLabel.end() ? nullptr : found->second.get();
}

void FKReports::addToItem(FKReportItem* row, const FKReportItem::TransactionPointer& transaction,
                          double amount) {
    // The filter sees the signed amount in the base currency; 0 passes as income and as expense.
    if (row && acceptsAmount(_amounts, amount)) row->addTransaction(transaction, amount);
}

void FKReports::sortItems(FKReportItem::List& items) const {
    // Keys are tried in turn until one tells the rows apart; rows equal under all of them keep
    // their order, as the sort is stable.
    std::stable_sort(items.begin(), items.end(), [this](const auto& a, const auto& b) {
        for (const auto& key : _sortDescriptors)
            if (int order = compareByKey(*a, *b, key.key)) return key.ascending ? order < 0 : order > 0;
        return false;
    });
}

FKReportItem::List FKReports::flatten(FKReportItem::List items) {
    sortItems(items);
    FKReportItem::List result;
    flattenInto(items, result);
    return result;
}

// Amounts are not rolled up: a parent row holds what was assigned to the parent itself, and its
// subtotal row that amount and what its descendants hold, as "Total Food" reads. A grandchild's row is
// followed by its parent's subtotal, which the sum leaves out so that the grandchild counts once.
void FKReports::flattenInto(const FKReportItem::List& items, FKReportItem::List& result) {
    for (const auto& item : items) {
        FKReportItem::List sub;
        bool anyAmount = false;
        if (item->hasChildren()) {
            FKReportItem::List children = item->children();
            // Under long names calculateRows sorts the finished list, so the levels need no
            // sorting here.
            if (_useShortNames) sortItems(children);
            flattenInto(children, sub);
            // Food with 10, its child Dining with 20 and the grandchild Coffee with 5 give 35 for
            // Food; Dining's own subtotal of 25 is skipped.
            double sum = item->amount();
            for (const auto& row : sub) {
                if (row->isTotalItem()) continue;
                // Tests single amounts rather than the sum, so that a parent at 0 stays when its
                // children hold 50 and -50.
                anyAmount = anyAmount || row->amount() != 0.0;
                sum += row->amount();
            }
            if (_includeTotals) {
                auto totalRow =
                    std::make_shared<FKReportItem>(this, fillIn(localized("Total %@"), {item->shortName()}),
                                                   item->shortName() + ":totaled", sum, 1);
                totalRow->setIsTotalItem(true);
                sub.push_back(totalRow);
            }
        }
        // Skipping the parent drops sub too, which then holds no amounts, at most a subtotal of 0.
        if (!showEmptyItems() && item->amount() == 0.0 && !anyAmount) continue;
        result.push_back(item);
        result.insert(result.end(), sub.begin(), sub.end());
    }
}

void FKReports::calculateTotals(const FKReportItem::List& items) {
    _total = _totalBudget = _totalDifference = 0.0;
    auto add = [this](const FKReportItem& item) {
        _totalDifference += item.budgetDifference();
        _totalBudget += item.budgetAmountForPeriod();
        _total += item.amount();
    };
    for (const auto& item : items)
        if (!item->isTotalItem()) add(*item);
    // calculateRows puts this row on the list later, if at all, so it is counted here, and just
    // once.
    add(*_unassignedItem);
}

// The ratio is signed: rows against the total's sign always move; with a total of 0 a positive row
// stays (ratio +infinity) and a zero row stays (no ratio).
void FKReports::moveSmallItemsIntoOther(FKReportItem::List& items) {
    auto other = std::make_shared<FKReportItem>(this, "Other", "Other", 0.0, 0);
    other->setTransactionLists(_transactionLists);
    double sum = 0.0;
    // Goes backwards: erase returns the position after the removed row, so the next step lands on
    // the row before it.
    for (auto it = items.end(); it != items.begin();) {
        --it;
        double ratio = (*it)->amount() / _total;
        // With a total of -1000, a row of -4 has the ratio 0.004 and moves, -6 stays with 0.006,
        // and 20 moves with -0.02.
        if (std::isnan(ratio) || !(ratio < 0.005)) continue;
        other->addTransactions(**it);
        sum += (*it)->amount();
        it = items.erase(it);
    }
    // When none of the merged rows held a transaction, no "Other" row is added.
    if (other->transactions().empty()) return;
    other->setAmount(sum);
    items.push_back(other);
}
