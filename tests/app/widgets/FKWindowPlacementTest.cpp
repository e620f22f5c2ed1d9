#include "FKWindowPlacement.h"

#include "FKDocumentDatabase.h"
#include "FKListWindow.h"
#include "FKListWindows.h"
#include "FKPayeesWindow.h"
#include "PVEditCategoriesWindow.h"
#include "PVEditCurrenciesWindow.h"
#include "PVIconsWindow.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {
class FKWindowPlacementTest : public ::testing::Test {
protected:
    FKWindowPlacementTest() { mainWindow.show(); }

    QRect screen() const { return mainWindow.screen()->availableGeometry(); }
    // A window as the document makes one: parentless, named, of that size.
    std::unique_ptr<QWidget> makeWindow(QSize size, const char* name = "listWindow") {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        window->resize(size);
        return window;
    }

    ScratchFolder folder;
    UserDefaults defaults{folder.file("defaults.plist")};
    QMainWindow mainWindow;
};

// Where the main window lies and how large the window is decide nothing about being on the screen.
TEST_F(FKWindowPlacementTest, AWindowOpensCentredOnTheMainWindowAndWhollyOnTheScreen) {
    const QRect area = screen();
    const struct {
        const char* what;
        QRect mainWindow;
        QSize window;
        bool centred;
    } cases[] = {
        {"in the middle", {100, 80, 600, 440}, {320, 400}, true},
        {"main window at the bottom left", {0, area.height() - 200, 300, 200}, {320, 400}, false},
        {"main window at the top right", {area.width() - 150, 0, 150, 100}, {360, 460}, false},
        {"taller and wider than the screen",
         {100, 80, 600, 440},
         {area.width() + 200, area.height() + 300},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mainWindow.setGeometry(c.mainWindow);
        auto window = makeWindow(c.window, c.what);
        FKWindowPlacement::bringToFront(*window, defaults);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y();
        if (c.centred) {
            EXPECT_EQ(window->frameGeometry().center(), mainWindow.frameGeometry().center());
        }
    }
}

// Also in a later run: a window made anew goes where its namesake was left, pulled onto the screen when
// the screen has become smaller.
TEST_F(FKWindowPlacementTest, AWindowReopensWhereTheUserLeftIt) {
    mainWindow.setGeometry(100, 80, 600, 440);
    auto window = makeWindow({320, 400});
    FKWindowPlacement::bringToFront(*window, defaults);
    window->setGeometry(30, 40, 280, 300);
    window->hide();
    FKWindowPlacement::bringToFront(*window, defaults);
    EXPECT_EQ(window->geometry(), QRect(30, 40, 280, 300));
    window->move(50, 60);
    window.reset(); // the document closes with the window up

    auto again = makeWindow({320, 400});
    FKWindowPlacement::bringToFront(*again, defaults);
    EXPECT_EQ(again->pos(), QPoint(50, 60));
    EXPECT_EQ(again->size(), QSize(280, 300));

    const QRect area = screen();
    defaults.setObject(Value::Array{area.right() + 500, area.bottom() + 500, 280, 300},
                       "FKWindowFrame offScreen");
    auto off = makeWindow({320, 400}, "offScreen");
    FKWindowPlacement::bringToFront(*off, defaults);
    EXPECT_EQ(off->geometry().size(), QSize(280, 300));
    EXPECT_TRUE(area.contains(off->frameGeometry()));
}

// The document's list windows go through it: each one over the main window, unless the user had moved
// it before (in another test of this process).
TEST_F(FKWindowPlacementTest, TheListWindowsOpenOverTheMainWindow) {
    ScratchFolder data;
    FKDocumentDatabase document(data.file("user.fkdatabase"));
    PVIconsWindow icons;
    FKListWindows windows(document, icons, nullptr);
    mainWindow.setGeometry(120, 60, 620, 480);
    const std::pair<const char*, std::function<QWidget&()>> shows[] = {
        {"payeesWindow", [&]() -> QWidget& { return windows.showPayees(); }},
        {"categoriesWindow", [&]() -> QWidget& { return windows.showCategories(); }},
        {"classesWindow", [&]() -> QWidget& { return windows.showClasses(); }},
        {"currenciesWindow", [&]() -> QWidget& { return windows.showCurrencies(); }},
        {"transactionTypesWindow", [&]() -> QWidget& { return windows.showTransactionTypes(); }},
    };
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        UserDefaults::standardUserDefaults().removeObject(std::string("FKWindowFrame ") + name);
        QWidget& window = show();
        EXPECT_EQ(window.objectName(), name);
        EXPECT_TRUE(screen().contains(window.frameGeometry()));
        // Centred across; a window taller than the room below the main window's middle moves up.
        EXPECT_EQ(window.frameGeometry().center().x(), mainWindow.frameGeometry().center().x());
        EXPECT_TRUE(mainWindow.frameGeometry().contains(window.frameGeometry().center()));
    }
}
} // namespace
