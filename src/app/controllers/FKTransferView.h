#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Date;
class FKDCurrency;
class PVPanelView;

// The transfer sheet, as its controller sees it. Accounts are told apart by their record identifiers:
// two accounts may share a name.
class FKTransferView {
public:
    using Item = std::pair<int64_t, std::string>; // identifier, name

    virtual ~FKTransferView() = default;
    virtual PVPanelView& panelView() = 0;
    // The From list and its choice.
    virtual void setFromAccounts(const std::vector<Item>& items, int64_t selected) = 0;
    // The To list, and its choice when there is one.
    virtual void setToAccounts(const std::vector<Item>& items, std::optional<int64_t> selected) = 0;
    virtual std::optional<int64_t> fromAccount() const = 0;
    virtual std::optional<int64_t> toAccount() const = 0;
    virtual void setDate(Date date) = 0;
    virtual Date date() const = 0;
    // The amount field writes amounts of this currency; the value stays.
    virtual void setAmountCurrency(const std::shared_ptr<FKDCurrency>& currency) = 0;
    virtual void setAmount(double amount) = 0;
    // Nothing for a text that is no amount.
    virtual std::optional<double> amount() const = 0;
    virtual bool cleared() const = 0;
    virtual void alert(const std::string& message) = 0;
    // The alert that refuses the amount; the field keeps what was typed, selected.
    virtual void refuseAmount(const std::string& message) = 0;
    // A transfer was made: the registers show it.
    virtual void transferMade() = 0;
};
