#include "FKListWindows.h"
#include "FKDCurrency.h"
#include "FKDocumentDatabase.h"
#include "FKListWindow.h"
#include "PVEditCurrenciesWindow.h"
#include "PVIconsWindow.h"
#include "ScratchFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
class FKListWindowsTest : public ::testing::Test {
protected:
    QMessageBox* alert() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
    PVIconsWindow _icons;
    FKListWindows _windows{_document, _icons, nullptr};
};

TEST_F(FKListWindowsTest, EachListWindowShowsItsRecordsParentless) {
    for (FKListWindow* window :
         {&_windows.showClasses(), static_cast<FKListWindow*>(&_windows.showCurrencies()),
          &_windows.showTransactionTypes()}) {
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_GT(window->model()->rowCount(), 1) << window->objectName().toStdString();
    }
    EXPECT_EQ(_windows.showClasses().model()->rowCount(), static_cast<int>(_document.classes().size()));
}

TEST_F(FKListWindowsTest, TheBasePopupCancelledShowsTheOldBaseAgain) {
    PVEditCurrenciesWindow& window = _windows.showCurrencies();
    QComboBox* base = window.basePopup();
    EXPECT_EQ(base->currentText(), "$");
    EXPECT_EQ(base->count(), static_cast<int>(FKDCurrency::currencies().size()));
    int pound = base->findText("£");
    ASSERT_GE(pound, 0);
    base->setCurrentIndex(pound);
    emit base->activated(pound);
    QMessageBox* question = alert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->parentWidget(), &window);
    question->defaultButton()->click();
    EXPECT_EQ(base->currentText(), "$");
    EXPECT_EQ(FKDCurrency::baseCurrency()->symbol(), "$");
}

TEST_F(FKListWindowsTest, NoFreeCurrencyNumberIsToldOnTheWindow) {
    auto database = _document.database();
    for (int id = 43; id <= FKDCurrency::sMaxCurrencyId; ++id)
        database
            ->createStatement("INSERT INTO currencies (symbol, currency_id, conversion, deleted) VALUES ('c" +
                              std::to_string(id) + "', " + std::to_string(id) + ", 1.0, 0)")
            ->execute();
    PVEditCurrenciesWindow& window = _windows.showCurrencies();
    window.findChildren<QPushButton*>().at(0)->click();
    QMessageBox* refusal = alert();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text(), "Cannot Add Currency");
    EXPECT_EQ(refusal->informativeText(),
              "Cannot add a new currency because the maximum number of currencies has been reached.");
    EXPECT_EQ(refusal->parentWidget(), &window);
    refusal->button(QMessageBox::Ok)->click();
}
} // namespace
