/*
 * Shows the payees in a table and connects it to a controller in both directions. Button clicks,
 * selection changes, cell edits and loss of activation go to the controller through
 * UserAction::run, and the controller works the table through the list view methods. The model is
 * reset on reloads, so the selection is carried across by payee identifier rather than by row.
 */
#include "FKPayeesWindow.h"

#include "ui_PayeesWindow.h"

#include "FKColumnFitter.h"
#include "FKListWindow.h"
#include "FKOkAlert.h"
#include "FKPayeesController.h"
#include "FKPayeesModel.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"

#include <QEvent>
#include <QMessageBox>

FKPayeesWindow::FKPayeesWindow(FKPayeesController& controller, const ZuDynamicArray<FKDPayee, void>& payees)
    : _form(std::make_unique<Ui::PayeesWindow>()), _controller(controller),
      _model(new FKPayeesModel(
          payees,
          [this](const QString& name, int row) {
              // A cell edit is passed on to the controller with its row; name and row are captured
              // by value, so the action holds its own copies.
              UserAction::run(
                  this, [this, name, row] { _controller.setObjectValue(toStdString(name), size_t(row)); });
          },
          this)) {
    _form->setupUi(this);
    setObjectName("payeesWindow");
    table()->setModel(_model);
    new FKColumnFitter(table(), {0});
    // Must come after setModel. Slots run in the order they were connected, so the view first
    // drops its selection on a reset and the handler here then selects again.
    keepSelection();
    // setModel installs a new selection model, so this connection has to be made after it.
    connect(table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UserAction::run(this, [this] { _controller.selectionDidChange(); }); });
    onClick(_form->addButton, [this] { _controller.add(); });
    onClick(_form->editButton, [this] { _controller.edit(); });
    onClick(_form->deleteButton, [this] { _controller.remove(); });
    // These two calls stay last: once the controller has its view it may call back at once, and by
    // then the table, model and buttons are ready.
    _controller.setView(this);
    _controller.awakeFromNib();
}

FKPayeesWindow::~FKPayeesWindow() {
    // The controller outlives the window, so it must not keep a pointer to it.
    _controller.setView(nullptr);
}

void FKPayeesWindow::onClick(QPushButton* button, std::function<void()> action) {
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { UserAction::run(this, action); });
}

RVGeneralTableView* FKPayeesWindow::table() const {
    return _form->table;
}

// A reset drops the selection: the payee selected before is selected again wherever it went.
void FKPayeesWindow::keepSelection() {
    connect(_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Read before the reset, while row numbers still match the old content. 0 stands for no
        // selection.
        std::vector<size_t> rows = selectedRows();
        _selectedBeforeReset = rows.empty() ? 0 : _model->identifierAt(static_cast<int>(rows.front()));
    });
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        int row = _model->rowOf(_selectedBeforeReset);
        // A negative row means the payee is no longer listed, and then nothing is selected.
        if (row >= 0) selectRows({static_cast<size_t>(row)});
    });
}

void FKPayeesWindow::reloadData() {
    _model->reload();
}

std::vector<size_t> FKPayeesWindow::selectedRows() const {
    std::vector<size_t> rows;
    for (const QModelIndex& index : table()->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(index.row()));
    return rows;
}

// Selects the first row given: {3, 5} selects row 3. An empty list clears the selection. The row
// also becomes the current one, so keyboard movement continues from there.
void FKPayeesWindow::selectRows(const std::vector<size_t>& rows) {
    if (rows.empty()) {
        table()->selectionModel()->clearSelection();
        return;
    }
    QModelIndex index = _model->index(static_cast<int>(rows.front()), 0);
    table()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    table()->scrollTo(index);
}

void FKPayeesWindow::editCell(size_t row, int column) {
    QModelIndex index = _model->index(static_cast<int>(row), column);
    table()->setCurrentIndex(index);
    table()->edit(index);
}

void FKPayeesWindow::stopEditing() {
    FKListWindow::stopEditing(table());
}

void FKPayeesWindow::setEditEnabled(bool enabled) {
    _form->editButton->setEnabled(enabled);
}

void FKPayeesWindow::setDeleteEnabled(bool enabled) {
    _form->deleteButton->setEnabled(enabled);
}

void FKPayeesWindow::confirmDelete(const std::string& message, std::function<void()> onDelete) {
    FKListWindow::confirmDelete(this, message, std::move(onDelete));
}

void FKPayeesWindow::showAlert(const std::string& message, const std::string& informative) {
    QMessageBox* alert = FKOkAlert::open(this, message);
    alert->setInformativeText(toQString(informative));
}

void FKPayeesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends ActivationChange both when a window gains and when it loses activation; the
    // isActiveWindow test leaves the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        UserAction::run(this, [this] { _controller.windowDidResignKey(); });
}
