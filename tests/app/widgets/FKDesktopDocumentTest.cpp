#include "FKDesktopDocument.h"

#include "BankServers.h"
#include "FKAccountLogin.h"
#include "FKBankListDownloadSheet.h"
#include "FKBlowfishContext.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKDocumentDatabase.h"
#include "FKNotificationBridge.h"
#include "FKOnlineSetupForm.h"
#include "FKOnlineSetupSheet.h"
#include "ProcessEventsUntil.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <QDialogButtonBox>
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
    EXPECT_EQ(accounts->model()->rowCount(), 4);
    EXPECT_EQ(document->content(), document->content());

    QSignalSpy changed(&document->notifications(), &FKNotificationBridge::accountsChanged);
    FKDAccount::Pointer cash = FKDAccount::accounts().front();
    cash->setName("Wallet");
    cash->save();
    EXPECT_TRUE(processEventsUntil([&] { return changed.count() == 1; }));

    QPointer<QWidget> content = document->content();
    document.reset();
    EXPECT_TRUE(content.isNull());
    EXPECT_EQ(ZuSqlite::defaultDatabase(), nullptr);
}

TEST(FKDesktopDocumentTest, AnOldFileHasNoConnectionAndTellsItsVersion) {
    ScratchFolder folder;
    {
        auto old = ZuSqlite::create(folder.file("Old.fkdatabase"));
        old->execute("CREATE TABLE schema_info (version integer)");
        old->setSchemaVersion(17);
    }
    FKDesktopDocument document(folder.file("Old.fkdatabase"));
    EXPECT_FALSE(document.canMigrate());
    EXPECT_EQ(document.schemaVersion(), 17);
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
    setLogin(*account, FKOnlineLogin("ann", "bank secret", "uid"), first.get());
    account->save();

    document.setBlowfishContext(first);
    EXPECT_TRUE(login(*account, first.get()).has_value());
    document.setBlowfishContext(second, true);
    EXPECT_EQ(document.blowfishContext(), second);
    std::optional<FKOnlineLogin> read = login(*account, second.get());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->password(), "bank secret");

    document.setBlowfishContext(nullptr, true);
    read = login(*account, nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->password(), "");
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
    document.selectAccount(account);

    document.showOnlineSetupForCurrentAccount();
    FKOnlineSetupSheet& setup = document.onlineSetupSheet();
    EXPECT_TRUE(setup.isVisible());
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
    EXPECT_EQ(accountSheet(document.content()->window())->isVisible(), false);
    QDialog* info = accountSheet(document.content()->window());
    ASSERT_TRUE(processEventsUntil([&] { return info->isVisible(); }));
    EXPECT_FALSE(download.isVisible());
    EXPECT_EQ(account->financialInstitute()->name(), "First Example Bank");
    EXPECT_EQ(BankServers::count(servers.directory(), "Action=banklist"), 1u);
}
