/*
 * Declares a sheet that stands between the Qt form and its controller. Clicks go to the controller
 * as pointers to its methods, and the view overrides carry the duration, the rows, the selection,
 * the button states and the alerts between the two.
 */
#pragma once

#include "FKUpcomingTransactionsView.h"
#include "PVSheet.h"

#include <memory>

class FKPreferencesCenter;
class FKUpcomingListModel;
class FKUpcomingTransactionsController;
class FKWorkInProgress;
class QAbstractButton;
class QTableView;

namespace Ui {
class UpcomingTransactions;
}

// The upcoming-transactions sheet: the duration, the occurrences up to it, and Record All, Record,
// Skip and Edit.
class FKUpcomingTransactionsSheet : public PVSheet, public FKUpcomingTransactionsView {
    Q_OBJECT
public:
    // Neither the controller nor the preferences are owned.
    FKUpcomingTransactionsSheet(QWidget* mainWindow, FKUpcomingTransactionsController& controller,
                                FKPreferencesCenter* preferences, FKWorkInProgress* guard);
    // Must be defined where Ui::UpcomingTransactions is complete, because the unique_ptr cannot
    // delete a type that is only declared.
    ~FKUpcomingTransactionsSheet() override;

    PVPanelView& panelView() override { return *this; }
    int durationIndex() const override;
    void selectDuration(int index) override;
    void reloadRows() override;
    // An empty optional stands for no selection, so row 0 stays an ordinary answer.
    std::optional<size_t> selectedRow() const override;
    void selectRow(size_t row) override;
    void deselectAll() override;
    void enableButtons(bool recordAll, bool selectionButtons) override;
    void alert(const std::string& message) override;

    QTableView* table() const;
    FKUpcomingListModel* model() const { return _model; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // `action` is a controller method without arguments, so one helper can serve different
    // buttons.
    void onClick(QAbstractButton* button, void (FKUpcomingTransactionsController::*action)());

    std::unique_ptr<Ui::UpcomingTransactions> _form;
    // Held by reference, so the controller has to outlive the sheet.
    FKUpcomingTransactionsController& _controller;
    FKWorkInProgress* _guard;
    FKUpcomingListModel* _model;
};
