/*
 * Lists scheduled occurrences up to a chosen duration and has them recorded, skipped or edited.
 * showPanel() creates the list and aboutToEnd() drops it, so the steps in between test _list
 * before they use it. Recording and skipping end by refilling the list and setting the buttons
 * again, as does the window becoming key.
 */
#include "FKUpcomingTransactionsController.h"

#include "FKUpcomingList.h"
#include "FKUpcomingTransactionsView.h"
#include "Localized.h"

FKUpcomingTransactionsController::FKUpcomingTransactionsController(Edit edit, std::function<void()> recorded)
    : _edit(std::move(edit)), _recorded(std::move(recorded)) {}

FKUpcomingTransactionsController::~FKUpcomingTransactionsController() = default;

void FKUpcomingTransactionsController::setView(FKUpcomingTransactionsView* view) {
    _view = view;
    setPanel(view ? &view->panelView() : nullptr);
}

void FKUpcomingTransactionsController::showPanel() {
    _list = std::make_unique<FKUpcomingList>();
    updateList();
    // The first occurrence is the one due first: ready for Record at once.
    if (!_list->empty()) _view->selectRow(0);
    // Follows selectRow(), so that the buttons are set for the row just selected.
    updateControls();
    PVPanelController::showPanel();
}

void FKUpcomingTransactionsController::adjustLimitToShowAtLeastOne() {
    Date now = Date::now();
    // Tries the durations in index order on scratch lists, all measured from one `now`; _list is
    // neither needed nor refilled here.
    for (int duration = 0; duration < FKUpcomingList::kDurationCount; ++duration) {
        FKUpcomingList list;
        list.fillUntilDate(FKUpcomingList::cutOffDate(now, duration));
        if (!list.empty()) {
            _view->selectDuration(duration);
            return;
        }
    }
}

void FKUpcomingTransactionsController::updateList() {
    int duration = _view->durationIndex();
    if (!_list || duration < 0) return;
    _list->fillUntilDate(FKUpcomingList::cutOffDate(Date::now(), duration));
    _view->reloadRows();
}

void FKUpcomingTransactionsController::updateControls() {
    _view->enableButtons(_list && !_list->empty(), _view->selectedRow().has_value());
}

void FKUpcomingTransactionsController::changeDuration() {
    updateList();
    updateControls();
}

void FKUpcomingTransactionsController::windowDidBecomeKey() {
    updateList();
    updateControls();
}

void FKUpcomingTransactionsController::recordAll() {
    if (!_list) return;
    _list->recordAll();
    if (_recorded) _recorded();
    changeDuration();
}

const FKUpcomingTransaction* FKUpcomingTransactionsController::recordableSelection(const char* outOfOrder) {
    std::optional<size_t> row = _view->selectedRow();
    // A row past the end of the list counts as no selection and ends quietly; the alert is kept
    // for an occurrence that exists but is out of order.
    if (!_list || !row || *row >= _list->count()) return nullptr;
    const FKUpcomingTransaction& selected = _list->upcomingTransactionAtIndex(*row);
    if (selected.isRecordable()) return &selected;
    _view->alert(localized(outOfOrder));
    return nullptr;
}

void FKUpcomingTransactionsController::doToSelected(bool skip) {
    if (const FKUpcomingTransaction* selected =
            recordableSelection(skip ? kSkipOutOfOrder : kRecordOutOfOrder)) {
        if (skip) {
            selected->skip();
        } else {
            selected->record();
            // `selected` points to an entry obtained from _list and is not used after this
            // callback or the refill below.
            if (_recorded) _recorded();
        }
    }
    // Comes before the refill, because the same row number may then stand for another occurrence,
    // and before the buttons are set from the selection. A refused attempt loses its selection
    // too.
    _view->deselectAll();
    changeDuration();
}

void FKUpcomingTransactionsController::record() {
    doToSelected(false);
}

void FKUpcomingTransactionsController::skip() {
    doToSelected(true);
}

void FKUpcomingTransactionsController::edit() {
    if (const FKUpcomingTransaction* selected = recordableSelection(kEditOutOfOrder))
        _edit(selected->scheduledTransaction());
}

void FKUpcomingTransactionsController::aboutToEnd(bool /*ok*/) {
    _list.reset();
    // Reloads after the reset, when list() already gives nullptr.
    if (_view) _view->reloadRows();
}
