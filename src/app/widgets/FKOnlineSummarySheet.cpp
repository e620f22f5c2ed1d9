/*
 * Reports download counts either as three labels or as a four-column table, the choice being made
 * once in the constructor. The sheet builds a controller to match and hands itself over as that
 * controller's view, so counts and the note come in through the view methods and the Review button
 * goes out to the controller. After construction, whether `_table` is null is what tells the two
 * layouts apart.
 */
#include "FKOnlineSummarySheet.h"

#include "FKMultipleAccountOnlineSummary.h"
#include "FKSingleAccountOnlineSummary.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Called from the sheet's initializer list, so the view passed in has no widgets yet. A controller
// may keep the reference, but must not show anything through it while being constructed.
std::unique_ptr<FKOnlineSummary> makeController(FKOnlineSummaryView& view,
                                                FKReviewTransactionsController& review, bool multiple) {
    if (multiple) return std::make_unique<FKMultipleAccountOnlineSummary>(view, review);
    return std::make_unique<FKSingleAccountOnlineSummary>(view, review);
}

// The label and the form have no parent yet; adding the form to the sheet's layout later gives
// them to the sheet.
QLabel* countField(QFormLayout* form, const QString& title, const char* name) {
    auto* field = new QLabel;
    field->setObjectName(name);
    form->addRow(title, field);
    return field;
}
} // namespace

FKOnlineSummarySheet::FKOnlineSummarySheet(QWidget* mainWindow, FKReviewTransactionsController& review,
                                           bool multiple, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _controller(makeController(*this, review, multiple)) {
    setObjectName(multiple ? "multipleAccountSummary" : "singleAccountSummary");
    setWindowTitle(tr("Downloaded Transactions"));
    // The base class is constructed before `_controller` exists, so it gets a null delegate first
    // and the real one here.
    setDelegate(_controller.get());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(multiple ? tr("New transactions were downloaded for these accounts:")
                                          : tr("New transactions were downloaded:")));
    // One branch runs, and the pointers of the other layout stay null; showRows and selectedRow
    // depend on that.
    if (multiple)
        addTable(layout);
    else
        addCountFields(layout);
    _note = new QLabel;
    _note->setObjectName("skippedNote");
    _note->setWordWrap(true);
    _note->hide();
    layout->addWidget(_note);
    QDialogButtonBox* buttons = makeButtonBox();
    // A button with ActionRole emits neither accepted nor rejected, so clicking it does not close
    // the sheet by itself; that is left to the controller's review().
    QPushButton* reviewButton = buttons->addButton(tr("Review..."), QDialogButtonBox::ActionRole);
    reviewButton->setObjectName("review");
    connect(reviewButton, &QPushButton::clicked, this,
            [this] { UserAction::run(this, [this] { _controller->review(); }); });
    layout->addWidget(buttons);
    setMinimumWidth(multiple ? 480 : 340);
}

// Defined here because the unique_ptr needs the complete controller type to delete it.
FKOnlineSummarySheet::~FKOnlineSummarySheet() = default;

void FKOnlineSummarySheet::addCountFields(QVBoxLayout* layout) {
    auto* form = new QFormLayout;
    _downloaded = countField(form, tr("Downloaded:"), "downloaded");
    _new = countField(form, tr("New:"), "new");
    _matched = countField(form, tr("Matched:"), "matched");
    layout->addLayout(form);
}

void FKOnlineSummarySheet::addTable(QVBoxLayout* layout) {
    _table = new QTableWidget(0, 4);
    _table->setObjectName("results");
    _table->setHorizontalHeaderLabels({tr("Account"), tr("Downloaded"), tr("New"), tr("Matched")});
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(_table);
}

// With labels, the first row is shown and further ones are ignored; an empty list shows the counts
// of a default Row. With a table, each call replaces the whole content.
void FKOnlineSummarySheet::showRows(const std::vector<Row>& rows) {
    if (!_table) {
        const Row shown = rows.empty() ? Row{} : rows.front();
        _downloaded->setText(QString::number(shown.downloaded));
        _new->setText(QString::number(shown.newCount));
        _matched->setText(QString::number(shown.matched));
        return;
    }
    _table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < _table->rowCount(); ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        _table->setItem(r, 0, new QTableWidgetItem(toQString(row.account)));
        // The counts follow the header order from column 1 on: 5 downloaded, 3 new and 2 matched
        // land in columns 1, 2 and 3.
        int column = 1;
        for (int count : {row.downloaded, row.newCount, row.matched}) {
            auto* item = new QTableWidgetItem(QString::number(count));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            _table->setItem(r, column++, item);
        }
    }
    // A refill puts the selection back on the first row, whichever was selected before.
    if (!rows.empty()) _table->selectRow(0);
}

void FKOnlineSummarySheet::showSkippedNote(const std::string& note) {
    _note->setText(toQString(note));
    _note->setVisible(!note.empty());
}

int FKOnlineSummarySheet::selectedRow() const {
    // The label layout has one implied row, 0. In the table, -1 means that nothing is selected;
    // otherwise the result is also the index into the rows last shown, since the table is not
    // sorted.
    if (!_table) return 0;
    QModelIndexList rows = _table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}
