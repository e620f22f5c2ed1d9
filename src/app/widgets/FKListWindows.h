#pragma once

#include <memory>

class FKDocumentDatabase;
class FKListWindow;
class FKPayeesController;
class FKPayeesWindow;
class PVEditCategoriesController;
class PVEditCategoriesWindow;
class PVEditClassesController;
class PVEditCurrenciesController;
class PVEditCurrenciesWindow;
class PVEditTransactionTypesController;
class FKPreferencesCenter;
class PVIconsWindow;

// The document's list windows of payees, categories, classes, currencies and transaction types with
// their controllers, each made when first shown. Parentless, so that they take typing while a sheet
// covers the main window; placed over it (FKWindowPlacement).
class FKListWindows {
public:
    // The categories window takes its icons from `icons`, which must outlive it; the tables follow
    // `preferences` (not owned).
    FKListWindows(FKDocumentDatabase& document, PVIconsWindow& icons, FKPreferencesCenter* preferences);
    // The windows go before their controllers.
    ~FKListWindows();
    FKListWindows(const FKListWindows&) = delete;
    FKListWindows& operator=(const FKListWindows&) = delete;

    FKPayeesWindow& showPayees();
    PVEditCategoriesWindow& showCategories();
    FKListWindow& showClasses();
    PVEditCurrenciesWindow& showCurrencies();
    FKListWindow& showTransactionTypes();
    // The document rebuilt its categories: an open categories window shows them.
    void categoriesChanged();

private:
    FKDocumentDatabase& _document;
    PVIconsWindow& _icons;
    FKPreferencesCenter* _preferences;
    std::unique_ptr<FKPayeesController> _payees;
    std::unique_ptr<FKPayeesWindow> _payeesWindow;
    std::unique_ptr<PVEditCategoriesController> _categories;
    std::unique_ptr<PVEditCategoriesWindow> _categoriesWindow;
    std::unique_ptr<PVEditClassesController> _classes;
    std::unique_ptr<FKListWindow> _classesWindow;
    std::unique_ptr<PVEditCurrenciesController> _currencies;
    std::unique_ptr<PVEditCurrenciesWindow> _currenciesWindow;
    std::unique_ptr<PVEditTransactionTypesController> _types;
    std::unique_ptr<FKListWindow> _typesWindow;
};
