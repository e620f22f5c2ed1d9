#pragma once

#include "FKScheduledTransactionsView.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class FKPreferencesCenter;
class FKScheduledTransactionsController;
class FKScheduledTransactionsModel;
class FKSplitsSheet;
class FKTransactionComboBoxes;
class FKWorkInProgress;
class PVCompletingComboBox;
class QTableView;

namespace Ui {
class ScheduledTransactions;
}

// The scheduled transactions by next date beside the editor of the selected one. Parentless, so that
// it takes typing while a sheet covers the main window; its splits sheet opens on this window. A row
// is left, and the window closed, only when the controller's check passes.
class FKScheduledTransactionsWindow : public QWidget, public FKScheduledTransactionsView {
    Q_OBJECT
public:
    // Neither is owned; the guard is held by the window's sheets and alerts.
    FKScheduledTransactionsWindow(FKScheduledTransactionsController& controller,
                                  FKPreferencesCenter& preferences, FKWorkInProgress* guard);
    ~FKScheduledTransactionsWindow() override;

    void reloadTable() override;
    std::optional<size_t> selectedRow() const override;
    void selectRow(std::optional<size_t> row) override;
    bool isKeyWindow() const override { return isActiveWindow(); }
    void bringToFront() override;
    void commitEditing() override;
    void showChoices(const std::vector<Choice>& accounts, const std::vector<Choice>& types) override;
    void showForm(const FKScheduledTransactionForm& form,
                  const std::shared_ptr<FKDCurrency>& currency) override;
    FKScheduledTransactionForm form() const override;
    void showControls(const Controls& controls) override;
    void focus(Field field) override;
    void alert(const std::string& message) override;
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override;

    QTableView* table() const;
    FKScheduledTransactionsModel* model() const { return _model; }
    FKSplitsSheet* splitsSheet() const { return _splitsSheet; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectFields();
    void connectButtons();
    void keepSelection();
    // Runs a field's action unless the fields are being shown.
    void notice(void (FKScheduledTransactionsController::*action)());

    std::unique_ptr<Ui::ScheduledTransactions> _form;
    FKScheduledTransactionsController& _controller;
    FKWorkInProgress* _guard;
    std::unique_ptr<FKTransactionComboBoxes> _boxes;
    PVCompletingComboBox* _payee;
    PVCompletingComboBox* _category;
    PVCompletingComboBox* _class;
    FKScheduledTransactionsModel* _model;
    FKSplitsSheet* _splitsSheet; // a child
    QDateTime _shownDate;
    bool _showing = false;   // the fields are being set from the controller
    bool _restoring = false; // a reset's selection is being put back
    int64_t _selectedBeforeReset = 0;
};
