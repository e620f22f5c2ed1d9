/*
 * Wires a record table and its buttons to a list controller. Clicks, selection changes and loss of
 * activation run controller calls through UserAction::run; in return the controller reloads the
 * model, reads or sets the selected rows, opens cell editors and enables buttons through the view
 * methods. When the model refuses an edit it signals this window, which reopens the cell with the
 * typed text. The controller knows the window from the end of the constructor until the
 * destructor.
 */
#include "FKListWindow.h"

#include "FKListController.h"
#include "FKOkAlert.h"
#include "FKQuestion.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

FKListWindow::FKListWindow(FKListController& controller, QList<FKListTableModel::Column> columns)
    : _controller(controller), _model(new FKListTableModel(controller, std::move(columns), this)),
      _table(new RVGeneralTableView) {
    _table->setModel(_model);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->verticalHeader()->hide();
    // setModel gives the table a new selection model, so this connection must come after it; one
    // made earlier would watch a selection model that is no longer used.
    connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UserAction::run(this, [this] { _controller.selectionDidChange(); }); });
    connect(_model, &FKListTableModel::refused, this, &FKListWindow::editAgain);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(tr("Add"), [this] { _controller.add(); }));
    _edit = addButton(tr("Edit"), [this] { _controller.edit(); });
    _delete = addButton(tr("Delete"), [this] { _controller.deleteSelected(); });
    buttons->addWidget(_edit);
    buttons->addWidget(_delete);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_table);
    layout->addLayout(buttons);
    resize(320, 400);
    // The controller gets the view only now because its calls reach _table, _edit and _delete
    // without a null check. awakeFromNib comes second so that the view is already set when it
    // runs.
    _controller.setView(this);
    _controller.awakeFromNib();
}

// The table and its model go after this window's own part: what they signal then must reach neither it
// nor, through it, the controller.
FKListWindow::~FKListWindow() {
    disconnect(_table->selectionModel(), nullptr, this, nullptr);
    // The controller outlives the window, so it must not keep a pointer to it.
    _controller.setView(nullptr);
}

// The button starts without a parent; it becomes the window's child once the row it is put in is
// added to the window's layout.
QPushButton* FKListWindow::addButton(const QString& title, std::function<void()> action) {
    auto* button = new QPushButton(title);
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { UserAction::run(this, action); });
    return button;
}

void FKListWindow::reloadData() {
    _model->reload();
}

// The selection model lists rows in no promised order, so they are sorted: rows picked as 5, then
// 2, come back as 2, 5. With nothing selected the result is empty.
std::vector<size_t> FKListWindow::selectedRows() const {
    std::vector<size_t> rows;
    for (const QModelIndex& index : _table->selectionModel()->selectedRows())
        rows.push_back(static_cast<size_t>(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// All rows go into one selection that is applied in a single call, so the controller hears of one
// change instead of one per row. The Rows flag widens each column 0 index to its whole row. An
// empty list clears the selection and leaves the scroll position alone; otherwise the first row
// given, not the lowest, is scrolled into view.
void FKListWindow::selectRows(const std::vector<size_t>& rows) {
    QItemSelection selection;
    for (size_t row : rows) {
        QModelIndex index = _model->index(static_cast<int>(row), 0);
        selection.select(index, index);
    }
    auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    _table->selectionModel()->select(selection, flags);
    if (!rows.empty()) _table->scrollTo(_model->index(static_cast<int>(rows.front()), 0));
}

void FKListWindow::editCell(size_t row, int column) {
    QModelIndex index = _model->index(static_cast<int>(row), column);
    _table->setCurrentIndex(index);
    _table->edit(index);
}

void FKListWindow::stopEditing() {
    stopEditing(_table);
}

void FKListWindow::stopEditing(QAbstractItemView* view) {
    // An open cell editor is the focused child of the view's viewport.
    QPointer<QWidget> editor = view->focusWidget();
    // Without an open editor, focusWidget gives null or a widget that is not inside the viewport,
    // and there is nothing to commit.
    if (!editor || !view->viewport()->isAncestorOf(editor)) return;
    // What was typed is kept: committing saves it (and may rebuild the table, which drops the editor).
    QAbstractItemDelegate* delegate = view->itemDelegate();
    emit delegate->commitData(editor);
    // The QPointer is null if the commit has already deleted the editor. No hint is passed, so the
    // edit ends without moving on to another cell.
    if (editor) emit delegate->closeEditor(editor);
}

void FKListWindow::setEditEnabled(bool enabled) {
    _edit->setEnabled(enabled);
}

void FKListWindow::setDeleteEnabled(bool enabled) {
    _delete->setEnabled(enabled);
}

void FKListWindow::confirmDelete(const std::string& message, std::function<void()> onDelete) {
    confirmDelete(this, message, std::move(onDelete));
}

void FKListWindow::confirmDelete(QWidget* window, const std::string& message,
                                 std::function<void()> onDelete) {
    FKQuestion::open(window, message, toStdString(tr("Delete")), std::move(onDelete));
}

// The alert is remembered so that editAgain can wait for its end. open returns while the alert is
// still up, which is why the second text can be set afterwards.
void FKListWindow::showAlert(const std::string& message, const std::string& informative) {
    _alert = FKOkAlert::open(this, message);
    _alert->setInformativeText(toQString(informative));
}

void FKListWindow::editAgain(const QModelIndex& index, const QString& text) {
    // This runs later, when rows may have moved or gone. A persistent index follows its cell and
    // turns invalid once the row is removed, and then nothing is reopened.
    auto edit = [this, cell = QPersistentModelIndex(index), text] {
        if (!cell.isValid()) return;
        _table->setCurrentIndex(cell);
        _table->edit(cell);
        // Only a line edit can take the refused text back; with another kind of editor the cell
        // opens with the model's own value.
        if (auto* editor = qobject_cast<QLineEdit*>(_table->indexWidget(cell))) {
            editor->setText(text);
            editor->selectAll();
        }
    };
    if (_alert && _alert->isVisible())
        connect(_alert, &QDialog::finished, this, edit);
    else
        QTimer::singleShot(0, this, edit); // once the refused editor has closed
}

void FKListWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange arrives both when the window becomes active and when it stops being so; the
    // second test leaves only the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        UserAction::run(this, [this] { _controller.windowDidResignKey(); });
}
