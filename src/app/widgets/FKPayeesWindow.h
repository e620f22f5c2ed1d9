#pragma once

#include "FKListView.h"
#include "RVGeneralTableView.h"

#include <QWidget>

#include <memory>

class FKDPayee;
class FKPayeesController;
class FKPayeesModel;
class QPushButton;
template <class R, class IncludeObject> class ZuDynamicArray;
namespace Ui {
class PayeesWindow;
}

// The payees list with Add, Edit and Delete, driven by its controller. Parentless, so that it takes
// typing while a sheet covers the main window. The selected payee survives the model's resets.
class FKPayeesWindow : public QWidget, public FKListView {
    Q_OBJECT
public:
    // The controller and the payees are not owned and must outlive the window.
    FKPayeesWindow(FKPayeesController& controller, const ZuDynamicArray<FKDPayee, void>& payees);
    ~FKPayeesWindow() override;

    void reloadData() override;
    std::vector<size_t> selectedRows() const override;
    void selectRows(const std::vector<size_t>& rows) override;
    void editCell(size_t row, int column) override;
    void stopEditing() override;
    void setEditEnabled(bool enabled) override;
    void setDeleteEnabled(bool enabled) override;
    void confirmDelete(const std::string& message, std::function<void()> onDelete) override;
    void showAlert(const std::string& message, const std::string& informative) override;

    RVGeneralTableView* table() const;
    FKPayeesModel* model() const { return _model; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onClick(QPushButton* button, std::function<void()> action);
    void keepSelection();

    std::unique_ptr<Ui::PayeesWindow> _form;
    FKPayeesController& _controller;
    FKPayeesModel* _model;
    int64_t _selectedBeforeReset = 0;
};
