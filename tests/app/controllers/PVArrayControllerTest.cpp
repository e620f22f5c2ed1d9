/*
 * Runs an array controller against a fake list view to check adding, removing and selecting.
 * NamesController supplies the parts a subclass decides: the keys, the sort order and what happens
 * to removed objects. The tests follow an action from the controller to the view's recorded
 * selection, question and edited cell, and back to the arranged objects.
 */
#include "PVArrayController.h"
#include "FakeListView.h"
#include "RunLoopMainThread.h"

#include <gtest/gtest.h>

namespace {
// Names in alphabetical order, as a sorted table shows them.
class NamesController : public PVArrayController<> {
protected:
    std::vector<std::string> keys() const override { return {"name", "memo"}; }
    void arrange(Objects& objects) override {
        std::sort(objects.begin(), objects.end(),
                  [](auto& a, auto& b) { return a.at("name").stringValue() < b.at("name").stringValue(); });
    }
    // Just counts, since the controller itself takes the objects out of its arranged list.
    void removeTargets(const Objects& objects) override { removed += objects.size(); }

public:
    size_t removed = 0;
};

Value::Dictionary named(const char* name) {
    return {{"name", Value(name)}};
}

class PVArrayControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller.setView(&view);
        controller.setContent({named("Zoe"), named("Adam")});
    }
    RunLoopMainThread mainThread;
    FakeListView view;
    NamesController controller;
};

TEST_F(PVArrayControllerTest, AddArrangesTheNewObjectAndEditsItOnceTheEventIsOver) {
    MainThread::install(&mainThread);
    controller.add();
    Value::Dictionary untitled{{"name", Value("Untitled")}, {"memo", Value("Untitled")}};
    ASSERT_EQ(controller.arrangedObjects().size(), 3u);
    // "Untitled" sorts between "Adam" and "Zoe", so the new object lands at index 1, and selection
    // and editing must follow it there and not to the end.
    EXPECT_EQ(controller.arrangedObjects()[1], untitled);
    EXPECT_EQ(view.selected, std::vector<size_t>{1});
    // Editing is queued on the main thread, so the edited column keeps its initial -1 until
    // runPending.
    EXPECT_EQ(view.edited.second, -1); // not yet
    mainThread.runPending();
    EXPECT_EQ(view.edited, (std::pair<size_t, int>{1, 0}));
}

TEST_F(PVArrayControllerTest, RemoveAsksAndOnlyDeleteRemoves) {
    controller.remove();
    EXPECT_TRUE(view.asked.empty()); // nothing selected
    view.selected = {0};
    EXPECT_TRUE(controller.validateMenuItem("remove"));
    controller.remove();
    EXPECT_EQ(view.asked, "Are you sure you want to delete this item?");
    // The view declines by default, so the question was asked but both objects stay.
    EXPECT_EQ(controller.arrangedObjects().size(), 2u);
    view.answerDelete = true;
    controller.remove();
    EXPECT_EQ(controller.removed, 1u);
    ASSERT_EQ(controller.arrangedObjects().size(), 1u);
    EXPECT_EQ(controller.arrangedObjects()[0], named("Zoe"));
    // Zoe has moved up into row 0, the row that was selected, yet must not inherit the selection.
    EXPECT_FALSE(controller.canEdit());
}

TEST_F(PVArrayControllerTest, EditAndRemoveNeedASelectionOtherActionsNot) {
    EXPECT_FALSE(controller.validateMenuItem("edit"));
    EXPECT_FALSE(controller.validateMenuItem("remove"));
    EXPECT_TRUE(controller.validateMenuItem("add"));
    controller.selectObject(named("Zoe"));
    EXPECT_EQ(view.selected, std::vector<size_t>{1});
    EXPECT_TRUE(controller.validateMenuItem("edit"));
    controller.windowWillClose();
    EXPECT_TRUE(view.selected.empty());
    EXPECT_EQ(view.stops, 1);
}
} // namespace
