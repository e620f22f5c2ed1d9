/*
 * Shows the budget report as a table with choices above it and totals below. The user's choices go
 * to the controller, and budgetsChanged() brings its results back into the table, the totals and
 * the choice widgets. The totals are labels outside the table, so the page realigns them with the
 * amount columns whenever sections are resized, the table scrolls sideways or its size changes.
 * Double clicks go to the controller by column name, and detail and budget sheets open over the
 * page.
 */
#include "PVBudgetPage.h"

#include "FKBudgetSheet.h"
#include "FKBudgetTableView.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKReportPrintingView.h"
#include "FKReportTableModel.h"
#include "QtText.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

namespace {
// In the order of the totals under them: budget, actual, difference.
const QStringList kAmountColumns = {"budgetAmountForPeriodAsString", "amountAsString",
                                    "budgetDifferenceAsString"};

// A function rather than a constant, so the titles are translated when they are needed and not
// during static initialization, before a translator can be installed.
QStringList amountTitles() {
    return {QWidget::tr("Budget"), QWidget::tr("Actual"), QWidget::tr("Difference")};
}
} // namespace

// The controller receives the page while it is still being built, so it must not call back before
// the constructor's body has created the model and the widgets.
PVBudgetPage::PVBudgetPage(UserDefaults& defaults, FKWorkInProgress* guard,
                           std::function<FKTransactionEditorOpener*()> opener, QWidget* parent)
    : QWidget(parent), _controller(defaults, *this),
      _sheets(*this, guard, std::move(opener), [this] { _controller.detailsClosed(); }) {
    setObjectName("budgetPage");
    _period = new QComboBox(this);
    // The position is the period's number for the controller, so the order must agree with
    // setBudgetPeriod() and budgetPeriod(): This Month is 3.
    _period->addItems({tr("Last Month"), tr("Last Quarter"), tr("Last Year"), tr("This Month"),
                       tr("This Quarter"), tr("This Year")});
    // activated fires only for the user's own choice, unlike currentIndexChanged.
    connect(_period, &QComboBox::activated, this, [this](int index) {
        UserAction::run(this, [this, index] { _controller.setBudgetPeriod(index); });
    });
    _group = new QComboBox(this);
    _group->addItems({tr("Payee"), tr("Category"), tr("Class")});
    connect(_group, &QComboBox::activated, this,
            [this](int index) { UserAction::run(this, [this, index] { _controller.setGroupBy(index); }); });
    _showEmpty = new QCheckBox(tr("Show empty items"), this);
    // toggled also fires when code changes the box, which is why showChoices() blocks signals.
    connect(_showEmpty, &QCheckBox::toggled, this, [this](bool show) {
        UserAction::run(this, [this, show] { _controller.setShowEmptyItems(show); });
    });
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(tr("Period:"), this));
    choices->addWidget(_period);
    choices->addWidget(new QLabel(tr("By:"), this));
    choices->addWidget(_group);
    choices->addWidget(_showEmpty);
    choices->addStretch();

    _model = new FKReportTableModel(_controller, QStringList{"icon", "name"} + kAmountColumns,
                                    QStringList{"", tr("Category")} + amountTitles(), this);
    _table = new FKBudgetTableView(this);
    _table->setObjectName("budgetTable");
    _table->setModel(_model);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    QHeaderView* header = _table->horizontalHeader();
    header->setDefaultSectionSize(140);
    connect(_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        UserAction::run(this, [&] {
            // The column is passed by name because its number depends on the icon column: column 1
            // is "name" with icons and the budget amount without.
            _controller.handleDoubleClick(index.row(), _model->columns().value(index.column()).toStdString());
        });
    });
    connect(header, &QHeaderView::sectionResized, this, &PVBudgetPage::updateTotalPositions);
    connect(_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &PVBudgetPage::updateTotalPositions);
    _table->installEventFilter(this);
    // A vertical scroll bar that comes or goes resizes only the viewport.
    _table->viewport()->installEventFilter(this);

    // The bar has no layout, since updateTotalPositions() places its labels by hand; it therefore
    // needs a minimum height of its own.
    _totalsBar = new QWidget(this);
    _totalsBar->setMinimumHeight(fontMetrics().height() + 8);
    _caption = new QLabel(tr("Totals:"), _totalsBar);
    _caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixes the caption's width, which updateTotalPositions() uses to place it.
    _caption->adjustSize();
    for (auto*& field : _totals) {
        field = new QLabel(_totalsBar);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(_table, 1);
    layout->addWidget(_totalsBar);
}

PVBudgetPage::~PVBudgetPage() = default;

void PVBudgetPage::activate() {
    _controller.initializeForFirstReport();
    // The accounts are fetched on each activation, and before updateBudgets(), so the report is
    // updated with the current ones.
    _controller.setAccounts(FKDAccount::accounts());
    _controller.updateBudgets();
}

std::unique_ptr<FKPrintingView> PVBudgetPage::printingView() const {
    QStringList titles;
    for (const auto& line : _controller.titleLines())
        titles << toQString(line);
    auto view = std::make_unique<FKReportPrintingView>(*_table, titles);
    // Totals are keyed by column name, which puts the caption under the name column whether or not
    // icons are shown.
    QHash<QString, QString> totals{{"name", _caption->text()}};
    QStringList texts = totalTexts();
    // Pairs names and texts by position, so totalTexts() must keep the order of kAmountColumns.
    for (int k = 0; k < 3; ++k)
        totals.insert(kAmountColumns[k], texts[k]);
    view->setColumnTotals(totals);
    view->setSummary(toQString(_controller.summary()));
    return view;
}

QStringList PVBudgetPage::totalTexts() const {
    return {toQString(_controller.totalBudgetAsString()), toQString(_controller.totalAsString()),
            toQString(_controller.totalDifferenceAsString())};
}

// The fields keep their height and take their column's x and width, in the bar's coordinates.
void PVBudgetPage::updateTotalPositions() {
    QHeaderView* header = _table->horizontalHeader();
    for (int k = 0; k < 3; ++k) {
        // With icon and name in front the amounts are sections 2, 3 and 4; without the icon they
        // are 1, 2 and 3.
        int section = _firstAmountColumn + k;
        // The section position already includes horizontal scrolling. The route goes through the
        // page, the common ancestor of header and bar: a section at 300 in a viewport 11 from the
        // page's left edge is at 311 there, and at 301 in a bar that starts at 10.
        QPoint origin = header->viewport()->mapTo(this, QPoint(header->sectionViewportPosition(section), 0));
        int x = _totalsBar->mapFrom(this, origin).x();
        QLabel* field = _totals[k];
        field->setGeometry(x, 0, header->sectionSize(section), _totalsBar->height());
        // The caption ends where the first amount column begins and so moves along with it.
        if (k == 0) _caption->setGeometry(x - _caption->width(), 0, _caption->width(), _totalsBar->height());
    }
}

// After the header has laid out all its sections: a scroll bar that comes or goes resizes the stretched
// name column first and moves the amount columns only after that.
void PVBudgetPage::scheduleTotalPositions() {
    QMetaObject::invokeMethod(this, &PVBudgetPage::updateTotalPositions, Qt::QueuedConnection);
}

bool PVBudgetPage::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the table handles it, so the header still has its old
    // layout here; the positions are therefore only scheduled.
    if ((watched == _table || watched == _table->viewport()) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleTotalPositions();
    return QWidget::eventFilter(watched, event);
}

void PVBudgetPage::whine(const std::string& message) {
    _sheets.whine(message);
}

void PVBudgetPage::showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) {
    _sheets.showDetail(title, transactions);
}

void PVBudgetPage::setNameColumnTitle(const std::string& title) {
    _model->setTitle("name", toQString(title));
}

void PVBudgetPage::showIconColumn(bool show) {
    QStringList columns = QStringList{"name"} + kAmountColumns;
    // The name column's present title is read before setColumns() replaces it, so one set by
    // setNameColumnTitle() survives the switch.
    QStringList titles =
        QStringList{_model->headerData(_model->columns().indexOf("name"), Qt::Horizontal, Qt::DisplayRole)
                        .toString()} +
        amountTitles();
    if (show) {
        columns.prepend("icon");
        titles.prepend("");
    }
    _model->setColumns(columns, titles);
    QHeaderView* header = _table->horizontalHeader();
    // The other layout's stretch would stay on its name's section, the icon's in this one.
    header->setSectionResizeMode(QHeaderView::Interactive);
    if (show) header->resizeSection(0, FKReportTableModel::kIconColumnWidth);
    // The name is section 1 behind the icon and section 0 without it.
    header->setSectionResizeMode(static_cast<int>(columns.indexOf("name")), QHeaderView::Stretch);
}

void PVBudgetPage::budgetsChanged(int firstAmountColumn) {
    // Has to be set before updateTotalPositions(), which counts the amount sections from it.
    _firstAmountColumn = firstAmountColumn;
    _model->reload();
    QStringList texts = totalTexts();
    for (int k = 0; k < 3; ++k)
        _totals[k]->setText(texts[k]);
    showChoices();
    // Places the labels at once from the present layout, then again after the header has settled.
    updateTotalPositions();
    scheduleTotalPositions();
}

void PVBudgetPage::showChoices() {
    // Without the blockers, setChecked() would send the controller's own setting back to it as a
    // user's choice. They release the signals at the end of the function.
    const QSignalBlocker blockers[] = {QSignalBlocker(_period), QSignalBlocker(_group),
                                       QSignalBlocker(_showEmpty)};
    _period->setCurrentIndex(_controller.budgetPeriod());
    _group->setCurrentIndex(_controller.groupBy());
    _showEmpty->setChecked(_controller.showEmptyItems());
}

int PVBudgetPage::selectedRow() const {
    auto rows = _table->selectionModel()->selectedRows();
    // Returns -1 unless exactly one row is selected.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void PVBudgetPage::showBudgetSheet(const std::string& description, double amount, bool withdrawal) {
    // Created on first use and kept for later calls. Its callback hands the entered amount and
    // direction to the controller.
    if (!_budgetSheet)
        _budgetSheet = new FKBudgetSheet(window(), _sheets.guard(), [this](double value, bool isWithdrawal) {
            _controller.closeBudget({value, isWithdrawal});
        });
    // Without a base currency the sheet gets an empty symbol.
    auto base = FKDCurrency::baseCurrency();
    _budgetSheet->showBudget(toQString(description), amount, withdrawal,
                             base ? toQString(base->symbol()) : QString());
}
