/*
 * Drives a list window over three saved records through its model and its buttons, and checks what
 * reaches the database. Each test starts from a freshly migrated scratch database holding
 * Business, Home and Travel, so row numbers in the tests mean positions in that name order. A
 * model tester watches the window's model the whole time and aborts the run on the first broken
 * index or signal. Alerts are answered by clicking them, because the click that raises one returns
 * while it is still up.
 */
#include "FKListWindow.h"
#include "ClassesListController.h"
#include "FKDClass.h"
#include "FKDMigrationHandler.h"
#include "ScratchDatabase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
class FKListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FKDMigrationHandler::migrate());
        for (const char* name : {"Business", "Home", "Travel"})
            FKDClass::create({{"name", Value(name)}})->save();
        window = std::make_unique<FKListWindow>(controller,
                                                QList<FKListTableModel::Column>{{"name", "Name"}, {"", ""}});
        // Set to Fatal, so an inconsistent row move or removal stops the test at the step that
        // caused it.
        tester = std::make_unique<QAbstractItemModelTester>(
            window->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        window->show();
    }
    QString cell(int row) const { return window->model()->index(row, 0).data().toString(); }

    // Members are destroyed in reverse order: tester, window, controller, and the database last.
    ScratchDatabase database;
    ClassesListController controller;
    std::unique_ptr<FKListWindow> window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FKListWindowTest, AnEditedCellIsSavedAndItsRecordStaysSelected) {
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_FALSE(window->model()->flags(window->model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
    window->selectRows({0});
    // The list stays sorted by name: Work belongs after Home and Travel, so the edited record
    // moves from row 0 to row 2 and the selection must follow it.
    ASSERT_TRUE(window->model()->setData(window->model()->index(0, 0), "Work"));
    EXPECT_EQ(cell(2), "Work");
    EXPECT_EQ(window->selectedRows(), std::vector<size_t>{2});
    EXPECT_NE(FKDClass::findFirstByName("Work"), nullptr);
}

TEST_F(FKListWindowTest, DeleteIsAskedAndCancelChangesNothing) {
    // The button is found by its position among the window's children, so the text check guards
    // against a changed order.
    auto* remove = window->findChildren<QPushButton*>().at(2);
    ASSERT_EQ(remove->text(), "Delete");
    EXPECT_FALSE(remove->isEnabled());
    window->selectRows({0, 1});
    EXPECT_TRUE(remove->isEnabled());

    remove->click();
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Are you sure you want to delete theses items?");
    EXPECT_EQ(alert->defaultButton()->text(), "Cancel");
    alert->defaultButton()->click();
    EXPECT_EQ(window->model()->rowCount(), 3);

    remove->click();
    alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    // Picks a button other than the default: index 1 if the default is at 0, otherwise index 0.
    // Business and Home go, and Travel moves up to row 0.
    alert->buttons().at(alert->buttons().indexOf(alert->defaultButton()) == 0 ? 1 : 0)->click();
    EXPECT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(cell(0), "Travel");
}
} // namespace
