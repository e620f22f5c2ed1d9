/*
 * Lets the user choose which transactions to purge and passes the choice on as a mode and a date;
 * it purges nothing itself. Both are read from the controls at the moment they are asked for, so
 * no copy can fall out of step. Questions and messages open as alerts over the sheet, under the
 * same work guard.
 */
#include "PVPurgeTransactionsSheet.h"

#include "FKConfirmAlert.h"
#include "FKOkAlert.h"
#include "FKRegisterActions.h"
#include "QtText.h"
#include "ui_PurgeTransactions.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialogButtonBox>

PVPurgeTransactionsSheet::PVPurgeTransactionsSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::PurgeTransactions>()),
      _modes(new QButtonGroup(this)), _guard(guard) {
    _ui->setupUi(this);
    setObjectName("purgeTransactions");
    // The mode constants serve as button ids, so the checked id is the mode and needs no
    // translation.
    _modes->addButton(_ui->purgeCleared, FKRegisterActions::kPurgeCleared);
    _modes->addButton(_ui->purgeReconciled, FKRegisterActions::kPurgeReconciled);
    _modes->addButton(_ui->purgeByDate, FKRegisterActions::kPurgeByDate);
    _ui->purgeDate->setDate(toQDateTime(Date::now()).date());
    _ui->layout->addWidget(makeButtonBox());
}

PVPurgeTransactionsSheet::~PVPurgeTransactionsSheet() = default;

// Gives -1, QButtonGroup's answer, when no button is checked.
int PVPurgeTransactionsSheet::purgeMode() const {
    return _modes->checkedId();
}

// Noon of the chosen day: the same local day whatever the zone's midnight does.
Date PVPurgeTransactionsSheet::purgeDate() const {
    return toDate(QDateTime(_ui->purgeDate->date(), QTime(12, 0)));
}

void PVPurgeTransactionsSheet::confirm(const std::string& message, const std::string& action,
                                       std::function<void()> onConfirm) {
    FKConfirmAlert::open(this, message, action, std::move(onConfirm), _guard);
}

void PVPurgeTransactionsSheet::alert(const std::string& message) {
    FKOkAlert::open(this, message, _guard);
}
