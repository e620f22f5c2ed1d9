#pragma once

#include "FKAccountForm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PVPanelView;

// The account sheet: name, type, bank, number, beginning balance, currency, icon and master balance, and
// the number of the account's transactions.
class PVAccountInfoView {
public:
    // What the bank row shows: an online account's institution and its number, not to be edited.
    struct BankFields {
        std::string bank;
        std::string number;
        int typeIndex = 0;
        bool editable = true;
    };
    // An item of the currency pop-up.
    struct Currency {
        std::string symbol;
        int64_t identifier;
    };

    // The fields whose text may be refused.
    enum class Field { Name, BeginningBalance };

    virtual ~PVAccountInfoView() = default;

    virtual PVPanelView& panelView() = 0;
    // The currency pop-up's items, in this order; the form then selects one of them.
    virtual void setCurrencies(const std::vector<Currency>& currencies) = 0;
    // Every control takes the form's value.
    virtual void setForm(const FKAccountForm& form) = 0;
    virtual void setBankFields(const BankFields& fields) = 0;
    virtual void setTransactionCount(size_t count) = 0;
    // The icon button shows the icon; nothing for a negative index.
    virtual void setIcon(int index) = 0;
    // Online Setup… needs a stored account.
    virtual void setOnlineSetupEnabled(bool enabled) = 0;
    // What the user entered; the icon index is the controller's.
    virtual FKAccountForm form() const = 0;
    // The alert that refuses the field's text; the sheet stays up and the field keeps what was typed,
    // selected.
    virtual void refuse(Field field, const std::string& message) = 0;
};
