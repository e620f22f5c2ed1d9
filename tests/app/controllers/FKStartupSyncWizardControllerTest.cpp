/*
 * Follows the first-start wizard through its pages and checks what each ending leaves in the
 * defaults file. Next and Back move between pages 1 and 2, while page 3 comes from a good sync.
 * Both a good sync and the choice to go on without a phone write the key at once; finishing before
 * either one asks for termination and leaves the key unset.
 */
#include "FKStartupSyncWizardController.h"
#include "FKiPhoneSyncController.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Wizard = FKStartupSyncWizardController;

// One picture of the page and its buttons, compared as a whole, so a step that disturbs an
// unrelated button is caught too.
struct Shown {
    int page;
    bool next, nextEnabled, back, backEnabled, finish, withoutPhone;
    bool operator==(const Shown&) const = default;
};

// Fills Shown by position. The six flags are all bool, so the order must match the fields: a
// swapped pair would still compile.
Shown shown(const Wizard& wizard) {
    return {wizard.page(),        wizard.nextShown(),   wizard.nextEnabled(),      wizard.backShown(),
            wizard.backEnabled(), wizard.showsFinish(), wizard.withoutPhoneShown()};
}

class FKStartupSyncWizardControllerTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    Wizard wizard{defaults};
};

TEST_F(FKStartupSyncWizardControllerTest, PagesAndButtons) {
    struct Case {
        const char* what;
        std::function<void(Wizard&)> steps;
        Shown expected;
    };
    const Case cases[] = {
        {"start", [](Wizard&) {}, {1, true, true, true, false, false, true}},
        {"Next 1 to 2 disables Next",
         [](Wizard& w) { w.goNext(); },
         {2, true, false, true, true, false, true}},
        {"Next on 2 does nothing",
         [](Wizard& w) {
             w.goNext();
             w.goNext();
         },
         {2, true, false, true, true, false, true}},
        {"Back 2 to 1 disables Back, enables Next",
         [](Wizard& w) {
             w.goNext();
             w.goBack();
         },
         {1, true, true, true, false, false, true}},
        {"a sync on 1",
         [](Wizard& w) { w.syncFinished("Ann", true); },
         {3, false, false, false, false, true, false}},
        {"a sync on 2",
         [](Wizard& w) {
             w.goNext();
             w.syncFinished("Ann", true);
         },
         {3, false, false, false, false, true, false}},
        {"a failed sync stays on 2",
         [](Wizard& w) {
             w.goNext();
             w.syncFinished("", false);
         },
         {2, true, false, true, true, false, true}},
    };
    for (const Case& c : cases) {
        // A row with a good sync writes the key, so each row gets its own defaults file and cannot
        // affect the next.
        ScratchFolder own;
        UserDefaults ownDefaults(own.file("defaults.plist"));
        Wizard w(ownDefaults);
        c.steps(w);
        EXPECT_EQ(shown(w), c.expected) << c.what;
    }
}

TEST_F(FKStartupSyncWizardControllerTest, CancelBeforeAGoodSyncTerminatesAndLeavesTheKeyUnset) {
    for (int page : {1, 2}) {
        // Both rounds use one wizard: the failed sync and finish() leave it on page 1, and Next
        // then takes it to page 2.
        if (page == 2) wizard.goNext();
        wizard.syncFinished("", false);
        EXPECT_EQ(wizard.finish(), Wizard::End::Terminate) << page;
        EXPECT_FALSE(wizard.completed()) << page;
        EXPECT_EQ(wizard.failure(), "The phone could not be synchronised. Sync again from the phone.");
        // A new UserDefaults on the same path shows what was saved, not what the wizard's own
        // object holds in memory.
        EXPECT_FALSE(UserDefaults(defaults.path()).boolForKey(kFKShowSyncWizardKey)) << page;
    }
}

// The button's title plays no part: a translated "Finish" decides nothing.
TEST_F(FKStartupSyncWizardControllerTest, AGoodSyncSetsTheKeyAtOnceAndFinishOpensTheDatabase) {
    wizard.goNext();
    wizard.syncFinished("", false);
    wizard.syncFinished("Ann", true);
    // Despite its name, the key being true means that the wizard is done. The sync writes it
    // before finish() is called, so quitting on the last page does not bring the wizard back.
    EXPECT_TRUE(UserDefaults(defaults.path()).boolForKey(kFKShowSyncWizardKey));
    EXPECT_EQ(wizard.userName(), "Ann");
    EXPECT_EQ(wizard.failure(), "");
    wizard.syncFinished("Bob", true); // a second phone before Finish changes nothing
    EXPECT_EQ(wizard.userName(), "Ann");
    EXPECT_EQ(wizard.finish(), Wizard::End::OpenDatabase);
}
// A user without a phone goes on from the waiting page too, also after a failed sync.
TEST_F(FKStartupSyncWizardControllerTest, UseWithoutAPhoneEndsTheWizardForGoodWithTheStandaloneDatabase) {
    for (int page : {1, 2}) {
        ScratchFolder own;
        UserDefaults ownDefaults(own.file("defaults.plist"));
        Wizard w(ownDefaults);
        if (page == 2) {
            w.goNext();
            w.syncFinished("", false);
        }
        EXPECT_EQ(w.useWithoutPhone(), Wizard::End::OpenStandalone) << page;
        EXPECT_TRUE(UserDefaults(ownDefaults.path()).boolForKey(kFKShowSyncWizardKey)) << page;
    }
}
} // namespace
