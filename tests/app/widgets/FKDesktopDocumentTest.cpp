#include "FKDesktopDocument.h"

#include "FKAccountLogin.h"
#include "FKBlowfishContext.h"
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"
#include "FKNotificationBridge.h"
#include "FKOnlineSetupSheet.h"
#include "ProcessEventsUntil.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"

#include <QSignalSpy>
#include <QTableView>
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

TEST(FKDesktopDocumentTest, OnlineSetupOpensForTheSelectedAccountWithItsStoredLogin) {
    ScratchFolder folder;
    FKDesktopDocument document(folder.file("Ann.fkdatabase"));
    QWidget* content = document.content();
    content->show();
    FKDAccount::Pointer account = FKDAccount::accounts().front();
    account->setOnline(true);
    account->setNumber(std::string("4111"));
    setLogin(*account, FKOnlineLogin("customer", "", "uid"), nullptr);
    account->save();
    document.selectAccount(account);
    document.showOnlineSetupForCurrentAccount();
    FKOnlineSetupSheet& sheet = document.onlineSetupSheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.form(), (FKOnlineSetupForm{true, "", "customer", "", "uid", "4111"}));
    EXPECT_EQ(FKDesktopDocument::accountTypeNames().front(), "Checking");
}
