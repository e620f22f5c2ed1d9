#pragma once

#include "FKFileType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKDAccount;
class FKDTransaction;
class PVPanelView;
struct DateComponents;

// The export panel with what it reads of the main window: the account and the register's selection.
class FKExportView {
public:
    // The chosen path; nothing after Cancel.
    using FileChosen = std::function<void(const std::optional<std::string>& path)>;

    virtual ~FKExportView() = default;

    // The sheet itself, which the panel controller shows and ends.
    virtual PVPanelView& panelView() = 0;
    // A save dialog for the type, other types allowed too, starting with an empty name.
    virtual void chooseFileToSave(FKFileType type, FileChosen chosen) = 0;

    // The option row: 0 all transactions, 1 the register's selection, 2 the date range.
    virtual int option() const = 0;
    // The two date pickers, local civil days.
    virtual DateComponents fromDay() const = 0;
    virtual DateComponents toDay() const = 0;
    virtual void setDays(const DateComponents& from, const DateComponents& to) = 0;

    // The main window's selected account; nothing when none is.
    virtual std::shared_ptr<FKDAccount> selectedAccount() const = 0;
    // The register's selected transactions, in the register's order.
    virtual std::vector<std::shared_ptr<FKDTransaction>> selectedTransactions() const = 0;
    // An alert with the single button "OK" on the main window.
    virtual void alert(const std::string& message) = 0;
};
