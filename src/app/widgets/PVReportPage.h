#pragma once

#include "FKReportSheets.h"
#include "PVReportController.h"
#include "PVReportView.h"

#include <QWidget>

#include <functional>
#include <memory>

class FKPrintingView;
class FKReportDetailSheet;
class FKReportTableModel;
class FKTransactionEditorOpener;
class FKWorkInProgress;
class PVPieChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QStackedWidget;
class QTableView;
class RVGeneralTableView;
class FKPreferencesCenter;

// The report tab: pop-ups for the kind of report, grouping, period, amounts and account, the custom
// dates, the chart or one of the three tables, and the total. A double-click on a row or wedge lists
// its transactions.
class PVReportPage : public QWidget, public PVReportView {
public:
    // Nothing is owned; `opener` gives the transaction editor when there is one.
    PVReportPage(UserDefaults& defaults, FKWorkInProgress* guard,
                 std::function<FKTransactionEditorOpener*()> opener, QWidget* parent = nullptr);
    ~PVReportPage() override;

    // The tab became active.
    void activate();
    PVReportController& controller() { return _controller; }
    // The shown chart or table with the report's titles and total.
    std::unique_ptr<FKPrintingView> printingView() const;

    QComboBox* typePopup() const { return _type; }
    QComboBox* groupPopup() const { return _group; }
    QComboBox* periodPopup() const { return _period; }
    QComboBox* amountsPopup() const { return _amounts; }
    QComboBox* accountsPopup() const { return _accounts; }
    QTableView* table(int groupBy) const;
    // The tables follow the preferred font and row colours; not owned.
    void setPreferences(FKPreferencesCenter* preferences);
    PVPieChartView* chart() const { return _chart; }
    QLabel* totalField() const { return _total; }
    FKReportDetailSheet* detailSheet() const { return _sheets.detailSheet(); }

    void whine(const std::string& message) override;
    void showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) override;
    void setAccountItems(const AccountItems& accounts, int64_t chosen) override;
    int selectedRow(int groupBy) const override;
    int selectedWedge() const override;
    void reportChanged() override;

private:
    QComboBox* popup(const QStringList& items, void (PVReportPage::*chosen)(int));
    RVGeneralTableView* makeTable(FKReportTableModel* model);
    void typeChosen(int index);
    void groupChosen(int index);
    void periodChosen(int index);
    void amountsChosen(int index);
    void accountChosen(int index);
    void datesChosen();
    void showChoices();

    PVReportController _controller;
    FKReportSheets _sheets;
    QComboBox *_type, *_group, *_period, *_amounts, *_accounts;
    QDateEdit *_start, *_end;
    QCheckBox* _showEmpty;
    QStackedWidget* _pages;
    PVPieChartView* _chart;
    FKReportTableModel* _models[3];
    RVGeneralTableView* _tables[3];
    QLabel* _total;
};
