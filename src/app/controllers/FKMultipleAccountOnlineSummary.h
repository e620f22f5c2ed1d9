#pragma once

#include "FKOnlineSummary.h"

#include <memory>

class FKDAccount;

// The summary of a run over every online account, a row per account. OK accepts every download of
// those accounts; Review reviews the selected row's account in place of the summary, which comes back
// when the review ends.
class FKMultipleAccountOnlineSummary : public FKOnlineSummary {
public:
    using FKOnlineSummary::FKOnlineSummary;

    // Nothing without a selection.
    std::shared_ptr<FKDAccount> selectedAccount() const;
    void review() override;
    void aboutToEnd(bool ok) override;
};
