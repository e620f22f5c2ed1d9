/*
 * Exercises the category editing window against a real database file in a scratch folder. The
 * tests select a row in the outline, work the controls beside it, and then check the outline, the
 * category objects or the stored rows. Window activation matters throughout: a chosen icon is
 * applied only while this window is active, and leaving the window refreshes the document's
 * category list. Alerts are found as the active modal widget and have to be answered before the
 * test goes on.
 */
#include "PVEditCategoriesWindow.h"
#include "FKCategoryTreeModel.h"
#include "FKDCategory.h"
#include "FKDocumentDatabase.h"
#include "FKIconGridView.h"
#include "FKListWindows.h"
#include "PVIconsWindow.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
// Declaration order matters: the list windows are built from the document and the icon window, so
// they come after both. The tester watches a model reached through the window, so it is last and
// is destroyed first.
class PVEditCategoriesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = &windows.showCategories();
        // Checks the model's consistency as it changes during the test, and ends the program at
        // the first violation.
        tester = std::make_unique<QAbstractItemModelTester>(
            window->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // The name must belong to an existing category, as the result of the lookup is used directly.
    // Where names repeat, the first one found counts.
    QModelIndex indexOf(const char* name) const {
        return window->model()->indexOf(FKDCategory::findFirstByName(name)->identifier());
    }
    QStringList namesUnder(const QModelIndex& parent) const {
        QStringList names;
        for (int row = 0; row < window->model()->rowCount(parent); ++row)
            names << window->model()->index(row, FKCategoryTreeModel::kNameColumn, parent).data().toString();
        return names;
    }
    // Makes the row current and selects all its columns, replacing any earlier selection, much as
    // a click would.
    void select(const char* name) {
        window->outline()->selectionModel()->setCurrentIndex(
            indexOf(name), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Empty unless exactly one row is selected, so an empty result also stands for no selection.
    QString selectedName() const {
        QModelIndexList rows =
            window->outline()->selectionModel()->selectedRows(FKCategoryTreeModel::kNameColumn);
        return rows.size() == 1 ? rows.front().data().toString() : QString();
    }
    template <class W> W* control(const char* name) const { return window->findChild<W*>(name); }
    // Null when no modal widget is open or when it is not a message box, so it also serves to
    // check that nothing was reported.
    QMessageBox* alert() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
    // Activation is granted by the window system and may come later, so it is waited for.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Asks the database by SQL, so a test sees what was saved and not just what the objects hold.
    // The query must return at least one row; COUNT(*) does so even when nothing matches.
    std::string scalar(const std::string& sql) {
        return ZuSqlite::open(document.path())->createStatement(sql)->execute().at(0)[0];
    }
    // The name field as a user types into it, ending with Return.
    void typeName(const QString& text) {
        QLineEdit* field = control<QLineEdit>("nameField");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    ScratchFolder folder;
    FKDocumentDatabase document{folder.file("user.fkdatabase")};
    PVIconsWindow icons;
    FKListWindows windows{document, icons, nullptr};
    PVEditCategoriesWindow* window = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(PVEditCategoriesWindowTest, OpensParentlessWithTheTopLevelByNameFullyExpanded) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    QStringList top = namesUnder({});
    EXPECT_EQ(static_cast<size_t>(top.size()), document.categoriesTree().size());
    // Comparing neighbours is enough to prove the whole order. Equal names are allowed, and the
    // bound also holds for an empty list.
    for (int row = 0; row + 1 < top.size(); ++row)
        EXPECT_LE(top[row].compare(top[row + 1], Qt::CaseInsensitive), 0) << top[row].toStdString();
    EXPECT_FALSE(top.contains("[Checking]"));
    QModelIndex autos = indexOf("Auto");
    EXPECT_TRUE(window->outline()->isExpanded(autos));
    EXPECT_TRUE(namesUnder(autos).contains("Fuel"));
    // The index carries the category's identifier, which ties a row to its category wherever the
    // row moves.
    EXPECT_EQ(indexOf("Fuel").internalId(), quintptr(FKDCategory::findFirstByName("Fuel")->identifier()));
    // indexOf() answers with the icon column, so the name has to be read from the sibling column.
    EXPECT_EQ(indexOf("Fuel").siblingAtColumn(FKCategoryTreeModel::kNameColumn).data().toString(), "Fuel");
    EXPECT_FALSE(indexOf("Fuel").data(Qt::DecorationRole).isNull()) << "the icon column";
    // Nothing is selected yet, so there is nothing to rename, move or delete, while adding needs
    // no selection.
    EXPECT_FALSE(control<QLineEdit>("nameField")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("parentPopup")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("deleteButton")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("addButton")->isEnabled());
}

TEST_F(PVEditCategoriesWindowTest, TheParentPopupNamesTheOtherTopLevelCategoriesAndNoParentMakesOneTopLevel) {
    select("Fuel");
    QComboBox* parents = control<QComboBox>("parentPopup");
    EXPECT_TRUE(parents->isEnabled());
    EXPECT_EQ(parents->currentText(), "Auto");
    // Fuel is not a top-level category, so the popup holds its fixed entries and every top-level
    // category, with none left out.
    EXPECT_EQ(parents->count(),
              PVEditCategoriesWindow::kFixedParentItems + int(document.categoriesTree().size()));
    EXPECT_EQ(control<QLineEdit>("nameField")->text(), "Fuel");
    EXPECT_FALSE(control<QPushButton>("addButton")->isEnabled()) << "a subcategory is selected";

    select("Auto");
    // Auto has no parent, which the popup shows as its first entry.
    EXPECT_EQ(parents->currentIndex(), 0);
    EXPECT_EQ(parents->findText("Auto"), -1) << "never its own parent";
    // One fewer than for Fuel, because Auto itself is left out.
    EXPECT_EQ(parents->count(),
              PVEditCategoriesWindow::kFixedParentItems + int(document.categoriesTree().size()) - 1);

    select("Fuel");
    // Qt sends activated only for a user's choice, not when code sets the index, so the signal is
    // emitted by hand.
    emit parents->activated(0);
    EXPECT_EQ(FKDCategory::findFirstByName("Fuel")->parent(), nullptr);
    EXPECT_TRUE(namesUnder({}).contains("Fuel"));
    EXPECT_EQ(selectedName(), "Fuel") << "the moved category stays selected";
}

TEST_F(PVEditCategoriesWindowTest, AddPutsTheNewCategoryUnderTheSelectedOneExpandedAndSelected) {
    select("Auto");
    // Collapsed first, so that finding it expanded afterwards shows that adding opened it.
    window->outline()->collapse(indexOf("Auto"));
    control<QPushButton>("addButton")->click();
    EXPECT_EQ(selectedName(), "New Category 1");
    EXPECT_EQ(FKDCategory::findFirstByName("New Category 1")->parent()->name(), "Auto");
    EXPECT_TRUE(window->outline()->isExpanded(indexOf("Auto")));
    EXPECT_TRUE(window->outline()->isExpanded(indexOf("Bills"))) << "others stay open";
    // The new subcategory is now the selected one, and nothing can be added below a subcategory.
    EXPECT_FALSE(control<QPushButton>("addButton")->isEnabled());
}

TEST_F(PVEditCategoriesWindowTest, ARefusedNameIsToldOnTheWindowAndAnAcceptedOneSaved) {
    activate();
    select("Fuel");
    typeName("[Savings]");
    QMessageBox* refusal = alert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), "A category name must not begin with \"[\".");
    EXPECT_EQ(refusal->parentWidget(), window);
    EXPECT_EQ(refusal->windowModality(), Qt::WindowModal);
    // Closes the refusal, so that the later check for no alert is not answered by this one.
    refusal->button(QMessageBox::Ok)->click();
    QLineEdit* field = control<QLineEdit>("nameField");
    EXPECT_EQ(field->text(), "[Savings]") << "what was typed stays";
    EXPECT_EQ(field->selectedText(), "[Savings]");
    // The old name is still stored, so the refused one was not written over it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Fuel'"), "1");

    select("Fuel");
    // Typing replaces the whole field, including the refused text. The ampersand has to reach the
    // database as typed.
    typeName("Gifts & Co");
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Gifts & Co'"), "1");
    EXPECT_TRUE(namesUnder(indexOf("Auto")).contains("Gifts & Co"));
    EXPECT_EQ(selectedName(), "Gifts & Co");
}

TEST_F(PVEditCategoriesWindowTest, DeleteAsksOnTheWindowAndTheLeafLeavesTheOutline) {
    select("Fuel");
    control<QPushButton>("deleteButton")->click();
    QMessageBox* question = alert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Are you sure you want to delete the \"Fuel\" category?");
    EXPECT_EQ(question->parentWidget(), window);
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");
    // The button is found by its label. If none carried it, nothing would be clicked and the
    // checks below would fail.
    for (QAbstractButton* answer : question->buttons())
        if (answer->text() == "Delete") answer->click();
    EXPECT_FALSE(namesUnder(indexOf("Auto")).contains("Fuel"));
    EXPECT_TRUE(selectedName().isEmpty());
    EXPECT_FALSE(control<QPushButton>("deleteButton")->isEnabled());
}

TEST_F(PVEditCategoriesWindowTest, TheIconChosenGoesToTheSelectedCategoryOnlyWhileTheWindowIsActive) {
    select("Fuel");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Another window is active, so this choice must not reach Fuel even though it is still
    // selected.
    emit icons.grid()->iconChosen(19);
    EXPECT_NE(FKDCategory::findFirstByName("Fuel")->iconIndex(), 19);

    activate();
    control<QToolButton>("iconButton")->click();
    EXPECT_TRUE(icons.isVisible());
    // If the icon window became active, the click below would be ignored like the choice above.
    EXPECT_TRUE(window->isActiveWindow()) << "the icon window does not take the activation";
    // A cell is an eighth of the grid's width, and the half cells aim at the middle of one.
    // Counting from zero, the click lands in column 2, row 3. Icons are numbered down the columns,
    // so that is 2 * 8 + 3 = 19.
    double cell = icons.grid()->width() / 8.0;
    QTest::mouseClick(icons.grid(), Qt::LeftButton, {}, QPoint(int(2.5 * cell), int(3.5 * cell)));
    EXPECT_EQ(scalar("SELECT icon_index FROM categories WHERE name = 'Fuel'"), "19");
    EXPECT_TRUE(window->outline()->isExpanded(indexOf("Bills"))) << "the outline stays open";
    EXPECT_FALSE(control<QToolButton>("iconButton")->icon().isNull());
    EXPECT_EQ(selectedName(), "Fuel");
}

TEST_F(PVEditCategoriesWindowTest, LeavingTheWindowRebuildsTheDocumentsCategories) {
    activate();
    FKDCategory::createSaved("Pets", nullptr); // not through the document
    // Reads the document's list afresh at each call, so the same check serves before and after the
    // window is left.
    auto listed = [&] {
        for (const auto& category : document.categories())
            if (category->name() == "Pets") return true;
        return false;
    };
    // Shows that the document still has its earlier list. Without this, the last check could pass
    // with no rebuild at all.
    ASSERT_FALSE(listed());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(listed());
}

// A window-modal sheet blocks its parent window and that window's ancestors. The category window
// has no parent, so it must stay usable.
TEST_F(PVEditCategoriesWindowTest, TypingReachesTheWindowWhileASheetCoversTheMainWindow) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog sheet(&mainWindow);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    activate();
    select("Fuel");
    QLineEdit* field = control<QLineEdit>("nameField");
    field->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->selectAll();
    // The keys go to the native window and not straight to the field, so they arrive only if the
    // window is not blocked and the field has the focus.
    for (QChar letter : QString("Petrol"))
        QTest::keyClick(window->windowHandle(), letter.toLatin1());
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM categories WHERE name = 'Petrol'"), "1");
    // Ends the modal state before the sheet and its parent go out of scope.
    sheet.done(0);
}
} // namespace
