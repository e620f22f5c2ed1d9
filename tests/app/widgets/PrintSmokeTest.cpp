/*
 * Prints from a running application to a PDF file, reads the file back with PdfText and checks
 * when printing is offered. What is printed comes from the document window's active panel: the
 * register of the selected account, or the source set for that panel; with neither, the print
 * action is disabled. workInProgress() is busy from the time the print dialog is up until the
 * print has ended or was rejected, so a test waits for it to fall before it goes on.
 */
#include "FKDAccount.h"
#include "FKDocumentWindow.h"
#include "FKPrintingView.h"
#include "FKWorkInProgress.h"
#include "PdfText.h"
#include "QtText.h"
#include "SessionFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QTimer>

namespace {
using PrintSmokeTest = SessionFixture;

// Gives nullptr when the current page is not a document window.
FKDocumentWindow* documentWindow(PVApplication& application) {
    return qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
}

// Without a print server: the dialog offers a PDF file in Documents named after the first title line.
TEST_F(PrintSmokeTest, ANewDatabasesCheckingRegisterPrintsToAPdfFile) {
    PVApplication& application = start();
    ASSERT_NE(application.document(), nullptr);
    FKDocumentWindow* window = documentWindow(application);
    ASSERT_NE(window, nullptr);
    for (const auto& account : FKDAccount::accounts())
        if (account->name() == "Checking") window->selectAccount(account);
    // The action's state is refreshed by hand after selectAccount() and setPrintSource();
    // setActivePanel() needs no such call.
    application.updateActions();
    ASSERT_TRUE(application.window().printAction()->isEnabled());

    application.window().printAction()->trigger();
    auto* dialog = modal<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(application.workInProgress().busy());
    QString file = application.printer().outputFileName();
    EXPECT_TRUE(file.startsWith(toQString(DocumentsFolder::path()) + "/Checking register 20"))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith(".pdf"));
    // Windows allows no colon in a file name. Only the name is checked, as a full path may have
    // one after the drive letter.
    EXPECT_FALSE(QFileInfo(file).fileName().contains(':'));
    EXPECT_EQ(application.printer().docName(), "Checking register");
    dialog->accept();
    // accept() starts the print; the file is read only after the guard has been released.
    ASSERT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));

    // pageCount() gives -1 when pdfinfo reports no pages, so a file that was not written fails
    // here too.
    EXPECT_EQ(PdfText::pageCount(file), 1);
    auto words = PdfText::words(file);
    EXPECT_NE(PdfText::find(words, "Checking"), nullptr);
    EXPECT_NE(PdfText::find(words, "All"), nullptr);
    EXPECT_NE(PdfText::find(words, "Balance:"), nullptr);
}

TEST_F(PrintSmokeTest, ATabPrintsOnlyTheSourceItGives) {
    constexpr int kUnusedPanel = 4; // a panel without a tab or pages of its own
    PVApplication& application = start();
    FKDocumentWindow* window = documentWindow(application);
    ASSERT_NE(window, nullptr);
    window->setActivePanel(kUnusedPanel);
    EXPECT_FALSE(application.window().printAction()->isEnabled());
    // Called directly, because trigger() does nothing on a disabled action; the print itself must
    // also decline.
    application.printSpecial();
    EXPECT_FALSE(application.workInProgress().busy());

    // A tab that gives its pages prints them.
    window->setPrintSource(kUnusedPanel, [] {
        // A title without columns or cells is enough: the document name is taken from the title
        // line.
        return std::make_unique<FKPrintingView>(QStringList{"Expense by Category"},
                                                std::vector<FKPrintingView::Column>{},
                                                FKPrintingView::Cells{});
    });
    application.updateActions();
    EXPECT_TRUE(application.window().printAction()->isEnabled());
    application.window().printAction()->trigger();
    auto* dialog = modal<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(application.printer().docName(), "Expense by Category");
    // Rejecting the dialog has to release the guard just as a finished print does.
    dialog->reject();
    EXPECT_TRUE(processEventsUntil([&] { return !application.workInProgress().busy(); }));

    // An empty function takes the panel's source away again.
    window->setPrintSource(kUnusedPanel, {});
    application.updateActions();
    EXPECT_FALSE(application.window().printAction()->isEnabled());
    window->setActivePanel(FKDocumentWindow::kRegisterPanel);
    EXPECT_TRUE(application.window().printAction()->isEnabled());
    // Without an account the register has nothing to print, though its panel is active.
    window->selectAccount(nullptr);
    application.updateActions();
    EXPECT_FALSE(application.window().printAction()->isEnabled());
}

// Page Setup runs to its end inside the guard, on the printer every print shares.
TEST_F(PrintSmokeTest, PageSetupRunsWhileTheGuardIsHeld) {
    PVApplication& application = start();
    bool busyWhileOpen = false;
    bool sharedPrinter = false;
    int tries = 0;
    // Page Setup keeps trigger() from returning until its dialog is answered, so a timer that
    // fires inside the dialog's own event loop has to answer it. It must be started before the
    // trigger.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        // Only ticks without a dialog count: 250 of them at 20 ms give up after about five
        // seconds, and the flags then stay false and fail the test.
        if (!dialog && ++tries < 250) return;
        answer.stop();
        if (!dialog) return;
        busyWhileOpen = application.workInProgress().busy();
        // Compared by address: a copy with the same settings would not do.
        sharedPrinter = dialog->printer() == &application.printer();
        dialog->reject();
    });
    answer.start();
    application.window().pageSetupAction()->trigger();
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(application.workInProgress().busy());
    EXPECT_TRUE(sharedPrinter);
}
} // namespace
