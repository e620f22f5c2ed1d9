/*
 * Lays out the export choices and answers the controller's questions about them. The controller is
 * both the sheet's delegate and the user of its view methods: it reads the option, the days and
 * the main window's selection, then asks for a file through chooseFileToSave(). The account and
 * the transactions are not stored but fetched through the two functions in `_reads` at each call,
 * so they follow the main window.
 */
#include "FKExportSheet.h"

#include "FKDAccount.h"
#include "FKDialogGuard.h"
#include "FKExportController.h"
#include "FKFilePicker.h"
#include "FKOkAlert.h"
#include "LocalCalendar.h"
#include "QtText.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
DateComponents dayOf(const QDateEdit* edit) {
    QDate date = edit->date();
    return {date.year(), date.month(), date.day()};
}
} // namespace

FKExportSheet::FKExportSheet(QWidget* mainWindow, MainWindow reads, UserDefaults& defaults,
                             FKWorkInProgress& guard)
    : PVSheet(mainWindow, nullptr, &guard), _reads(std::move(reads)), _defaults(defaults), _guard(guard),
      _options(new QButtonGroup(this)), _from(makeDateEdit("fromDate")), _to(makeDateEdit("toDate")),
      _controller(std::make_unique<FKExportController>(*this, defaults)) {
    setObjectName("export");
    setWindowTitle(tr("Export"));
    setDelegate(_controller.get());
    _intro = new QLabel;
    auto* grid = new QGridLayout;
    // The position of a title is its button's id, its grid row and the value option() returns, so
    // the order must match the option constants of FKExportController.
    const QString titles[] = {tr("All transactions"), tr("The transactions selected in the register"),
                              tr("The transactions from")};
    for (int row = 0; row < 3; ++row) {
        auto* button = new QRadioButton(titles[row]);
        _options->addButton(button, row);
        grid->addWidget(button, row, 0);
    }
    // One button is checked from the start and the group is exclusive, so option() doesn't meet
    // the -1 that checkedId() gives for no choice.
    _options->button(FKExportController::kAllTransactions)->setChecked(true);
    // The range's first date reads on from its option's title.
    _from->setAccessibleName(titles[FKExportController::kDateRange]);
    auto* to = new QLabel(tr("to"));
    to->setBuddy(_to);
    auto* range = new QHBoxLayout;
    range->addWidget(_from);
    range->addWidget(to);
    range->addWidget(_to);
    range->addStretch(1);
    // Puts the two dates in the row of their own radio button, one column to its right.
    grid->addLayout(range, FKExportController::kDateRange, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_intro);
    layout->addLayout(grid);
    layout->addWidget(makeButtonBox());
}

FKExportSheet::~FKExportSheet() = default;

// The intro is written at each opening, since another account may have been selected since the
// last one; without an account it names none.
void FKExportSheet::beginSheet() {
    std::shared_ptr<FKDAccount> account = selectedAccount();
    _intro->setText(
        account ? tr("Export these transactions of the account \"%1\":").arg(toQString(account->name()))
                : tr("Export these transactions:"));
    PVSheet::beginSheet();
}

// Runs from the constructor's initialiser list, before the controller exists, so it must not use
// members that are set later.
QDateEdit* FKExportSheet::makeDateEdit(const char* name) {
    auto* edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(dateFieldFormat());
    return edit;
}

void FKExportSheet::chooseFileToSave(FKFileType type, FileChosen chosen) {
    // The picker hangs on the main window and not on this sheet, so it doesn't go away with the
    // sheet.
    FKFilePicker::save(parentWidget(), type, _defaults, &_guard, std::move(chosen));
}

int FKExportSheet::option() const {
    return _options->checkedId();
}

DateComponents FKExportSheet::fromDay() const {
    return dayOf(_from);
}

DateComponents FKExportSheet::toDay() const {
    return dayOf(_to);
}

void FKExportSheet::setDays(const DateComponents& from, const DateComponents& to) {
    // QDateEdit ignores an invalid date: a day such as 31 February leaves the field as it was.
    _from->setDate(QDate(from.year, from.month, from.day));
    _to->setDate(QDate(to.year, to.month, to.day));
}

std::shared_ptr<FKDAccount> FKExportSheet::selectedAccount() const {
    return _reads.selectedAccount();
}

std::vector<std::shared_ptr<FKDTransaction>> FKExportSheet::selectedTransactions() const {
    return _reads.selectedTransactions();
}

void FKExportSheet::alert(const std::string& message) {
    FKOkAlert::open(parentWidget(), message, &_guard);
}
