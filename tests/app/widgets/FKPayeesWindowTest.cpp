/*
 * Opens the payees window over a scratch database holding Acme, Grocer and Mill, then changes
 * payees through the window's model, its buttons and keys, or directly through FKDPayee. After a
 * change the tests compare the names in the window's rows with the document's own payee list,
 * order included, and check that the selection follows the payee and not the row number. A model
 * tester stays attached throughout and aborts the run if the model breaks Qt's rules for
 * announcing changes.
 */
#include "FKPayeesWindow.h"
#include "FKDPayee.h"
#include "FKDocumentDatabase.h"
#include "FKListWindows.h"
#include "FKPayeesModel.h"
#include "PVIconsWindow.h"
#include "ScratchFolder.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class FKPayeesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Acme", "Grocer", "Mill"})
            FKDPayee::findOrCreateByName(name, true);
        window = &windows.showPayees();
        tester = std::make_unique<QAbstractItemModelTester>(
            window->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QStringList shown() const {
        QStringList names;
        for (int row = 0; row < window->model()->rowCount(); ++row)
            names << window->model()->index(row, 0).data().toString();
        return names;
    }
    QStringList documentPayees() const {
        QStringList names;
        for (const auto& payee : document.payees()->array())
            names << QString::fromStdString(payee->name());
        return names;
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }

    // Declaration order matters: the folder must exist before the database file in it, and windows
    // is built from document and icons. Destruction runs backwards, so the tester goes before the
    // windows whose model it watches.
    ScratchFolder folder;
    FKDocumentDatabase document{folder.file("user.fkdatabase")};
    PVIconsWindow icons;
    FKListWindows windows{document, icons, nullptr};
    FKPayeesWindow* window = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FKPayeesWindowTest, ShowsThePayeesByNameParentlessWithEditAndDeleteOnlyForASelection) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(shown(), documentPayees());
    EXPECT_EQ(shown().mid(0, 3), (QStringList{"Acme", "Grocer", "Mill"}));
    EXPECT_FALSE(button("editButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    window->selectRows({1});
    EXPECT_TRUE(button("editButton")->isEnabled());
    EXPECT_TRUE(button("deleteButton")->isEnabled());
}

TEST_F(FKPayeesWindowTest, ARenameLandsInItsSortedPlaceInTheDocumentAndTheWindowStillSelected) {
    window->selectRows({0});
    // Hardware sorts between Grocer and Mill, so the renamed payee moves from row 0 to row 1 and
    // the selection must move with it.
    ASSERT_TRUE(window->model()->setData(window->model()->index(0, 0), "Hardware"));
    EXPECT_EQ(documentPayees(), (QStringList{"Grocer", "Hardware", "Mill"}));
    EXPECT_EQ(shown(), documentPayees());
    EXPECT_EQ(window->selectedRows(), std::vector<size_t>{1});
    EXPECT_EQ(FKDPayee::findFirstByName("Acme"), nullptr);
}

TEST_F(FKPayeesWindowTest, ThePayeeSelectedSurvivesAChangeMadeElsewhere) {
    window->selectRows({1});
    // Baker sorts in above the selected Grocer and pushes it from row 1 to 2; deleting Acme below
    // brings it back to row 1.
    FKDPayee::findOrCreateByName("Baker", true);
    EXPECT_EQ(shown(), (QStringList{"Acme", "Baker", "Grocer", "Mill"}));
    ASSERT_EQ(window->selectedRows(), std::vector<size_t>{2});
    FKDPayee::findFirstByName("Acme")->deleteRecord();
    EXPECT_EQ(shown(), (QStringList{"Baker", "Grocer", "Mill"}));
    EXPECT_EQ(window->selectedRows(), std::vector<size_t>{1});
}

TEST_F(FKPayeesWindowTest, DeleteAsksOnTheWindowAndOnlyDeleteDeletes) {
    window->selectRows({2});
    // The click returns while the alert is still open, which is why the test can look the alert up
    // and answer it.
    button("deleteButton")->click();
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), window);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->text(), "Are you sure you want to delete this payee?");
    alert->defaultButton()->click();
    EXPECT_EQ(shown().size(), 3);

    // A disabled button ignores click(), so this second alert also shows that declining kept the
    // row selected.
    button("deleteButton")->click();
    alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    for (QAbstractButton* answer : alert->buttons())
        if (answer->text() == "Delete") answer->click();
    EXPECT_EQ(shown(), (QStringList{"Acme", "Grocer"}));
    EXPECT_EQ(documentPayees(), shown());
}

TEST_F(FKPayeesWindowTest, TypingReachesTheWindowWhileASheetCoversTheMainWindow) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog sheet(&mainWindow);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    button("addButton")->click();
    // QPointer turns null if the editor is destroyed, so the second null check below proves that
    // editing survived the keystrokes.
    QPointer<QLineEdit> editor = window->table()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor.data());
    editor->selectAll();
    // The keys go to the native window rather than to the editor, so they arrive only if focus and
    // modality let them through.
    for (QChar letter : QString("Zed"))
        QTest::keyClick(window->windowHandle(), letter.toLatin1());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Zed");
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(shown().last(), "Zed");
    EXPECT_EQ(window->selectedRows(), std::vector<size_t>{3});
    sheet.done(0);
}
} // namespace
