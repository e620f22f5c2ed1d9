#pragma once

#include "FKReportSheets.h"
#include "PVBudgetController.h"
#include "PVBudgetView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class FKBudgetSheet;
class FKBudgetTableView;
class FKColumnFitter;
class FKPreferencesCenter;
class FKPrintingView;
class FKReportDetailSheet;
class FKReportTableModel;
class FKTransactionEditorOpener;
class FKWorkInProgress;
class QCheckBox;
class QComboBox;
class QLabel;

// The budget tab: per payee, category or class the period's budget, the actual amount and the
// difference, with the three totals under their columns. A double-click on the actual amount lists
// the row's transactions; anywhere else it edits the row's monthly budget.
class PVBudgetPage : public QWidget, public PVBudgetView {
public:
    // Nothing is owned; `opener` gives the transaction editor when there is one.
    PVBudgetPage(UserDefaults& defaults, FKWorkInProgress* guard,
                 std::function<FKTransactionEditorOpener*()> opener, QWidget* parent = nullptr);
    ~PVBudgetPage() override;

    // The tab became active.
    void activate();
    PVBudgetController& controller() { return _controller; }
    std::unique_ptr<FKPrintingView> printingView() const;
    // The totals and their caption under the columns from the first amount column.
    void updateTotalPositions();

    FKBudgetTableView* table() const { return _table; }
    // The table follows the preferred font and row colours; not owned.
    void setPreferences(FKPreferencesCenter* preferences);
    QComboBox* periodPopup() const { return _period; }
    QComboBox* groupPopup() const { return _group; }
    // Budget total, actual total, difference total.
    QLabel* totalField(int k) const { return _totals[k]; }
    QLabel* captionField() const { return _caption; }
    FKBudgetSheet* budgetSheet() const;
    FKReportDetailSheet* detailSheet() const { return _sheets.detailSheet(); }

    void whine(const std::string& message) override;
    void showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) override;
    void setNameColumnTitle(const std::string& title) override;
    void showIconColumn(bool show) override;
    void budgetsChanged(int firstAmountColumn) override;
    int selectedRow() const override;
    void showBudgetSheet(const std::string& description, double amount, bool withdrawal) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleTotalPositions();
    // Budget total, actual total, difference total, as the fields and the print show them.
    QStringList totalTexts() const;
    void showChoices();

    PVBudgetController _controller;
    FKReportSheets _sheets;
    QComboBox *_period, *_group;
    QCheckBox* _showEmpty;
    FKReportTableModel* _model;
    FKBudgetTableView* _table;
    FKColumnFitter* _fitter;
    QWidget* _totalsBar;
    QLabel* _caption;
    QLabel* _totals[3];
    int _firstAmountColumn = 2;
    // On the page's window, which may outlive the page.
    QPointer<FKBudgetSheet> _budgetSheet;
};
