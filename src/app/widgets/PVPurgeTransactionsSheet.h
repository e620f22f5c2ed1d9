#pragma once

#include "PVPurgeTransactionsView.h"
#include "PVSheet.h"

#include <memory>

class QButtonGroup;

namespace Ui {
class PurgeTransactions;
}

// The purge sheet over its controller: the three modes as a button group with the mode as id, and the
// day of the date mode, today at first. Kept for the document's life, so both stay as last chosen.
class PVPurgeTransactionsSheet : public PVSheet, public PVPurgeTransactionsView {
    Q_OBJECT
public:
    explicit PVPurgeTransactionsSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);
    ~PVPurgeTransactionsSheet() override;

    QButtonGroup* modes() const { return _modes; }

    PVPanelView& panelView() override { return *this; }
    int purgeMode() const override;
    Date purgeDate() const override;
    void confirm(const std::string& message, const std::string& action,
                 std::function<void()> onConfirm) override;
    void alert(const std::string& message) override;

private:
    std::unique_ptr<Ui::PurgeTransactions> _ui;
    QButtonGroup* _modes;
    FKWorkInProgress* _guard;
};
