/*
 * Checks that the password controller answers its callback once per question, with the typed text
 * on OK and an empty string on Cancel, and closes its window.
 */
#include "FKAccountPasswordController.h"

#include "FKAccountPasswordView.h"

#include <gtest/gtest.h>

namespace {
class FakePasswordWindow : public FKAccountPasswordView {
public:
    void showForAccount(const std::string& name) override {
        shownFor = name;
        visible = true;
    }
    std::string passwordText() const override { return typed; }
    void endWindow() override { visible = false; }

    std::string shownFor;
    std::string typed;
    bool visible = false;
};
} // namespace

TEST(FKAccountPasswordControllerTest, OKAnswersTheTypedPasswordAndCancelTheEmptyOneOnce) {
    // Each round has its own window and controller, so no answer carries over.
    for (bool ok : {true, false}) {
        FakePasswordWindow window;
        FKAccountPasswordController controller(window);
        std::vector<std::string> answers;
        controller.askForPasswordForAccount("First Bank of Dog",
                                            [&](const std::string& p) { answers.push_back(p); });
        EXPECT_TRUE(window.visible);
        EXPECT_EQ(window.shownFor, "First Bank of Dog");
        window.typed = "secret";
        ok ? controller.ok() : controller.cancel();
        controller.cancel(); // a second end answers nothing
        EXPECT_FALSE(window.visible);
        EXPECT_EQ(controller.passwordEntered(), false); // the last end was a Cancel
        // Comparing the whole list also proves the count: a second answer from the extra cancel
        // would make it longer.
        EXPECT_EQ(answers, std::vector<std::string>{ok ? "secret" : ""});
    }
}
