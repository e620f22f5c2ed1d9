/*
 * Creates three completing combo boxes, each over its own data source, and places them in layouts
 * the caller supplies.
 */
#include "FKTransactionComboBoxes.h"

#include "PVCategoriesDataSource.h"
#include "PVClassesDataSource.h"
#include "PVCompletingComboBox.h"
#include "PVPayeesDataSource.h"

#include <QBoxLayout>
#include <QLabel>

namespace {
// The layout must already belong to a widget, which becomes the box's parent and so its owner.
PVCompletingComboBox* addBox(PVModelDataSource& names, QBoxLayout& layout, const char* name) {
    auto* box = new PVCompletingComboBox(names, layout.parentWidget());
    box->setObjectName(name);
    layout.addWidget(box);
    return box;
}
} // namespace

// The data sources are declared before the boxes and so are built first; addBox() dereferences
// them, which makes the member order matter.
FKTransactionComboBoxes::FKTransactionComboBoxes(QBoxLayout& payee, QBoxLayout& category,
                                                 QBoxLayout& transactionClass)
    : _payees(std::make_unique<PVPayeesDataSource>()),
      _categories(std::make_unique<PVCategoriesDataSource>()),
      _classes(std::make_unique<PVClassesDataSource>()), _payee(addBox(*_payees, payee, "payee")),
      _category(addBox(*_categories, category, "category")),
      _class(addBox(*_classes, transactionClass, "transactionClass")) {}

FKTransactionComboBoxes::~FKTransactionComboBoxes() = default;

// A buddy also receives the focus when the label's mnemonic is pressed.
void FKTransactionComboBoxes::setLabels(QLabel& payee, QLabel& category, QLabel& transactionClass) const {
    payee.setBuddy(_payee);
    category.setBuddy(_category);
    transactionClass.setBuddy(_class);
}
