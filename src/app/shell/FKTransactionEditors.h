/*
 * Declares the object through which a document opens its transaction editor, currency calculator
 * and transfer sheet. The application supplies a Host of callbacks, and the sheets reach the main
 * window's state and reloads through it. Controllers are owned here for the object's whole life,
 * while sheets come later and are only watched.
 */
#pragma once

#include "FKTransactionEditorOpener.h"
#include "PVEditOneTransactionView.h"

#include <QPointer>

#include <functional>
#include <memory>

class FKCurrencyCalculatorController;
class FKCurrencyCalculatorSheet;
class FKDocumentDatabase;
class FKPreferencesCenter;
class FKSplitsController;
class FKSplitsSheet;
class FKTransferController;
class FKTransferSheet;
class FKWorkInProgress;
class PVEditOneTransactionController;
class PVEditOneTransactionSheet;
class QWidget;

// The document's transaction editor with its splits sheet and currency calculator, and the transfer
// sheet; the sheets are made on first use over the main window.
class FKTransactionEditors : public FKTransactionEditorOpener {
public:
    using Reloads = PVEditOneTransactionView::Reloads;
    struct Host {
        // Called when sheets are made, not at construction, so the window need only exist by then.
        std::function<QWidget*()> mainWindow;
        std::function<std::shared_ptr<FKDAccount>()> selectedAccount;
        // Given to the editor sheet as it is; the transfer sheet calls it through a wrapper.
        std::function<void(const Reloads&)> reload;
        FKWorkInProgress* guard = nullptr; // held by each open sheet
    };

    // Neither is owned.
    FKTransactionEditors(const FKDocumentDatabase& database, FKPreferencesCenter& preferences, Host host);
    ~FKTransactionEditors() override;

    void editTransaction(const std::shared_ptr<FKDAccount>& account,
                         const std::shared_ptr<FKDTransaction>& transaction, bool isNew) override;
    void editTransactionFrom(PVPanelController& previous, const std::shared_ptr<FKDAccount>& account,
                             const std::shared_ptr<FKDTransaction>& transaction) override;
    // Account ▸ Transfer… and Calculate Currency…
    void transfer();
    void calculateCurrency();

    // The sheets, once made.
    PVEditOneTransactionSheet* editorSheet() const;
    FKSplitsSheet* splitsSheet() const;
    FKCurrencyCalculatorSheet* calculatorSheet() const;
    FKTransferSheet* transferSheet() const;

private:
    void makeEditorSheets();

    // Held by reference, so the database and the preferences must outlive this object.
    const FKDocumentDatabase& _database;
    FKPreferencesCenter& _preferences;
    Host _host;
    // Declared with _calculator ahead of _editor, whose constructor takes both: they are made
    // before it and destroyed after it.
    std::unique_ptr<FKSplitsController> _splits;
    std::unique_ptr<FKCurrencyCalculatorController> _calculator;
    std::unique_ptr<PVEditOneTransactionController> _editor;
    std::unique_ptr<FKTransferController> _transfer;
    // These turn null when a sheet is deleted elsewhere, so the next use makes a new one.
    QPointer<PVEditOneTransactionSheet> _editorSheet;
    QPointer<FKSplitsSheet> _splitsSheet;
    QPointer<FKCurrencyCalculatorSheet> _calculatorSheet;
    QPointer<FKTransferSheet> _transferSheet;
};
