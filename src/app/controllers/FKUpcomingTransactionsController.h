#pragma once

#include "PVPanelController.h"

#include <functional>
#include <memory>

class FKDScheduledTransaction;
class FKUpcomingList;
class FKUpcomingTransaction;
class FKUpcomingTransactionsView;

// The upcoming-transactions sheet: the occurrences of every schedule up to the chosen duration. Only
// the first occurrence of a series can be recorded, skipped or edited; Record All records them all.
class FKUpcomingTransactionsController : public PVPanelController {
public:
    using Edit = std::function<void(const std::shared_ptr<FKDScheduledTransaction>&)>;

    static constexpr const char* kRecordOutOfOrder =
        "You cannot record a scheduled transaction out of order. You may only record the first transaction "
        "in the series.";
    static constexpr const char* kSkipOutOfOrder =
        "You cannot skip a scheduled transaction out of order. You may only skip the first transaction in "
        "the series.";
    static constexpr const char* kEditOutOfOrder =
        "You cannot edit a scheduled transaction out of order. You may only edit the first transaction in "
        "the series.";

    // `edit` opens the scheduled-transactions window on a schedule; `recorded` follows every entered
    // transaction.
    FKUpcomingTransactionsController(Edit edit, std::function<void()> recorded);
    ~FKUpcomingTransactionsController() override;

    void setView(FKUpcomingTransactionsView* view);
    // The listed occurrences while the sheet is up; nullptr otherwise.
    const FKUpcomingList* list() const { return _list.get(); }

    // A new list, filled for the selected duration.
    void showPanel();
    // Selects the shortest duration that lists something; none does: the duration stays.
    void adjustLimitToShowAtLeastOne();

    void changeDuration();
    void recordAll();
    void record();
    void skip();
    void edit();
    void selectionDidChange() { updateControls(); }
    void windowDidBecomeKey();
    void aboutToEnd(bool ok) override;

private:
    void updateList();
    void updateControls();
    // The selected occurrence when it is the first of its series; otherwise the alert.
    const FKUpcomingTransaction* recordableSelection(const char* outOfOrder);
    void doToSelected(bool skip);

    Edit _edit;
    std::function<void()> _recorded;
    FKUpcomingTransactionsView* _view = nullptr;
    std::unique_ptr<FKUpcomingList> _list;
};
