/*
 * Checks that a wait panel appears only for work lasting more than two seconds. The clock is
 * replaced by a date the tests move by hand, so no test sleeps. Control runs from startWorking
 * through repeated working calls, where the panel is seen to open, to doneWorking, which closes
 * it.
 */
#include "FKPleaseWaitController.h"
#include "Clock.h"
#include "PVPanelView.h"

#include <gtest/gtest.h>

namespace {
class FakePanel : public PVPanelView {
public:
    explicit FakePanel(PVPanelController* delegate) : _delegate(delegate) {}
    PVPanelController* delegate() const override { return _delegate; }
    std::string name() const override { return "pleaseWait"; }
    bool isVisible() const override { return _visible; }
    void beginSheet() override {
        _visible = true;
        ++shown;
    }
    void endSheet(int) override { _visible = false; }
    int shown = 0;

private:
    PVPanelController* _delegate;
    bool _visible = false;
};

class FKPleaseWaitControllerTest : public ::testing::Test {
protected:
    FKPleaseWaitControllerTest() {
        controller.setPanel(&panel);
        Clock::setSource([this] { return now; });
    }
    // The clock source captures this fixture, so it is taken out before the fixture dies.
    ~FKPleaseWaitControllerTest() override { Clock::setSource({}); }

    Date now{800000000.0};
    FKPleaseWaitController controller;
    FakePanel panel{&controller};
};

TEST_F(FKPleaseWaitControllerTest, WorkEndingWithinTwoSecondsShowsNothing) {
    controller.startWorking();
    // At exactly 2.0 seconds the panel still stays away; the limit must be passed.
    for (double t : {0.0, 1.0, 2.0}) {
        now = Date(800000000.0 + t);
        controller.working();
    }
    controller.doneWorking();
    EXPECT_EQ(panel.shown, 0);
}

TEST_F(FKPleaseWaitControllerTest, ShowsAtTheFirstWorkingAfterTwoSecondsUntilDone) {
    controller.startWorking();
    now = now.addingSeconds(2.5);
    EXPECT_EQ(panel.shown, 0); // not before the work says it is still working
    controller.working();
    controller.working();
    EXPECT_EQ(panel.shown, 1);
    EXPECT_TRUE(panel.isVisible());

    controller.startWorking(); // rearmed, the sheet stays
    controller.working();
    EXPECT_TRUE(panel.isVisible());
    // shown counts openings, so 1 proves that the visible sheet was not begun again.
    EXPECT_EQ(panel.shown, 1);

    controller.doneWorking();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(controller.dialogShowing());
}
} // namespace
