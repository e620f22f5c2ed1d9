#pragma once

#include "FKOnlineSummaryView.h"
#include "PVSheet.h"

#include <memory>

class FKOnlineSummary;
class FKReviewTransactionsController;
class QLabel;
class QTableWidget;

// A download summary: one account's counts as three fields, or a table of every account's (the
// multiple summary, whose Review needs a selected row). OK accepts what came in; Review leads to the
// review; Cancel leaves the downloads awaiting review.
class FKOnlineSummarySheet : public PVSheet, public FKOnlineSummaryView {
    Q_OBJECT
public:
    FKOnlineSummarySheet(QWidget* mainWindow, FKReviewTransactionsController& review, bool multiple,
                         FKWorkInProgress* guard = nullptr);
    ~FKOnlineSummarySheet() override;

    FKOnlineSummary& controller() const { return *_controller; }
    QTableWidget* table() const { return _table; }

    PVPanelView& panelView() override { return *this; }
    void showRows(const std::vector<Row>& rows) override;
    void showSkippedNote(const std::string& note) override;
    int selectedRow() const override;

private:
    void addCountFields(class QVBoxLayout* layout);
    void addTable(class QVBoxLayout* layout);

    std::unique_ptr<FKOnlineSummary> _controller;
    QLabel* _downloaded = nullptr;
    QLabel* _new = nullptr;
    QLabel* _matched = nullptr;
    QTableWidget* _table = nullptr;
    QLabel* _note;
};
