#pragma once

#include "FKCurrencyTarget.h"
#include "FKSplitsTarget.h"
#include "FKTransactionEdits.h"
#include "PVEditOneTransactionView.h"
#include "PVPanelController.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZuException;

class FKCurrencyCalculatorController;
class FKDAccount;
class FKDPayee;
class FKDTransaction;
class FKSplitsController;

// The editor of one transaction. Every change stays in the edited values, and the split rows in a
// working copy, until OK writes them to the transaction in one go; Cancel leaves the file as it was
// and gives up a transaction made for this edit.
class PVEditOneTransactionController : public PVPanelController,
                                       public FKCurrencyTarget,
                                       public FKSplitsTarget {
public:
    // Whether the split-transfer guard lets OK, Splits or Delete go on.
    enum class Guard { None, Silent, Alert };
    using Reloads = PVEditOneTransactionView::Reloads;
    using Rows = std::vector<Value::Dictionary>;
    using Field = PVEditOneTransactionView::Field;

    static constexpr const char* kCheckNumberAlert =
        "The check number \"{}\" is not valid: a check number has digits only.";
    static constexpr const char* kCreateCategoryQuestion = "Create the category \"{}\"?";
    static constexpr const char* kCreateClassQuestion = "Create the class \"{}\"?";
    static constexpr const char* kSplitTransferAlert =
        "This transaction was created as a transfer from a split transaction. In order to change it, you "
        "must go to the orginal source transaction";

    // Neither is owned.
    PVEditOneTransactionController(FKSplitsController& splits, FKCurrencyCalculatorController& calculator);

    void setView(PVEditOneTransactionView* view);
    void setAccount(const std::shared_ptr<FKDAccount>& account);
    // Fills the edited values from the transaction; the same transaction again fills nothing.
    void setTransaction(const std::shared_ptr<FKDTransaction>& transaction, bool isNew);
    const std::shared_ptr<FKDAccount>& account() const { return _account; }
    const std::shared_ptr<FKDTransaction>& transaction() const { return _transaction; }
    bool isNew() const { return _isNew; }

    const FKTransactionEdits& edits() const { return _edits; }
    // A name typed into an empty payee fills the rest from that payee's memorised transaction.
    void setPayeeName(const std::string& name);
    void setType(const std::string& name);
    void setDate(Date date) { _edits.date = date; }
    // Typed by hand: the amount is in the account's currency from now on.
    void setAmount(double amount);
    // The amount field's text is no amount a database holds: OK refuses it until an amount is typed.
    void setAmountUnreadable() { _edits.amountUnreadable = true; }
    void setCategory(const std::string& fullName) { _edits.category = fullName; }
    void setTransactionClass(const std::string& name) { _edits.transactionClass = name; }
    void setMemo(const std::string& memo) { _edits.memo = memo; }
    void setStatus(int status) { _edits.status = status; }
    void setCheckNumber(std::optional<int> number) {
        _edits.checkNumber = number;
        _edits.refusedCheckNumber.reset();
    }
    // The field's trimmed text: digits only, none (or 0) being no number. Other text is kept as typed,
    // and OK refuses it.
    void setCheckNumberText(const std::string& text);

    // What the sheet enables and shows.
    bool payeeEnabled() const;
    bool categoryAndClassEnabled() const { return !hasSplits(); }
    bool checkNumberShown() const;
    // A transaction that was never saved can be neither deleted nor purged: Cancel gives it up.
    bool canDelete() const { return _transaction && !_isNew; }
    bool canPurge() const { return canDelete(); }
    // The edited split rows, when they differ from the transaction's splits.
    const std::optional<Rows>& splitRows() const { return _rows; }
    bool hasSplits() const;

    // The edited values differ from the transaction (its status and check number count too).
    bool isTransactionModified() const;
    Guard splitTransferGuard() const;

    // The buttons.
    void split();
    void currencyCalculator();
    void destroy();
    void purge();
    // Saves first; a save that fails keeps the sheet up with the edited values and an alert that says
    // what happened and what to do.
    void closePanel() override;

    // Writes the edited values in the fixed order that keeps transfers and the memorised payee current.
    Reloads apply();

    void setOriginalCurrency(const std::shared_ptr<FKDCurrency>& currency, double originalAmount,
                             double targetAmount) override;
    void setSplitRows(const Rows& rows, double total) override;
    void aboutToEnd(bool ok) override;
    void aboutToSwitch() override;

private:
    void fill();
    void autoFill(const FKDPayee& payee);
    void showSplitState();
    Value::Dictionary initialSplit() const;
    // Whether OK writes the working split rows.
    bool writesSplitRows() const;
    void applySplitRows();
    void applyCategoryAndClass();
    void applyCheckNumber();
    void endDelete(bool purge);
    using Name = std::pair<Field, std::string>;
    // The first category or class that OK would make (typed, or in a split row) and that the user has
    // not agreed to make.
    std::optional<Name> unconfirmedNewName() const;
    // Asks to make that category or class; OK goes on once the user agrees.
    void askToCreate(const Name& name);
    std::optional<Reloads> save();
    static std::string saveFailureMessage(const ZuException& error);
    void changed();

    FKSplitsController& _splits;
    FKCurrencyCalculatorController& _calculator;
    PVEditOneTransactionView* _view = nullptr;
    std::shared_ptr<FKDAccount> _account;
    std::shared_ptr<FKDTransaction> _transaction;
    bool _isNew = false;
    FKTransactionEdits _edits;
    std::optional<Rows> _rows;
    std::set<Name> _namesToCreate; // agreed to during this edit
    // What OK saved, for the sheet's end to reload.
    std::optional<Reloads> _saved;
};
