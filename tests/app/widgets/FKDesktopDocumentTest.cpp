/*
 * Runs a whole desktop document over files in a scratch folder: opening, closing, refusing an old
 * file, changing the login context, and the windows and sheets it brings up. An open document
 * provides the default database, so the tests reach records through FKDAccount, FKDCurrency and
 * FKDCategory without naming a connection, and must create the document before they do. Changes
 * are saved on the records and then looked for in the widgets; where an update may arrive through
 * the event loop the tests wait with processEventsUntil, elsewhere they check at once.
 */
#include "FKDesktopDocument.h"

#include "BankServers.h"
#include "FKAccountLogin.h"
#include "FKBalanceDisplay.h"
#include "FKBankListDownloadSheet.h"
#include "FKBlowfishContext.h"
#include "FKCategoryTreeModel.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDocumentDatabase.h"
#include "FKDocumentWindow.h"
#include "FKListWindows.h"
#include "FKNotificationBridge.h"
#include "FKOnlineSetupForm.h"
#include "FKOnlineSetupSheet.h"
#include "PVEditCategoriesWindow.h"
#include "PVEditCurrenciesWindow.h"
#include "ProcessEventsUntil.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TEST(FKDesktopDocumentTest, ANewFileShowsItsAccountsAndTheConnectionGoesLast) {
    ScratchFolder folder;
    auto document = std::make_unique<FKDesktopDocument>(folder.file("Ann.fkdatabase"));
    ASSERT_TRUE(document->canMigrate());
    auto* accounts = document->content()->findChild<QTableView*>("accountsTable");
    ASSERT_NE(accounts, nullptr);
    // A new file comes with four accounts; Checking and Savings are among them, and a later test
    // relies on both.
    EXPECT_EQ(accounts->model()->rowCount(), 4);
    // The content is made once and handed out again, not built anew on each call.
    EXPECT_EQ(document->content(), document->content());

    // The spy must be listening before the save, or the signal could be missed.
    QSignalSpy changed(&document->notifications(), &FKNotificationBridge::accountsChanged);
    FKDAccount::Pointer cash = FKDAccount::accounts().front();
    cash->setName("Wallet");
    cash->save();
    EXPECT_TRUE(processEventsUntil([&] { return changed.count() == 1; }));

    // A QPointer turns null when its widget is destroyed, so it can show that the document took
    // its window along; a plain pointer would dangle.
    QPointer<QWidget> content = document->content();
    document.reset();
    EXPECT_TRUE(content.isNull());
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
}

// Quitting closes the file after the windows and leaves the records as they are; what was saved stays.
TEST(FKDesktopDocumentTest, ClosingForExitClosesTheFileAfterTheWindowsAndLeavesTheRecords) {
    ScratchFolder folder;
    auto document = std::make_unique<FKDesktopDocument>(folder.file("Ann.fkdatabase"));
    QPointer<QWidget> content = document->content();
    // Held past the close so that its raw handle can still be read: closing has to end the SQLite
    // connection itself, even while someone shares the object.
    std::shared_ptr<ZuSqlite> connection = document->database().database();
    FKDAccount::Pointer cash = FKDAccount::accounts().front();
    cash->setName("Wallet");
    cash->save();
    // With the test's own reference dropped, the weak pointer stays valid only if something else
    // still holds the record after the close.
    std::weak_ptr<FKDAccount> held = cash;
    cash.reset();

    document->closeForExit();
    EXPECT_TRUE(content.isNull());
    EXPECT_EQ(connection->rawDatabaseHandle(), nullptr);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
    document.reset();
    ASSERT_FALSE(held.expired());
    EXPECT_EQ(held.lock()->name(), "Wallet");

    // A second document over the same file shows that the rename reached the disk and not just the
    // record in memory.
    FKDesktopDocument again(folder.file("Ann.fkdatabase"));
    EXPECT_NE(FKDAccount::findFirstByName("Wallet"), nullptr);
}

TEST(FKDesktopDocumentTest, AnOldFileHasNoConnectionAndTellsItsVersion) {
    ScratchFolder folder;
    {
        // The scope drops the test's own connection before the document opens the file.
        auto old = ZuSqlite::create(folder.file("Old.fkdatabase"));
        old->execute("CREATE TABLE schema_info (version integer)");
        old->setSchemaVersion(17);
    }
    FKDesktopDocument document(folder.file("Old.fkdatabase"));
    EXPECT_FALSE(document.canMigrate());
    EXPECT_EQ(document.schemaVersion(), 17);
    // Too old a version does not count as a failed migration, so there is a refusal but no error.
    EXPECT_EQ(document.migrationError(), std::nullopt);
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
}

// Only the updating form stores the logins again; the other is for a context that already fits them.
TEST(FKDesktopDocumentTest, TheUpdatingContextSetterReencryptsTheStoredLogins) {
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    auto first = std::make_shared<FKBlowfishContext>("first"),
         second = std::make_shared<FKBlowfishContext>("second");
    FKDAccount::Pointer account = FKDAccount::accounts().front();
    // The login is stored under the first context, so setting that context below needs no update.
    setLogin(*account, FKOnlineLogin("ann", "bank secret", "uid"), first.get());
    account->save();

    document.setBlowfishContext(first);
    EXPECT_TRUE(login(*account, first.get()).has_value());
    // The password can be read under the second context afterwards only because the stored login
    // is converted from the first one during this call.
    document.setBlowfishContext(second, true);
    EXPECT_EQ(document.blowfishContext(), second);
    std::optional<FKOnlineLogin> read = login(*account, second.get());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->password(), "bank secret");

    // Without a context the login itself stays readable, but its password comes back empty.
    document.setBlowfishContext(nullptr, true);
    read = login(*account, nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->password(), "");
}

// The base chosen in the currencies window is announced once, and the master balance shows the
// accounts' sum in the new base at once.
TEST(FKDesktopDocumentTest, ABaseCurrencyChosenInTheCurrenciesWindowMovesTheMasterBalance) {
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    auto pounds = FKDCurrency::findFirstBySymbol("£");
    pounds->setConversion(0.5); // a dollar buys half a pound
    pounds->save();
    FKDAccount::Pointer checking = FKDAccount::findFirstByName("Checking");
    ASSERT_EQ(checking->currency()->symbol(), "$");
    checking->setBeginningBalance(100.0);
    checking->setIncludeInMasterBalance(true);
    checking->save();
    FKDAccount::Pointer savings = FKDAccount::findFirstByName("Savings");
    savings->setCurrency(pounds);
    savings->setBeginningBalance(50.0);
    savings->setIncludeInMasterBalance(true);
    savings->save();
    QLabel* master = static_cast<FKDocumentWindow*>(document.content())->masterBalance()->amount();
    // The dollar is still the base: 100 from Checking plus 50 pounds at half a pound to the
    // dollar, 50 / 0.5 = 100, makes 200.
    ASSERT_TRUE(processEventsUntil([&] { return master->text() == "$ 200.00"; }))
        << master->text().toStdString();

    int posted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(kBaseCurrencyChangedNotification, nullptr,
                                                                 [&](const Notification&) { ++posted; });
    QComboBox* base = document.listWindows().showCurrencies().basePopup();
    int pound = base->findText("£");
    base->setCurrentIndex(pound);
    // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    emit base->activated(pound);
    // The question does not block in a loop of its own: the emit returns with it still open, and
    // the test can answer it here.
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(question, nullptr);
    for (QAbstractButton* answer : question->buttons())
        if (answer->text() == "OK") answer->click();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(FKDCurrency::baseCurrency()->symbol(), "£");
    // The pound is now worth one, and so is the dollar: the other rates are not rescaled.
    EXPECT_TRUE(processEventsUntil([&] { return master->text() == "£ 150.00"; }))
        << master->text().toStdString();
}
} // namespace

// The account-information sheet, once the document has made it.
QDialog* accountSheet(QWidget* window) {
    return window->findChild<QDialog*>("accountInfo");
}

TEST(FKDesktopDocumentTest, OnlineSetupOpensForTheSelectedAccountAndReturnsToItsInformation) {
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    document.content()->show();
    FKDAccount::Pointer account = FKDAccount::accounts().front();
    account->setOnline(true);
    account->setNumber(std::string("4111"));
    setLogin(*account, FKOnlineLogin("customer", "", "uid"), nullptr);
    account->save();
    // The call below takes no account and works on the selected one, so the selection has to come
    // first.
    document.selectAccount(account);

    document.showOnlineSetupForCurrentAccount();
    FKOnlineSetupSheet& setup = document.onlineSetupSheet();
    EXPECT_TRUE(setup.isVisible());
    // The form is filled from the account: customer and uid come from its login, 4111 from its
    // number.
    EXPECT_EQ(setup.form(), (FKOnlineSetupForm{true, "", "customer", "", "uid", "4111"}));
    QTest::keyClick(&setup, Qt::Key_Escape);
    EXPECT_FALSE(setup.isVisible());
    QDialog* info = accountSheet(document.content()->window());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());

    // The sheet's own button leads to the setup and back.
    info->findChild<QPushButton*>("showOnlineSetupPanel")->click();
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(setup.isVisible());
    setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(info->isVisible());
}

TEST(FKDesktopDocumentTest, AnOnlineAccountWithoutItsBankRecordDownloadsTheBankListFirst) {
    // Serves a list with bank 77, the uid given to the account below; declared first, it outlives
    // the document that downloads from it.
    BankServers servers({.banks = DirectoryFixtures::bank(77, "First Example Bank")});
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    document.content()->show();
    FKDAccount::Pointer account = FKDAccount::accounts().front();
    account->setOnline(true);
    account->setFiUid(77);
    account->save();
    document.selectAccount(account);

    document.showAccountInfo();
    FKBankListDownloadSheet& download = document.bankListDownloadSheet();
    EXPECT_TRUE(download.isVisible());
    // The information sheet has already been made but stays hidden until the bank list has
    // arrived.
    EXPECT_EQ(accountSheet(document.content()->window())->isVisible(), false);
    QDialog* info = accountSheet(document.content()->window());
    ASSERT_TRUE(processEventsUntil([&] { return info->isVisible(); }));
    EXPECT_FALSE(download.isVisible());
    EXPECT_EQ(account->financialInstitute()->name(), "First Example Bank");
    // The whole detour costs exactly one request for the list.
    EXPECT_EQ(BankServers::count(servers.directory(), "Action=banklist"), 1u);
}

// Categories made by an import or the editor reach the open categories window; chosen again from the
// Lists menu, the window shows those made anywhere else too.
TEST(FKDesktopDocumentTest, TheCategoriesWindowShowsCategoriesMadeElsewhere) {
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    PVEditCategoriesWindow& window = document.listWindows().showCategories();
    // Reads only the rows at the root of the tree; a subcategory would not appear among the names.
    auto topLevel = [&window] {
        QStringList names;
        for (int row = 0; row < window.model()->rowCount(); ++row)
            names << window.model()->index(row, FKCategoryTreeModel::kNameColumn).data().toString();
        return names;
    };
    FKDCategory::create({{"name", std::string("Hobbies")}})->save();
    document.updateClassesAndCategories();
    EXPECT_TRUE(topLevel().contains("Hobbies"));
    FKDCategory::create({{"name", std::string("Garden")}})->save();
    // The window is the same one, brought up to date: Garden was saved without a call to
    // updateClassesAndCategories, so it relies on this call.
    EXPECT_EQ(&document.listWindows().showCategories(), &window);
    EXPECT_TRUE(topLevel().contains("Garden"));
}
