/*
 * Runs imports and exports through the application's own menu actions and answers each dialog as
 * it comes up: file picker, account chooser or export panel, then the closing message. The files
 * are written to a scratch folder, and the results are read back from the accounts or from the
 * exported file. From the action to the last dialog one guard for work in progress stays busy, and
 * the tests check that it is released however the chain ends. The pickers are also opened alone,
 * to check their filters, titles, folders and columns.
 */
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDocumentWindow.h"
#include "FKExportSheet.h"
#include "FKFilePicker.h"
#include "FKSelectAccountSheet.h"
#include "FKWorkInProgress.h"
#include "LocalCalendar.h"
#include "PVDateRange.h"
#include "SessionFixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
// Names no account, so the import has to ask for one. It holds two transactions with two payees
// and no category.
const char* const kPlain = "!Type:Bank\nD3/7/2009\nT-12.50\nPShop\n^\nD3/8/2009\nT-3\nPBaker\n^\n";
// Its account block names Cash, which settles where the transaction goes.
const char* const kWithAccount = "!Account\nNCash\n^\n!Type:Cash\nD3/7/2009\nT-12.50\nPShop\n^\n";

class FKImportExportWindowsTest : public SessionFixture {
protected:
    // The standalone database must exist before the application starts, so that open() finds a
    // document to show. The local object closes it again at the end of the constructor.
    FKImportExportWindowsTest() {
        std::filesystem::create_directories(dataFolder());
        FKDocumentDatabase database(standalonePath());
    }
    PVApplication& open() {
        PVApplication& application = start();
        EXPECT_NE(application.document(), nullptr);
        return application;
    }
    // Null when the page shown is not a document window.
    FKDocumentWindow* window() {
        return qobject_cast<FKDocumentWindow*>(app->window().pages()->currentWidget());
    }
    // Answers the open or save dialog with the path, or cancels it.
    void pick(const std::optional<std::string>& path) {
        auto* dialog = modal<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        if (!path) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(*path));
        // Qt asks before replacing a file, in a loop of its own.
        QTimer::singleShot(200, [] {
            auto* replace = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (replace && replace->button(QMessageBox::Yes)) replace->button(QMessageBox::Yes)->click();
        });
        // QFileDialog keeps accept() protected, so it is called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    }
    template <class Sheet> void ok(Sheet* sheet) {
        sheet->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // A missing account counts as 0, just like an empty one, so a test that needs the account to
    // exist must ask for more than 0 or look it up.
    static size_t count(const std::string& account) {
        auto found = FKDAccount::findFirstByName(account);
        return found ? found->transactions().size() : 0;
    }

    std::string file(const std::string& name, const std::string& text) { return folder.write(name, text); }
};

TEST_F(FKImportExportWindowsTest, TheChooserListsTheAccountsByNameAndRefusesABadName) {
    PVApplication& application = open();
    // The chooser should start from this account; as Savings is last in the list, a chooser that
    // simply took the first row would be noticed.
    window()->selectAccount(FKDAccount::findFirstByName("Savings"));
    application.window().importQifAction()->trigger();
    pick(file("plain.qif", kPlain));
    auto* chooser = modal<FKSelectAccountSheet>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), "Choose Account");
    QAbstractItemModel* accounts = chooser->accountsTable()->model();
    QStringList names;
    for (int row = 0; row < accounts->rowCount(); ++row)
        names << accounts->index(row, 0).data().toString();
    EXPECT_EQ(names, (QStringList{"Cash", "Checking", "Credit Card", "Savings"}));
    EXPECT_TRUE(chooser->existingButton()->isChecked());
    EXPECT_FALSE(chooser->nameField()->isEnabled());
    // With nothing selected, value(0) gives an invalid index with row -1, so the comparison fails
    // cleanly instead of reading past an empty list.
    EXPECT_EQ(accounts->index(chooser->accountsTable()->selectionModel()->selectedRows().value(0).row(), 0)
                  .data()
                  .toString(),
              "Savings")
        << "the main window's selection comes first";

    // The two ways exclude each other: choosing a new account opens the name field and clears the
    // selection in the table.
    chooser->newButton()->click();
    EXPECT_TRUE(chooser->nameField()->isEnabled());
    EXPECT_TRUE(chooser->accountsTable()->selectionModel()->selectedRows().isEmpty());
    // Twenty-six ordinary letters, so nothing but the length can be wrong with the name.
    chooser->nameField()->setText(QString(26, 'x'));
    ok(chooser);
    auto* alert = modal<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->text().startsWith("That's not a valid account name."));
    alert->accept();
    EXPECT_TRUE(chooser->isVisible()) << "the chooser stays";

    chooser->nameField()->setText("Savings 2");
    ok(chooser);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(count("Savings 2"), 2u);
    // A new account brings a category of its own, named after it in square brackets.
    EXPECT_NE(FKDCategory::findFirstByName("[Savings 2]"), nullptr);
    EXPECT_EQ(window()->selectedAccount(), FKDAccount::findFirstByName("Savings 2"));
    auto* summary = modal<QMessageBox>();
    ASSERT_NE(summary, nullptr);
    // The payees are Shop and Baker; the account's bracketed category is not counted among the new
    // ones.
    EXPECT_EQ(summary->text().toStdString(), "2 transactions imported into Savings 2; 0 skipped (already "
                                             "there); 0 new categories, 2 new payees.");
    summary->accept();
    // The guard is released only after the summary has been closed.
    EXPECT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));
}

TEST_F(FKImportExportWindowsTest, AFileWithAccountBlocksImportsWithoutTheChooser) {
    PVApplication& application = open();
    application.window().importQifAction()->trigger();
    pick(file("cash.qif", kWithAccount));
    EXPECT_TRUE(processEventsUntil([&] { return count("Cash") == 1; }));
    // The chooser must not merely have been answered already: it was never needed, as the file
    // names its account.
    EXPECT_FALSE(application.document()->chooserSheet()->isVisible());
    auto* summary = modal<QMessageBox>();
    ASSERT_NE(summary, nullptr);
    summary->accept();
    EXPECT_FALSE(application.workInProgress().busy());
}

TEST_F(FKImportExportWindowsTest, CancellingThePickerOrTheChooserImportsNothingAndTellsNothing) {
    PVApplication& application = open();
    application.window().importQifAction()->trigger();
    // The guard is taken as soon as the picker opens, before any file is chosen, so no second task
    // can start behind it.
    EXPECT_TRUE(application.workInProgress().busy());
    pick(std::nullopt);
    EXPECT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));

    application.window().importCsvAction()->trigger();
    // The CSV row carries no account, so the chooser comes up and can be cancelled in its turn.
    pick(file("a.csv", "\"3/7/2009\",\"\",\"Shop\",\"\",\"\",\"\",\"\",\"-1\"\n"));
    auto* chooser = modal<FKSelectAccountSheet>();
    ASSERT_NE(chooser, nullptr);
    chooser->reject();
    EXPECT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));
    // Cancelling is no error and no result, so neither an alert nor a summary may follow.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const char* account : {"Cash", "Checking", "Credit Card", "Savings"})
        EXPECT_EQ(count(account), 0u) << account;
}

TEST_F(FKImportExportWindowsTest, ThePickersOfferTheirTypesBlindToCase) {
    QWidget parent;
    FKWorkInProgress& guard = open().workInProgress();
    // Two names each for QIF and OFX in mixed case, and one CSV file, so each filter has something
    // to show and something to hide.
    for (const char* name : {"B.QIF", "c.Qif", "E.QFX", "a.ofx", "d.csv"})
        file(name, "");
    // Starts with a text so that a callback giving no path can be told from one that was never
    // called.
    std::optional<std::string> chosen = "unset";
    QFileDialog* dialog = FKFilePicker::open(&parent, FKFileType::Ofx, defaults, &guard,
                                             [&](const auto& path) { chosen = path; });
    EXPECT_TRUE(guard.busy());
    dialog->setDirectory(QString::fromStdString(folder.path().string()));
    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // Refers to the variable and not to the list it holds now, so the same function serves the
    // second dialog once it is reassigned.
    auto offered = [&] {
        QStringList names;
        QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names << list->model()->index(row, 0, root).data().toString();
        // Sorted here so that the expected lists do not depend on the order in which the dialog
        // shows the files.
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    // The dialog reads the folder in the background, so its list fills only while events are
    // processed.
    EXPECT_TRUE(processEventsUntil([&] { return offered().size() == 2; }))
        << offered().join(" ").toStdString();
    EXPECT_EQ(offered(), (QStringList{"a.ofx", "E.QFX"}));
    dialog->reject();
    EXPECT_EQ(chosen, std::nullopt);
    // Each dialog must release the guard on closing, since the next picker takes it again.
    EXPECT_FALSE(guard.busy());

    QFileDialog* qif = FKFilePicker::open(&parent, FKFileType::Qif, defaults, &guard, [](const auto&) {});
    qif->setDirectory(QString::fromStdString(folder.path().string()));
    list = qif->findChild<QListView*>("listView");
    EXPECT_TRUE(processEventsUntil([&] { return offered().size() == 2; }))
        << offered().join(" ").toStdString();
    EXPECT_EQ(offered(), (QStringList{"B.QIF", "c.Qif"}));
    qif->reject();

    QFileDialog* save = FKFilePicker::save(&parent, FKFileType::Csv, defaults, &guard, [](const auto&) {});
    EXPECT_EQ(save->nameFilters(), (QStringList{"CSV files (*.csv)", "All files (*)"}));
    EXPECT_EQ(save->defaultSuffix(), "csv");
    save->reject();
}

// Each type of file opens where a file of its type was last chosen, in a dialog titled for its work.
TEST_F(FKImportExportWindowsTest, ThePickersAreTitledSizedAndOpenInTheTypesLastFolder) {
    QWidget parent;
    FKWorkInProgress& guard = open().workInProgress();
    std::string chosenFile = file("bank.qif", "");
    QFileDialog* qif = FKFilePicker::open(&parent, FKFileType::Qif, defaults, &guard, [](const auto&) {});
    EXPECT_EQ(qif->windowTitle(), "Import QIF File");
    EXPECT_GE(qif->width(), 900);
    EXPECT_GE(qif->height(), 560);
    // Accepting a file is what stores its folder for the type.
    qif->selectFile(QString::fromStdString(chosenFile));
    QMetaObject::invokeMethod(qif, "accept");

    // A save picker opens where the open picker of the same type left off, so both directions
    // share one folder.
    QFileDialog* again = FKFilePicker::save(&parent, FKFileType::Qif, defaults, &guard, [](const auto&) {});
    EXPECT_EQ(again->windowTitle(), "Export QIF");
    EXPECT_EQ(again->directory().absolutePath().toStdString(), folder.path().string());
    again->reject();
    QFileDialog* csv = FKFilePicker::open(&parent, FKFileType::Csv, defaults, &guard, [](const auto&) {});
    EXPECT_EQ(csv->windowTitle(), "Import CSV File");
    EXPECT_EQ(defaults.stringForKey("FKLastFolder.csv"), "") << "each type keeps its own";
    csv->reject();
}

// The size, type and date of a file show whole once its folder is read, whatever widths Qt starts with.
TEST_F(FKImportExportWindowsTest, ThePickersDetailColumnsShowTheirTextsWhole) {
    QWidget parent;
    FKWorkInProgress& guard = open().workInProgress();
    file("bank.qif", std::string(30000, 'x'));
    QFileDialog* qif = FKFilePicker::open(&parent, FKFileType::Qif, defaults, &guard, [](const auto&) {});
    qif->setViewMode(QFileDialog::Detail);
    qif->setDirectory(QString::fromStdString(folder.path().string()));
    auto* tree = qif->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    const QAbstractItemView* view = tree; // its widest text, which the tree view keeps to itself
    auto whole = [tree, view] {
        // An empty list would pass the width check with nothing to measure, so the files have to
        // be there first.
        if (tree->model()->rowCount(tree->rootIndex()) == 0) return false;
        // Column 0 holds the name and may be cut; the details begin at 1.
        for (int column = 1; column < tree->header()->count(); ++column)
            if (tree->columnWidth(column) < view->sizeHintForColumn(column)) return false;
        return true;
    };
    EXPECT_TRUE(processEventsUntil(whole));
    qif->reject();
}

TEST_F(FKImportExportWindowsTest, TheExportPanelShowsThisMonthAndWritesOrReplacesTheFile) {
    PVApplication& application = open();
    window()->selectAccount(FKDAccount::findFirstByName("Cash"));
    application.window().exportQifAction()->trigger();
    // The target exists already, so this export has to go through the question about replacing it.
    std::string target = file("old.qif", "old contents");
    pick(target);
    auto* sheet = modal<FKExportSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Export");
    // Both limits are taken from the current month and compared as calendar days, so the second is
    // the month's last day and not the first of the next.
    PVDateRange month = PVDateRange::currentMonth();
    DateComponents first = LocalCalendar::components(month.start());
    DateComponents last = LocalCalendar::components(month.end());
    EXPECT_EQ(sheet->fromDate()->date(), QDate(first.year, first.month, first.day));
    EXPECT_EQ(sheet->toDate()->date(), QDate(last.year, last.month, last.day));
    EXPECT_TRUE(sheet->fromDate()->calendarPopup());
    EXPECT_EQ(sheet->options()->checkedId(), 0);
    ok(sheet);
    // Cash has no transactions yet. The old contents must be gone all the same, as the file is
    // replaced and not skipped.
    EXPECT_EQ(folder.read("old.qif"), "") << "no transactions: an empty file, no header";

    // Saved just as it is created, the transaction must fall within the panel's preset month, or
    // the second export would be empty too.
    FKDAccount::findFirstByName("Cash")->createTransaction()->save();
    application.window().exportCsvAction()->trigger();
    pick(target);
    // The panel is looked up again, as the second export opens it anew.
    sheet = modal<FKExportSheet>();
    ASSERT_NE(sheet, nullptr);
    ok(sheet);
    EXPECT_NE(folder.read("old.qif"), "");
    EXPECT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));
}

TEST_F(FKImportExportWindowsTest, AFailedExportNamesItsError) {
    PVApplication& application = open();
    application.window().exportCsvAction()->trigger();
    // The folder of this path does not exist, so opening the file for writing fails with ENOENT,
    // whose system text the alert must carry.
    pick(folder.file("missing/out.csv"));
    auto* sheet = modal<FKExportSheet>();
    ASSERT_NE(sheet, nullptr);
    ok(sheet);
    auto* alert = modal<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text().toStdString(),
              std::string("The file could not be written: ") + std::strerror(ENOENT) + ".");
    alert->accept();
    // The failed export must not have created the folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}
} // namespace
