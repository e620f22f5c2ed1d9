#pragma once

#include "PVPanelController.h"

#include <cstdint>
#include <memory>
#include <optional>

class FKDAccount;
class FKTransferView;

// The transfer sheet: a withdrawal from one account and its deposit in another, made in one step.
class FKTransferController : public PVPanelController {
public:
    enum class Check { Ok, SameAccount, AmountUnreadable, AmountNotAboveZero, AccountMissing };
    static constexpr const char* kPayee = "Transfer";
    static constexpr const char* kSameAccountAlert = "You can't transfer to and from the same account.";
    static constexpr const char* kAmountAlert = "The amount of a transfer must be greater than zero.";
    static constexpr const char* kAccountMissingAlert = "Choose the accounts to transfer between.";

    void setView(FKTransferView* view);
    // Fills the sheet from the main window's selected account (none: the first one) and shows it.
    void show(const std::shared_ptr<FKDAccount>& selected);
    // The To list offers every account but the From account; its choice stays when it can.
    void fromAccountSelectionChanged();
    Check check() const;
    // OK: ends the sheet only for a transfer that can be made, else alerts and keeps it.
    void closePanel() override;
    void aboutToEnd(bool ok) override;

private:
    void showToAccounts(const FKDAccount& from, std::optional<int64_t> kept);
    std::shared_ptr<FKDAccount> fromAccount() const;
    std::shared_ptr<FKDAccount> toAccount() const;

    FKTransferView* _view = nullptr;
};
