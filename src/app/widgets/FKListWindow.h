#pragma once

#include "FKListTableModel.h"
#include "FKListView.h"
#include "RVGeneralTableView.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class FKListController;
class QAbstractItemView;
class QPushButton;

// The window of a list editor: the records' table with Add, Edit and Delete buttons, driven by its
// list controller. Parentless, so that it takes typing while a sheet covers the main window.
class FKListWindow : public QWidget, public FKListView {
    Q_OBJECT
public:
    // The controller is not owned and must outlive the window.
    FKListWindow(FKListController& controller, QList<FKListTableModel::Column> columns);
    ~FKListWindow() override;

    void reloadData() override;
    std::vector<size_t> selectedRows() const override;
    void selectRows(const std::vector<size_t>& rows) override;
    void editCell(size_t row, int column) override;
    void stopEditing() override;
    void setEditEnabled(bool enabled) override;
    void setDeleteEnabled(bool enabled) override;
    void confirmDelete(const std::string& message, std::function<void()> onDelete) override;
    void showAlert(const std::string& message, const std::string& informative) override;

    RVGeneralTableView* table() const { return _table; }

    // Shared with the list windows that are no FKListWindow: the delete question on `window`, and
    // committing and closing `view`'s open cell editor.
    static void confirmDelete(QWidget* window, const std::string& message, std::function<void()> onDelete);
    static void stopEditing(QAbstractItemView* view);
    FKListTableModel* model() const { return _model; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QPushButton* addButton(const QString& title, std::function<void()> action);
    // Puts the refused text back into its cell, selected, once the alert telling why has gone.
    void editAgain(const QModelIndex& index, const QString& text);

    FKListController& _controller;
    FKListTableModel* _model;
    RVGeneralTableView* _table;
    QPushButton* _edit;
    QPushButton* _delete;
    QPointer<QMessageBox> _alert; // the last one shown
};
