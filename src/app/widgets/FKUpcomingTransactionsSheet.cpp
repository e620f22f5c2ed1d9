/*
 * Shows the controller's list of upcoming transactions and reports the user's actions to it. The
 * model fetches the list through a lambda, so reloadRows() needs no data passed in. Selection
 * changes, the duration box and the four action buttons each run a controller method through
 * UserAction::run(), and the controller answers through the view methods. Selecting a row from
 * code also reaches the controller, whereas selectDuration() is kept silent.
 */
#include "FKUpcomingTransactionsSheet.h"

#include "ui_UpcomingTransactions.h"

#include "FKOkAlert.h"
#include "FKUpcomingListModel.h"
#include "FKUpcomingTransactionsController.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>

FKUpcomingTransactionsSheet::FKUpcomingTransactionsSheet(QWidget* mainWindow,
                                                         FKUpcomingTransactionsController& controller,
                                                         FKPreferencesCenter* preferences,
                                                         FKWorkInProgress* guard)
    : PVSheet(mainWindow, &controller, guard), _form(std::make_unique<Ui::UpcomingTransactions>()),
      _controller(controller), _guard(guard),
      _model(new FKUpcomingListModel([&controller] { return controller.list(); }, this)) {
    _form->setupUi(this);
    _form->table->setPreferences(preferences);
    setObjectName("upcomingTransactions");
    setWindowTitle(tr("Upcoming Transactions"));
    table()->setModel(_model);
    table()->horizontalHeader()->setSectionResizeMode(FKUpcomingListModel::kPayee, QHeaderView::Stretch);
    table()->horizontalHeader()->resizeSection(FKUpcomingListModel::kDate, 110);
    // The selection model exists only after setModel(), and a later setModel() would bring a new
    // one without this connection.
    connect(table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UserAction::run(this, [this] { _controller.selectionDidChange(); }); });
    connect(_form->duration, &QComboBox::currentIndexChanged, this,
            [this] { UserAction::run(this, [this] { _controller.changeDuration(); }); });
    using C = FKUpcomingTransactionsController;
    onClick(_form->recordAllButton, &C::recordAll);
    onClick(_form->recordButton, &C::record);
    onClick(_form->skipButton, &C::skip);
    onClick(_form->editButton, &C::edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &PVSheet::reject);
    _form->buttonRow->addWidget(buttons);
    resize(520, 380);
    // Attached last, with the table, its model and the buttons ready for calls from the
    // controller.
    _controller.setView(this);
}

FKUpcomingTransactionsSheet::~FKUpcomingTransactionsSheet() {
    // Detached while the form and the model still exist, since the controller is not owned here.
    _controller.setView(nullptr);
}

// Takes a controller method by member pointer, so that the four buttons share one connection and
// the same UserAction::run() wrapping.
void FKUpcomingTransactionsSheet::onClick(QAbstractButton* button,
                                          void (FKUpcomingTransactionsController::*action)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, action] { UserAction::run(this, [c = &_controller, action] { (c->*action)(); }); });
}

QTableView* FKUpcomingTransactionsSheet::table() const {
    return _form->table;
}

int FKUpcomingTransactionsSheet::durationIndex() const {
    return _form->duration->currentIndex();
}

void FKUpcomingTransactionsSheet::selectDuration(int index) {
    // currentIndexChanged also fires for changes made by code; unblocked, this would come back to
    // the controller as changeDuration().
    QSignalBlocker blocker(_form->duration);
    _form->duration->setCurrentIndex(index);
}

// A reload drops the table's selection: the row chosen before is chosen again while the list has it.
void FKUpcomingTransactionsSheet::reloadRows() {
    // Read before the reload. The row's number is kept, not its record: row 2 is chosen again if
    // the new list has at least three rows, whichever record is there now.
    std::optional<size_t> selected = selectedRow();
    _model->reload();
    if (selected && static_cast<int>(*selected) < _model->rowCount()) selectRow(*selected);
}

// Empty without a selected row; with several, the first one listed counts.
std::optional<size_t> FKUpcomingTransactionsSheet::selectedRow() const {
    QModelIndexList rows = table()->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<size_t>(rows.front().row());
}

// A changed selection comes back to the controller as selectionDidChange().
void FKUpcomingTransactionsSheet::selectRow(size_t row) {
    table()->selectRow(static_cast<int>(row));
}

void FKUpcomingTransactionsSheet::deselectAll() {
    table()->clearSelection();
}

// Recording all has its own flag; record, skip and edit share the one for the selection.
void FKUpcomingTransactionsSheet::enableButtons(bool recordAll, bool selectionButtons) {
    _form->recordAllButton->setEnabled(recordAll);
    for (QWidget* button : {_form->recordButton, _form->skipButton, _form->editButton})
        button->setEnabled(selectionButtons);
}

void FKUpcomingTransactionsSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message, _guard);
}

// Back from the scheduled-transactions window, whose edits may have moved the series.
void FKUpcomingTransactionsSheet::changeEvent(QEvent* event) {
    PVSheet::changeEvent(event);
    // ActivationChange is sent on losing the activation as well as on gaining it; isActiveWindow()
    // keeps the gain, and isVisible() leaves out a hidden sheet.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        UserAction::run(this, [this] { _controller.windowDidBecomeKey(); });
}
