/*
 * Makes each list window together with its controller at the first request and brings the same
 * pair to the front at later ones. The controller is always made first, because the window's
 * constructor takes a reference to it. Setup such as titles, preferences and column widths is done
 * once, inside the creating branch, so a repeated call does not undo what the user has resized.
 * Only the categories are also read anew when their window is asked for again.
 */
#include "FKListWindows.h"

#include "FKDocumentDatabase.h"
#include "FKListWindow.h"
#include "FKPayeesController.h"
#include "FKPayeesWindow.h"
#include "FKWindowPlacement.h"
#include "PVEditCategoriesController.h"
#include "PVEditCategoriesWindow.h"
#include "PVEditClassesController.h"
#include "PVEditCurrenciesController.h"
#include "PVEditCurrenciesWindow.h"
#include "PVEditTransactionTypesController.h"
#include "RVGeneralTableView.h"

#include <QHeaderView>
#include <QTableView>

FKListWindows::FKListWindows(FKDocumentDatabase& document, PVIconsWindow& icons,
                             FKPreferencesCenter* preferences)
    : _document(document), _icons(icons), _preferences(preferences) {}

// The destructor of an FKListWindow still calls its controller, so every window is reset here,
// while the controllers, being members, are all still alive.
FKListWindows::~FKListWindows() {
    _payeesWindow.reset();
    _categoriesWindow.reset();
    _classesWindow.reset();
    _currenciesWindow.reset();
    _typesWindow.reset();
}

FKPayeesWindow& FKListWindows::showPayees() {
    if (!_payeesWindow) {
        // The controller and the window work on the same payees object of the document, which must
        // exist by the first call because it is dereferenced here.
        _payees = std::make_unique<FKPayeesController>(*_document.payees());
        _payeesWindow = std::make_unique<FKPayeesWindow>(*_payees, *_document.payees());
        _payeesWindow->table()->setPreferences(_preferences);
    }
    FKWindowPlacement::bringToFront(*_payeesWindow);
    return *_payeesWindow;
}

// Chosen again, the window shows the categories as they are now, wherever they were made.
PVEditCategoriesWindow& FKListWindows::showCategories() {
    if (_categoriesWindow) {
        // The document rebuilds its categories before the controller reloads; the other way round
        // the window would show the old ones.
        _document.updateCategories();
        categoriesChanged();
    } else {
        _categories = std::make_unique<PVEditCategoriesController>(_document);
        _categoriesWindow = std::make_unique<PVEditCategoriesWindow>(*_categories, _icons);
    }
    FKWindowPlacement::bringToFront(*_categoriesWindow);
    return *_categoriesWindow;
}

// Until showCategories has made the controller this does nothing, so it may be called whether or
// not the window was ever opened.
void FKListWindows::categoriesChanged() {
    if (_categories) _categories->reloadData();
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
    FKWindowPlacement::bringToFront(*_classesWindow);
    return *_classesWindow;
}

PVEditCurrenciesWindow& FKListWindows::showCurrencies() {
    if (!_currenciesWindow) {
        // Unlike the other controllers this one takes nothing from the document.
        _currencies = std::make_unique<PVEditCurrenciesController>();
        _currenciesWindow = std::make_unique<PVEditCurrenciesWindow>(*_currencies);
        _currenciesWindow->table()->setPreferences(_preferences);
    }
    FKWindowPlacement::bringToFront(*_currenciesWindow);
    return *_currenciesWindow;
}

FKListWindow& FKListWindows::showTransactionTypes() {
    if (!_typesWindow) {
        _types = std::make_unique<PVEditTransactionTypesController>(_document);
        _typesWindow = std::make_unique<FKListWindow>(
            *_types, QList<FKListTableModel::Column>{{"name", QObject::tr("Name")},
                                                     {"debitType", QObject::tr("Withdrawal"), true, true},
                                                     {"checkType", QObject::tr("Check Number"), true, true}});
        _typesWindow->table()->setPreferences(_preferences);
        _typesWindow->setObjectName("transactionTypesWindow");
        _typesWindow->setWindowTitle(QObject::tr("Transaction Types"));
        // The flags as wide as their titles; the name takes the rest.
        QHeaderView* header = _typesWindow->table()->horizontalHeader();
        // The FKListWindow constructor lets the last section stretch, which here would widen Check
        // Number instead of the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Sections 1 and 2 are debitType and checkType by their place in the column list above; a
        // column added or moved there must be followed here and in the stretched section 0.
        for (int column : {1, 2})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // Replaces the 320 by 400 set by the window's constructor, to make room for the two extra
        // columns.
        _typesWindow->resize(420, 400);
    }
    FKWindowPlacement::bringToFront(*_typesWindow);
    return *_typesWindow;
}
