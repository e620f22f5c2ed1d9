/*
 * Runs the upcoming-transactions sheet against a fake view and a database of scheduled
 * transactions. The controller fills its list in showPanel, then record, skip and edit act on the
 * row the view reports as selected, and recordAll on the whole list. The outcome is checked in
 * four places: the schedule's next date, the number of entered transactions, the two callbacks and
 * the state of the view.
 */
#include "FKUpcomingList.h"
#include "FakeScheduledViews.h"
#include "ScheduledFixture.h"

namespace {
using Controller = FKUpcomingTransactionsController;

class FKUpcomingTransactionsControllerTest : public ScheduledFixture {
protected:
    void SetUp() override { _controller.setView(&_view); }

    std::vector<S::Pointer> _edited;
    int _recorded = 0;
    // The first callback receives the schedule to edit, the second reports that something was
    // recorded. Both only note the call, so a test can also prove that neither ran.
    Controller _controller{[this](const S::Pointer& scheduled) { _edited.push_back(scheduled); },
                           [this] { ++_recorded; }};
    FakeUpcomingView _view{&_controller};
};
} // namespace

TEST_F(FKUpcomingTransactionsControllerTest, TheFirstOccurrenceIsRecordedSkippedOrEdited) {
    // Two occurrences are listed, 10 April and 10 May. Recording the first moves the next date to
    // 10 May, and skipping that one moves it to 10 June, which is outside the list.
    auto rent = schedule(day(2025, 4, 10));
    _controller.showPanel();
    ASSERT_TRUE(_view.sheet.visible);
    ASSERT_EQ(_controller.list()->count(), 2u);
    EXPECT_TRUE(_view.recordAllEnabled);
    EXPECT_EQ(_view.selected, 0u) << "the first occurrence comes selected";
    EXPECT_TRUE(_view.selectionEnabled);

    _controller.edit();
    EXPECT_EQ(_edited, std::vector<S::Pointer>{rent});

    _controller.record();
    EXPECT_EQ(entered(), 1u);
    EXPECT_EQ(_recorded, 1);
    EXPECT_EQ(rent->nextDate(), day(2025, 5, 10));
    EXPECT_EQ(_controller.list()->count(), 1u) << "refilled";
    // This tests that the optional is empty; a selected row 0 would count as true.
    EXPECT_FALSE(_view.selected) << "deselected";

    // Recording cleared the selection, so the remaining row has to be chosen again before skip.
    _view.selected = 0;
    _controller.skip();
    EXPECT_EQ(entered(), 1u);
    EXPECT_EQ(rent->nextDate(), day(2025, 6, 10));
    EXPECT_TRUE(_controller.list()->empty());
    EXPECT_TRUE(_view.alerts.empty());
}

TEST_F(FKUpcomingTransactionsControllerTest, ALaterOccurrenceIsRefusedWithItsAlert) {
    auto rent = schedule(day(2025, 4, 10));
    _controller.showPanel();
    const std::pair<void (Controller::*)(), const char*> actions[] = {
        {&Controller::record, Controller::kRecordOutOfOrder},
        {&Controller::skip, Controller::kSkipOutOfOrder},
        {&Controller::edit, Controller::kEditOutOfOrder},
    };
    for (auto [action, alert] : actions) {
        _view.alerts.clear();
        // Row 1 is 10 May while 10 April is still open. Taking it first would jump over an
        // occurrence, so each action must refuse.
        _view.selected = 1;
        (_controller.*action)();
        EXPECT_EQ(_view.alerts, std::vector<std::string>{alert});
    }
    EXPECT_EQ(rent->nextDate(), day(2025, 4, 10));
    EXPECT_EQ(entered(), 0u);
    EXPECT_TRUE(_edited.empty());
    EXPECT_EQ(_recorded, 0);
}

TEST_F(FKUpcomingTransactionsControllerTest, RecordAllEntersEveryListedOccurrence) {
    auto rent = schedule(day(2025, 2, 10, 9));
    _controller.showPanel();
    // 10 February, March, April and May; recording all four leaves 10 June as the next date.
    ASSERT_EQ(_controller.list()->count(), 4u);
    _controller.recordAll();
    EXPECT_EQ(entered(), 4u);
    EXPECT_EQ(rent->nextDate(), day(2025, 6, 10));
    EXPECT_TRUE(_controller.list()->empty());
    EXPECT_FALSE(_view.recordAllEnabled);
}

TEST_F(FKUpcomingTransactionsControllerTest, TheLimitGrowsToTheFirstDurationThatListsSomething) {
    struct Case {
        std::optional<Date> next;
        int expected;
    };
    const Case cases[] = {
        {day(2025, 5, 20, 18), 0}, {day(2025, 5, 30), 2}, {day(2025, 12, 1), 8},
        {day(2026, 6, 1), 5},      {std::nullopt, 5},
    };
    // The search does not start from the current choice: each case begins at index 5, yet a near
    // date brings it down to 0 or 2 and a later one up to 8. If no duration reaches an occurrence,
    // or nothing is scheduled, 5 stays.
    for (const auto& c : cases) {
        S::Pointer scheduled = c.next ? schedule(*c.next) : nullptr;
        _view.duration = 5;
        _controller.adjustLimitToShowAtLeastOne();
        EXPECT_EQ(_view.duration, c.expected);
        // A schedule left behind would be found by the next case and give it a smaller index.
        if (scheduled) scheduled->deleteRecord();
    }
}

TEST_F(FKUpcomingTransactionsControllerTest, EndingTheSheetDropsItsList) {
    schedule(day(2025, 5, 1));
    _controller.showPanel();
    _controller.cancelPanel();
    // After the end the list is gone altogether, whereas an open sheet with nothing due has a list
    // that is empty.
    EXPECT_EQ(_controller.list(), nullptr);
    EXPECT_EQ(_view.sheet.endCode, PVPanelController::kCancel);
}

TEST_F(FKUpcomingTransactionsControllerTest, NothingDueLeavesNothingSelected) {
    _controller.showPanel();
    EXPECT_TRUE(_controller.list()->empty());
    EXPECT_FALSE(_view.selected);
    EXPECT_FALSE(_view.selectionEnabled);
}
