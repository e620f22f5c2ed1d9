/*
 * Builds the report tab's widgets and keeps them in step with the controller that the page holds
 * and serves as view. A choice in a pop-up, date field or check box goes to a controller setter
 * through UserAction::run. The way back is reportChanged, which reloads the tables and chart and
 * then sets the choices from the controller. Grouping numbers 0 to 2 index the models and tables
 * alike, so the order of the entries, the arrays and the stacked pages must agree.
 */
#include "PVReportPage.h"

#include "FKChartPrintingView.h"
#include "FKColumnFitter.h"
#include "FKReportTableModel.h"
#include "PVPieChartView.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// An entry's position is the number given to setPeriod and read back from period(), so "Last 30
// Days" is 0 and "Custom" is 8. Reordering the texts would change what a choice means.
const char* const kPeriods[] = {"Last 30 Days", "Last 90 Days", "Last Month", "Last Quarter", "Last Year",
                                "This Month",   "This Quarter", "This Year",  "Custom"};

// The array arrives as a bare pointer, so the count must be passed along and must not exceed the
// number of texts.
QStringList titlesOf(const char* const* texts, int count) {
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QWidget::tr(texts[i]);
    return titles;
}
} // namespace

// The controller receives the page before the widget pointers are set, so it must not call back
// into the view while it is being constructed. It is declared before the sheets, whose closing
// callback uses it.
PVReportPage::PVReportPage(UserDefaults& defaults, FKWorkInProgress* guard,
                           std::function<FKTransactionEditorOpener*()> opener, QWidget* parent)
    : QWidget(parent), _controller(defaults, *this),
      _sheets(*this, guard, std::move(opener), [this] { _controller.detailsClosed(); }) {
    setObjectName("reportPage");
    _type = popup({tr("Chart"), tr("Table")}, &PVReportPage::typeChosen);
    // The index chosen here also picks the table: payee 0, category 1, class 2.
    _group = popup({tr("Payee"), tr("Category"), tr("Class")}, &PVReportPage::groupChosen);
    _period = popup(titlesOf(kPeriods, 9), &PVReportPage::periodChosen);
    _amounts = popup({tr("All"), tr("Income"), tr("Expense")}, &PVReportPage::amountsChosen);
    // Stays empty until setAccountItems fills it, which is why a minimum width is set next.
    _accounts = popup({}, &PVReportPage::accountChosen);
    _accounts->setMinimumContentsLength(14);
    _start = new QDateEdit(this);
    _end = new QDateEdit(this);
    for (QDateEdit* field : {_start, _end}) {
        field->setCalendarPopup(true);
        // editingFinished comes on Return or when the focus leaves, so a half-typed date does not
        // start a new report.
        connect(field, &QDateEdit::editingFinished, this,
                [this] { UserAction::run(this, [this] { datesChosen(); }); });
    }
    _showEmpty = new QCheckBox(tr("Show empty items"), this);
    // toggled also fires when the box is set from code, so showChoices has to block its signals.
    connect(_showEmpty, &QCheckBox::toggled, this, [this](bool show) {
        UserAction::run(this, [this, show] { _controller.setShowEmptyItems(show); });
    });

    auto add = [this](QHBoxLayout* row, const QString& label, QWidget* field) {
        auto* name = new QLabel(label, this);
        name->setBuddy(field);
        row->addWidget(name);
        row->addWidget(field);
    };
    auto* choices = new QHBoxLayout;
    add(choices, tr("Account:"), _accounts);
    add(choices, tr("Report:"), _type);
    add(choices, tr("By:"), _group);
    add(choices, tr("Amounts:"), _amounts);
    choices->addStretch();
    auto* dates = new QHBoxLayout;
    add(dates, tr("Period:"), _period);
    add(dates, tr("From:"), _start);
    add(dates, tr("To:"), _end);
    dates->addWidget(_showEmpty);
    dates->addStretch();

    // The chart is page 0 and the tables follow as pages 1 to 3, so grouping 2 is on page 3. The
    // index from reportTabIndex has to fit this order.
    _pages = new QStackedWidget(this);
    _chart = new PVPieChartView(_pages);
    _chart->setDataSource(&_controller);
    connect(_chart, &PVPieChartView::doubleClicked, this,
            [this] { UserAction::run(this, [this] { _controller.showDetail(); }); });
    _pages->addWidget(_chart);
    const QString amount = tr("Amount");
    // The column keys and the titles are parallel lists. Only the category table has an icon
    // column, whose title is empty.
    _models[0] = new FKReportTableModel(_controller, {"name", "amount"}, {tr("Payee"), amount}, this);
    _models[1] =
        new FKReportTableModel(_controller, {"icon", "name", "amount"}, {"", tr("Category"), amount}, this);
    _models[2] = new FKReportTableModel(_controller, {"name", "amount"}, {tr("Class"), amount}, this);
    for (int i = 0; i < 3; ++i)
        _pages->addWidget(_tables[i] = makeTable(_models[i]));

    _total = new QLabel(this);
    _total->setObjectName("reportTotal");
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(dates);
    layout->addWidget(_pages, 1);
    layout->addWidget(_total);
}

// The controller member is destroyed before QWidget's destructor deletes the chart and the models,
// so their destructors must not use it.
PVReportPage::~PVReportPage() = default;

QComboBox* PVReportPage::popup(const QStringList& items, void (PVReportPage::*chosen)(int)) {
    auto* box = new QComboBox(this);
    box->addItems(items);
    // activated fires only when the user picks an entry, unlike currentIndexChanged, so setting
    // the index from code does not call the handler.
    connect(box, &QComboBox::activated, this, [this, chosen](int index) {
        UserAction::run(this, [this, chosen, index] { (this->*chosen)(index); });
    });
    return box;
}

RVGeneralTableView* PVReportPage::makeTable(FKReportTableModel* model) {
    auto* table = new RVGeneralTableView(_pages);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // The fitter is given the index of the name column: 0 for payees and classes, 1 for
    // categories, where the icon comes first.
    new FKColumnFitter(table, {static_cast<int>(model->columns().indexOf("name"))});
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Set before the signal is connected, so showing the initial arrow does not sort or reload
    // anything.
    header->setSortIndicator(model->columns().indexOf("name"), Qt::AscendingOrder);
    // Sorting is handed over by hand: the view's own sorting would sort once at once, before the report.
    connect(header, &QHeaderView::sortIndicatorChanged, model,
            [this, model](int section, Qt::SortOrder order) {
                // The action captures by reference, so it has to finish before this handler
                // returns. Calling reportChanged after the sort brings the chart and the other
                // widgets up to date as well.
                UserAction::run(this, [&] {
                    model->sort(section, order);
                    reportChanged();
                });
            });
    connect(table, &QTableView::doubleClicked, this,
            [this] { UserAction::run(this, [this] { _controller.showDetail(); }); });
    return table;
}

void PVReportPage::activate() {
    // The update runs only when initializeForFirstReport returns false.
    if (!_controller.initializeForFirstReport()) _controller.updateReport();
}

QTableView* PVReportPage::table(int groupBy) const {
    // A grouping outside 0 to 2 gives nullptr, which selectedRow and printingView check for.
    return groupBy >= 0 && groupBy < 3 ? _tables[groupBy] : nullptr;
}

void PVReportPage::setPreferences(FKPreferencesCenter* preferences) {
    for (RVGeneralTableView* table : _tables)
        table->setPreferences(preferences);
    _sheets.setPreferences(preferences);
}

std::unique_ptr<FKPrintingView> PVReportPage::printingView() const {
    // The grouping's table is needed for a chart too, since both kinds of printing view are built
    // on it.
    const QTableView* shown = table(_controller.groupBy());
    if (!shown) return nullptr;
    QStringList titles = toQStringList(_controller.titleLines());
    std::unique_ptr<FKPrintingView> view;
    if (_controller.reportType() == FKReports::kChart) {
        auto chart = std::make_unique<FKChartPrintingView>(*shown, titles);
        // The printing view is given a pointer to the page's own controller, so it must not be
        // used after the page is gone.
        chart->setPieChartDataSource(&_controller);
        view = std::move(chart);
    } else {
        view = std::make_unique<FKPrintingView>(*shown, titles);
    }
    view->setSummary(toQString(_controller.summary()));
    return view;
}

void PVReportPage::typeChosen(int index) {
    _controller.setReportType(index);
}

void PVReportPage::groupChosen(int index) {
    _controller.setGroupBy(index);
}

void PVReportPage::periodChosen(int index) {
    _controller.setPeriod(index);
}

void PVReportPage::amountsChosen(int index) {
    _controller.setAmounts(index);
}

void PVReportPage::accountChosen(int index) {
    // The account is taken from the entry's data, not its position: the first account sits at
    // index 2, after "All" and the separator. "All" passes 0.
    _controller.accountChanged(_accounts->itemData(index).toLongLong());
}

void PVReportPage::datesChosen() {
    // Focus leaving a field unchanged keeps the period.
    if (_start->date() != toQDateTime(_controller.startDate()).date())
        _controller.setStartDate(toDate(_start->date().startOfDay()));
    // endOfDay gives 23:59:59.999, and taking off 999 ms leaves 23:59:59.000, a whole second still
    // within the chosen day.
    if (_end->date() != toQDateTime(_controller.endDate()).date())
        _controller.setEndDate(toDate(_end->date().endOfDay().addMSecs(-999)));
}

void PVReportPage::whine(const std::string& message) {
    _sheets.whine(message);
}

void PVReportPage::showDetailSheet(const std::string& title, const FKReports::TransactionList& transactions) {
    _sheets.showDetail(title, transactions);
}

void PVReportPage::setAccountItems(const AccountItems& accounts, int64_t chosen) {
    // Clearing and refilling the list changes the current index, which would otherwise send
    // signals for choices nobody made.
    QSignalBlocker blocker(_accounts);
    _accounts->clear();
    _accounts->addItem(tr("All"), QVariant::fromValue<qlonglong>(0));
    _accounts->insertSeparator(1);
    for (const auto& [name, identifier] : accounts)
        _accounts->addItem(toQString(name), QVariant::fromValue<qlonglong>(identifier));
    // findData returns -1 for an identifier that is not listed, and the pop-up then falls back to
    // "All" at index 0.
    int index = _accounts->findData(QVariant::fromValue<qlonglong>(chosen));
    _accounts->setCurrentIndex(index < 0 ? 0 : index);
}

int PVReportPage::selectedRow(int groupBy) const {
    const QTableView* shown = table(groupBy);
    if (!shown) return -1;
    auto rows = shown->selectionModel()->selectedRows();
    // Gives -1 unless exactly one row is selected, so no selection and an unknown grouping look
    // the same to the caller.
    return rows.size() == 1 ? rows.first().row() : -1;
}

int PVReportPage::selectedWedge() const {
    return _chart->selectedIndex();
}

void PVReportPage::reportChanged() {
    // All three models are reloaded, not just the visible one, and before showChoices may turn to
    // another page.
    for (auto* model : _models)
        model->reload();
    _chart->updateForDataSource();
    _chart->update();
    showChoices();
    _total->setText(tr("Total: %1").arg(toQString(_controller.totalAsString())));
}

// The pop-ups follow the controller, whose setters may change more than was chosen.
void PVReportPage::showChoices() {
    // The blockers last until the function returns. Without them setDate and setChecked would emit
    // signals while the widgets are only partly updated, and toggled would call the controller
    // again.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(_type),  QSignalBlocker(_group), QSignalBlocker(_period),   QSignalBlocker(_amounts),
        QSignalBlocker(_start), QSignalBlocker(_end),   QSignalBlocker(_showEmpty)};
    _type->setCurrentIndex(_controller.reportType());
    _group->setCurrentIndex(_controller.groupBy());
    _period->setCurrentIndex(_controller.period());
    _amounts->setCurrentIndex(_controller.amounts());
    // A combo box uses a QStandardItemModel by default, which allows one entry to be disabled.
    // kAllAmounts serves as a row number here, so it must match the place of "All" in the pop-up.
    if (auto* items = qobject_cast<QStandardItemModel*>(_amounts->model()))
        items->item(FKReports::kAllAmounts)->setEnabled(_controller.canShowAll());
    _start->setDate(toQDateTime(_controller.startDate()).date());
    _end->setDate(toQDateTime(_controller.endDate()).date());
    // The qualified call reads the setting as FKReports gives it, whatever the controller's class
    // declares under the same name.
    _showEmpty->setChecked(_controller.FKReports::showEmptyItems());
    // The box can be changed only while a table is shown; for a chart it still displays the stored
    // setting.
    _showEmpty->setEnabled(_controller.reportType() == FKReports::kTable);
    _pages->setCurrentIndex(_controller.reportTabIndex());
}
