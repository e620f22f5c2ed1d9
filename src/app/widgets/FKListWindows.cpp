#include "FKListWindows.h"

#include "FKDocumentDatabase.h"
#include "FKListWindow.h"
#include "FKPayeesController.h"
#include "FKPayeesWindow.h"
#include "PVEditCategoriesController.h"
#include "PVEditCategoriesWindow.h"
#include "PVEditClassesController.h"
#include "PVEditCurrenciesController.h"
#include "PVEditCurrenciesWindow.h"
#include "PVEditTransactionTypesController.h"
#include "RVGeneralTableView.h"

FKListWindows::FKListWindows(FKDocumentDatabase& document, PVIconsWindow& icons,
                             FKPreferencesCenter* preferences)
    : _document(document), _icons(icons), _preferences(preferences) {}

FKListWindows::~FKListWindows() {
    _payeesWindow.reset();
    _categoriesWindow.reset();
    _classesWindow.reset();
    _currenciesWindow.reset();
    _typesWindow.reset();
}

void FKListWindows::bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

FKPayeesWindow& FKListWindows::showPayees() {
    if (!_payeesWindow) {
        _payees = std::make_unique<FKPayeesController>(*_document.payees());
        _payeesWindow = std::make_unique<FKPayeesWindow>(*_payees, *_document.payees());
        _payeesWindow->table()->setPreferences(_preferences);
    }
    bringToFront(*_payeesWindow);
    return *_payeesWindow;
}

PVEditCategoriesWindow& FKListWindows::showCategories() {
    if (!_categoriesWindow) {
        _categories = std::make_unique<PVEditCategoriesController>(_document);
        _categoriesWindow = std::make_unique<PVEditCategoriesWindow>(*_categories, _icons);
    }
    bringToFront(*_categoriesWindow);
    return *_categoriesWindow;
}

FKListWindow& FKListWindows::showClasses() {
    if (!_classesWindow) {
        _classes = std::make_unique<PVEditClassesController>(_document);
        _classesWindow = std::make_unique<FKListWindow>(
            *_classes, QList<FKListTableModel::Column>{{"name", QObject::tr("Name")}});
        _classesWindow->table()->setPreferences(_preferences);
        _classesWindow->setObjectName("classesWindow");
        _classesWindow->setWindowTitle(QObject::tr("Classes"));
    }
    bringToFront(*_classesWindow);
    return *_classesWindow;
}

PVEditCurrenciesWindow& FKListWindows::showCurrencies() {
    if (!_currenciesWindow) {
        _currencies = std::make_unique<PVEditCurrenciesController>();
        _currenciesWindow = std::make_unique<PVEditCurrenciesWindow>(*_currencies);
        _currenciesWindow->table()->setPreferences(_preferences);
    }
    bringToFront(*_currenciesWindow);
    return *_currenciesWindow;
}

FKListWindow& FKListWindows::showTransactionTypes() {
    if (!_typesWindow) {
        _types = std::make_unique<PVEditTransactionTypesController>(_document);
        _typesWindow = std::make_unique<FKListWindow>(
            *_types, QList<FKListTableModel::Column>{{"name", QObject::tr("Name")}});
        _typesWindow->table()->setPreferences(_preferences);
        _typesWindow->setObjectName("transactionTypesWindow");
        _typesWindow->setWindowTitle(QObject::tr("Transaction Types"));
    }
    bringToFront(*_typesWindow);
    return *_typesWindow;
}
