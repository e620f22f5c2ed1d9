/*
 * Checks the order in which a panel controller shows, ends and switches sheets. Two logging
 * controllers each own a fake sheet and write what happens to them into one shared list, so a test
 * compares the whole sequence, including which controller acted first. OK ends a sheet with code
 * 1, a cancel with 0 and a switch to another sheet with 2.
 */
#include "PVPanelController.h"
#include "InternalInconsistencyException.h"
#include "PVPanelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Shared by both controllers so that their events keep their true order; it outlives a test, so
// the fixture empties it before the next one.
std::vector<std::string> events;

class FakePanel : public PVPanelView {
public:
    FakePanel(std::string name, PVPanelController* delegate) : _name(std::move(name)), _delegate(delegate) {}
    PVPanelController* delegate() const override { return _delegate; }
    std::string name() const override { return _name; }
    bool isVisible() const override { return _visible; }
    void beginSheet() override {
        _visible = true;
        events.push_back(_name + " shown");
    }
    void endSheet(int code) override {
        _visible = false;
        events.push_back(_name + " ended " + std::to_string(code));
    }

private:
    std::string _name;
    PVPanelController* _delegate;
    bool _visible = false;
};

class LoggingController : public PVPanelController {
public:
    // The sheet gets this controller as its delegate, without which showPanel refuses it, and is
    // handed over in the body, once it has been built.
    explicit LoggingController(std::string name) : _name(name), _sheet(name, this) { setPanel(&_sheet); }
    void aboutToEnd(bool ok) override { events.push_back(_name + " aboutToEnd " + (ok ? "YES" : "NO")); }
    void aboutToSwitch() override { events.push_back(_name + " aboutToSwitch"); }

private:
    std::string _name;
    FakePanel _sheet;
};

class PVPanelControllerTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    LoggingController a{"A"}, b{"B"};
};

TEST_F(PVPanelControllerTest, OkAndCancelEndTheSheetWithTheirCodes) {
    a.showPanel();
    a.closePanel();
    a.showPanel();
    a.cancelPanel();
    a.showPanel();
    // Closing the window counts as a cancel: code 0 and aboutToEnd(false).
    a.windowWillClose();
    EXPECT_EQ(events,
              (std::vector<std::string>{"A shown", "A ended 1", "A aboutToEnd YES", "A shown", "A ended 0",
                                        "A aboutToEnd NO", "A shown", "A ended 0", "A aboutToEnd NO"}));
}

TEST_F(PVPanelControllerTest, OkOnASwitchedToSheetReturnsToThePreviousOne) {
    a.showPanel();
    // The switch ends A with 2 but without aboutToEnd, because A is only set aside; B hears
    // aboutToSwitch before its sheet is shown.
    b.switchFrom(a);
    b.closePanel();
    EXPECT_EQ(events,
              (std::vector<std::string>{"A shown", "A ended 2", "B aboutToSwitch", "B shown", "B ended 1",
                                        "B aboutToEnd YES", "A aboutToSwitch", "A shown"}));
    EXPECT_TRUE(a.panel()->isVisible());
    events.clear();
    a.closePanel(); // A ends as usual afterwards
    EXPECT_EQ(events, (std::vector<std::string>{"A ended 1", "A aboutToEnd YES"}));
}

TEST_F(PVPanelControllerTest, CancelOnASwitchedToSheetReturnsWithoutSaving) {
    a.showPanel();
    b.switchFrom(a);
    events.clear();
    b.cancelPanel();
    EXPECT_EQ(events,
              (std::vector<std::string>{"B ended 0", "B aboutToEnd NO", "A aboutToSwitch", "A shown"}));
    events.clear();
    b.showPanel(); // the previous sheet is forgotten once B has ended
    b.closePanel();
    EXPECT_EQ(events, (std::vector<std::string>{"B shown", "B ended 1", "B aboutToEnd YES"}));
}

TEST_F(PVPanelControllerTest, APanelWithoutDelegateIsRefused) {
    FakePanel orphan("orphan", nullptr);
    PVPanelController controller(&orphan);
    try {
        controller.showPanel();
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "panel orphan must have a delegate to use with PVPanelController");
    }
    // The refusal has to come before beginSheet, or the panel would be left visible.
    EXPECT_FALSE(orphan.isVisible());
}
} // namespace
