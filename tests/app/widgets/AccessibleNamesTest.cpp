#include "FKDocumentWindow.h"
#include "FKExportSheet.h"
#include "FKHouseholdGenerator.h"
#include "FKWorkInProgress.h"
#include "SessionFixture.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <set>

namespace {
// What a screen reader announces for a field: its own accessible name or the text of the label that
// names it as its buddy. A group box's title is Qt's last resort and names no single field.
QString announcedName(QWidget* field) {
    if (!field->accessibleName().isEmpty()) return field->accessibleName();
    for (QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field && !label->text().isEmpty()) return label->text();
    return {};
}

bool isEditable(QWidget* widget) {
    // The line edit inside a combo box or spin box is announced through its owner.
    if (qobject_cast<QComboBox*>(widget->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QTextEdit*>(widget);
}

std::string nameOf(QWidget* widget) {
    return (widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName())
        .toStdString();
}

// The editable fields of the window without a name, as "window/field".
std::set<std::string> unnamedFields(QWidget* window) {
    std::set<std::string> unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (isEditable(widget) && announcedName(widget).isEmpty())
            unnamed.insert(nameOf(widget->window()) + "/" + nameOf(widget));
    return unnamed;
}

class AccessibleNamesTest : public SessionFixture {};

// Every sheet of the menus and every window opens over a generated household; each of their fields is
// announced by name.
TEST_F(AccessibleNamesTest, EveryFieldOfEveryWindowAndSheetHasAName) {
    std::filesystem::create_directories(dataFolder());
    {
        FKDocumentDatabase database(standalonePath());
        FKHouseholdGenerator::generate(100, 2, 3);
    }
    PVApplication& application = start();
    if (QMessageBox* due = modal()) due->reject();
    processEventsUntil([&] { return !application.workInProgress().busy(); });
    ASSERT_NE(application.document(), nullptr);
    auto* main = qobject_cast<FKDocumentWindow*>(application.window().pages()->currentWidget());
    ASSERT_NE(main, nullptr);
    std::set<std::string> unnamed = unnamedFields(&application.window());
    // The sheet in front is read, then cancelled.
    auto readSheet = [&](QDialog* sheet) {
        ASSERT_NE(sheet, nullptr);
        unnamed.merge(unnamedFields(sheet));
        sheet->reject();
        processEventsUntil([&] { return !application.workInProgress().busy(); });
    };

    for (const char* item :
         {"newAccount", "showAccountInfo", "adjustEndingBalance", "transfer", "calculateCurrency",
          "newTransaction", "purgeTransactions", "editColumnsToShow", "showUpcomingTransactions",
          "showOnlineSetupForCurrentAccount", "showPreferences", "setOrChangePassword"}) {
        SCOPED_TRACE(item);
        application.updateActions();
        QAction* action = application.window().action(item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        readSheet(modal<QDialog>());
    }
    main->tabs()->setCurrentIndex(FKDocumentWindow::kReconciliationPanel);
    readSheet(modal<QDialog>());
    main->tabs()->setCurrentIndex(FKDocumentWindow::kRegisterPanel);

    // The export sheet follows the choice of its file.
    application.window().exportCsvAction()->trigger();
    auto* file = modal<QFileDialog>();
    ASSERT_NE(file, nullptr);
    file->selectFile(QString::fromStdString(folder.file("out.csv")));
    QMetaObject::invokeMethod(file, "accept");
    readSheet(modal<FKExportSheet>());

    for (const char* item : {"showPayees", "showCategories", "showClasses", "showCurrencies",
                             "showTransactionTypes", "showScheduledTransactions", "showIcons"})
        application.window().action(item)->trigger();
    // The main window again, for the sheets made on first use.
    unnamed.merge(unnamedFields(&application.window()));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &application.window()) unnamed.merge(unnamedFields(top));
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
}
} // namespace
