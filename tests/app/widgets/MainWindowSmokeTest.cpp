#include "FKDocumentWindow.h"
#include "FKHouseholdGenerator.h"
#include "FKMainWindowModels.h"
#include "FKRegisterView.h"
#include "PVIconsWindow.h"
#include "PVPreferencesSheet.h"
#include "SessionFixture.h"

#include <QAction>
#include <QStackedWidget>

namespace {
using MainWindowSmokeTest = SessionFixture;

TEST_F(MainWindowSmokeTest, AHouseholdOpensToItsRegisterWithPreferencesAndIcons) {
    std::filesystem::create_directories(dataFolder());
    {
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(300, 3, 5);
    }
    PVApplication& application = start();
    ASSERT_NE(application.document(), nullptr);
    auto* window = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(application.document()->models().accounts().rowCount(), 3);
    EXPECT_NE(window->selectedAccount(), nullptr);
    EXPECT_TRUE(application.window().removeAccountAction()->isEnabled());

    application.window().preferencesAction()->trigger();
    auto* sheet = modal<PVPreferencesSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    EXPECT_FALSE(sheet->isVisible());

    application.window().showIconsAction()->trigger();
    PVIconsWindow* icons = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<PVIconsWindow*>(top)) icons = found;
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_EQ(icons->parentWidget(), nullptr);
}
} // namespace
