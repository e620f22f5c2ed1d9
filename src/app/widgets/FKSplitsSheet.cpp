/*
 * Binds the splits form to its controller. The controller reaches the sheet through the
 * FKSplitsView methods, and the sheet passes Clear and Adjust back to it. Rows come through the
 * table model, which reads the number format from the preferences whenever it calls its lambda,
 * while the totals go straight into labels. The controller is attached as the constructor's last
 * step and detached in the destructor.
 */
#include "FKSplitsSheet.h"

#include "ui_Splits.h"

#include "FKAmountRefusal.h"
#include "FKCompletingComboDelegate.h"
#include "FKMoney.h"
#include "FKOkAlert.h"
#include "FKPreferencesCenter.h"
#include "FKSplitsController.h"
#include "FKSplitsTableModel.h"
#include "PVCategoriesDataSource.h"
#include "PVClassesDataSource.h"
#include "QtText.h"
#include "UserAction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>

FKSplitsSheet::FKSplitsSheet(QWidget* mainWindow, FKSplitsController& controller,
                             FKPreferencesCenter& preferences, FKWorkInProgress* guard)
    : PVSheet(mainWindow, &controller, guard), _form(std::make_unique<Ui::Splits>()), _controller(controller),
      _classes(std::make_unique<PVClassesDataSource>()),
      _categories(std::make_unique<PVCategoriesDataSource>()),
      _model(new FKSplitsTableModel(
          controller, [&preferences] { return preferences.numberFormat(); }, this)) {
    _form->setupUi(this);
    _form->table->setPreferences(&preferences);
    setObjectName("splits");
    setWindowTitle(tr("Splits"));
    table()->setModel(_model);
    // The table does not take ownership of a column's delegate, so the sheet is made its parent.
    table()->setItemDelegateForColumn(FKSplitsTableModel::kClass,
                                      new FKCompletingComboDelegate(*_classes, this));
    table()->setItemDelegateForColumn(FKSplitsTableModel::kCategory,
                                      new FKCompletingComboDelegate(*_categories, this));
    // The header has sections only once the model has supplied its columns, so the sizes must be
    // set after setModel().
    QHeaderView* header = table()->horizontalHeader();
    header->setSectionResizeMode(FKSplitsTableModel::kMemo, QHeaderView::Stretch);
    header->resizeSection(FKSplitsTableModel::kAmount, 110);
    header->resizeSection(FKSplitsTableModel::kClass, 130);
    // Memo and category both stretch, sharing the width that fixed sections such as amount (110)
    // and class (130) leave over.
    header->setSectionResizeMode(FKSplitsTableModel::kCategory, QHeaderView::Stretch);
    connect(_model, &FKSplitsTableModel::amountRefused, this,
            [this] { FKOkAlert::open(this, FKAmountRefusal("Amount")); });
    connect(_form->clearButton, &QPushButton::clicked, this,
            [this] { UserAction::run(this, [this] { _controller.clear(); }); });
    connect(_form->adjustButton, &QPushButton::clicked, this,
            [this] { UserAction::run(this, [this] { _controller.adjust(); }); });
    _form->buttonRow->addWidget(makeButtonBox());
    resize(640, 500); // all ten rows without scrolling
    // Attached last: from here on the controller may call the view, which needs the model and the
    // form in place.
    _controller.setView(this);
}

FKSplitsSheet::~FKSplitsSheet() {
    // Detached while the form and the model still exist, because the controller is not owned by
    // the sheet.
    _controller.setView(nullptr);
}

QTableView* FKSplitsSheet::table() const {
    return _form->table;
}

void FKSplitsSheet::reloadRows() {
    _model->reload();
}

// The three amounts share the controller's currency, read again on each call.
void FKSplitsSheet::showTotals(double splitTotal, double remainder, double transactionTotal) {
    const FKMoney::Currency& currency = _controller.currency();
    _form->splitTotal->setText(toQString(FKMoney::moneyWithAmount(splitTotal, currency)));
    _form->remainder->setText(toQString(FKMoney::moneyWithAmount(remainder, currency)));
    _form->transactionTotal->setText(toQString(FKMoney::moneyWithAmount(transactionTotal, currency)));
}

void FKSplitsSheet::selectRow(int row) {
    table()->selectRow(row);
}
