/*
 * Declares a sheet that is at once the panel and the view of the controller it owns. The
 * controller drives it through the overridden methods, and the accessors hand out the controller,
 * the table and the Match button to code that needs to reach them.
 */
#pragma once

#include "FKMatchTransactionView.h"
#include "PVSheet.h"

#include <memory>

class FKMatchTransactionController;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Match Transaction": the download's line over the table of its account's hand-entered candidates;
// Match (only with a row selected), No Match and Cancel.
class FKMatchTransactionSheet : public PVSheet, public FKMatchTransactionView {
    Q_OBJECT
public:
    explicit FKMatchTransactionSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);
    ~FKMatchTransactionSheet() override;

    FKMatchTransactionController& controller() const { return *_controller; }
    QTableView* table() const { return _table; }
    QPushButton* matchButton() const { return _match; }

    // The sheet is its own panel, so the controller reaches both interfaces through one object.
    PVPanelView& panelView() override { return *this; }
    void showTarget(const std::string& text) override;
    void showCandidates(const FKDownloadMatcher::TransactionList& candidates) override;
    int selectedRow() const override;
    void setMatchEnabled(bool enabled) override;

private:
    QPushButton* addButton(class QDialogButtonBox* box, const QString& title, const char* name,
                           void (FKMatchTransactionController::*action)());

    std::unique_ptr<FKMatchTransactionController> _controller;
    // The model and the widgets are children of the sheet, directly or through its layout, and Qt
    // deletes them with it; these pointers own nothing.
    QLabel* _target;
    QStandardItemModel* _model;
    QTableView* _table;
    QPushButton* _match;
};
