/*
 * Checks the ways a sheet can end: OK goes through the controller's closePanel(), which may keep
 * the sheet open, while Escape and closing the window cancel. An end shows twice, in the result of
 * QDialog::finished and in the flag passed to aboutToEnd(), and the two must agree. The last test
 * covers the please-wait sheet, on a clock that it moves by hand.
 */
#include "PVSheet.h"
#include "Clock.h"
#include "FKPleaseWaitController.h"
#include "FKPleaseWaitSheet.h"
#include "PVPanelController.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
class Controller : public PVPanelController {
public:
    void aboutToEnd(bool ok) override { ended.push_back(ok); }
    void closePanel() override {
        if (refuse) return; // the sheet stays open, as when a field is invalid
        PVPanelController::closePanel();
    }
    // One entry for each end, so comparing the whole vector also catches an end reported twice.
    std::vector<bool> ended;
    bool refuse = false;
};

class PVSheetTest : public ::testing::Test {
protected:
    PVSheetTest() {
        controller.setPanel(&sheet);
        buttons = sheet.makeButtonBox();
        window.show();
    }
    QWidget window;
    Controller controller;
    // Declared after the window and the controller whose addresses it takes, and before the spy
    // that watches it.
    PVSheet sheet{&window, &controller};
    QDialogButtonBox* buttons;
    QSignalSpy finished{&sheet, &QDialog::finished};
};

TEST_F(PVSheetTest, EscapeEndsWithZeroAndNoSave) {
    controller.showPanel();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(controller.ended, std::vector<bool>{false});
}

TEST_F(PVSheetTest, OkAsksTheControllerWhichMayRefuse) {
    controller.showPanel();
    controller.refuse = true;
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(finished.count(), 0);
    controller.refuse = false;
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(sheet.isVisible());
    // Still one signal after two clicks: the refused one emitted nothing.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(controller.ended, std::vector<bool>{true});
}

TEST_F(PVSheetTest, ClosingTheWindowCancels) {
    controller.showPanel();
    sheet.close();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(controller.ended, std::vector<bool>{false});
}

// Long work keeps the event loop from running: the sheet must be up without it.
TEST(FKPleaseWaitSheetTest, ShowsWithoutTheEventLoopOnceTheWorkTakesLong) {
    Date now(800000000.0);
    // The source reads `now` by reference, so assigning to it moves the clock.
    Clock::setSource([&] { return now; });
    QWidget window;
    window.show();
    FKPleaseWaitController controller;
    FKPleaseWaitSheet sheet(&window, &controller);
    controller.setPanel(&sheet);
    controller.startWorking();
    now = now.addingSeconds(3);
    controller.working();
    EXPECT_TRUE(sheet.isVisible());
    controller.doneWorking();
    EXPECT_FALSE(sheet.isVisible());
    // The source is shared by the program and refers to a local, so it must be taken out before
    // the test returns.
    Clock::setSource({});
}
} // namespace
