/*
 * Drives the account info sheet in an open document, for new accounts and existing ones. A test
 * brings the sheet up, changes controls found by their object names and presses OK or Cancel; what
 * was stored is then read with SQL from the database file, independently of the sheet and the
 * models. The document shows the same sheet for one account after another, so several tests bring
 * it up twice to catch values left over from the time before.
 */
#include "PVAccountInfoSheet.h"
#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDocumentWindow.h"
#include "FKMainWindowModels.h"
#include "PVAccountInfoController.h"
#include "PVIconsWindow.h"
#include "SqlFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
class PVAccountInfoSheetTest : public DocumentSheets {
protected:
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    // Selects the account first, because showAccountInfo takes no account of its own. A failed
    // assertion leaves only this helper, not the test that called it.
    void showInfoFor(const std::string& name) {
        window().selectAccount(FKDAccount::findFirstByName(name));
        document->showAccountInfo();
        sheet = shown<PVAccountInfoSheet>();
        ASSERT_NE(sheet, nullptr);
    }
    // Searches the current sheet, so sheet must be set; the result is null when no child has both
    // this name and this type.
    template <class Control> Control* control(const char* name) { return sheet->findChild<Control*>(name); }
    QLineEdit* name() { return control<QLineEdit>("name"); }
    QComboBox* bank() { return control<QComboBox>("bank"); }
    // Each row comes back as one string with its columns joined by a bar, such as "2|0".
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }

    PVAccountInfoSheet* sheet = nullptr;
};

// OK must both add one row to the account list and select the new account in the window.
TEST_F(PVAccountInfoSheetTest, ANewAccountShowsInTheListAfterOK) {
    open();
    int before = document->models().accounts().rowCount();
    document->newAccount();
    sheet = shown<PVAccountInfoSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(name()->text(), "");
    EXPECT_EQ(bank()->count(), 10);
    name()->setText("Savings 2");
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_FALSE(sheet->isVisible());
    // The list may catch up only after events have run, so the new row is awaited rather than read
    // at once.
    EXPECT_TRUE(processEventsUntil([&] { return document->models().accounts().rowCount() == before + 1; }));
    ASSERT_NE(window().selectedAccount(), nullptr);
    EXPECT_EQ(window().selectedAccount()->name(), "Savings 2");
}

// A new account has no record to set up before OK.
TEST_F(PVAccountInfoSheetTest, OnlineSetupWaitsForTheAccountToExist) {
    open();
    document->newAccount();
    sheet = shown<PVAccountInfoSheet>();
    ASSERT_NE(sheet, nullptr);
    auto* onlineSetup = control<QPushButton>("showOnlineSetupPanel");
    ASSERT_NE(onlineSetup, nullptr);
    EXPECT_FALSE(onlineSetup->isEnabled());
    press(sheet, QDialogButtonBox::Cancel);
    showInfoFor("Cash");
    // The button found while the sheet served the new account is asked again here, which relies on
    // the sheet being reused for Cash.
    EXPECT_TRUE(onlineSetup->isEnabled());
}

// The name typed differs from the existing Savings only in case, and that is enough to be refused.
TEST_F(PVAccountInfoSheetTest, ARefusedNameKeepsTheSheetUp) {
    open();
    document->newAccount();
    sheet = shown<PVAccountInfoSheet>();
    name()->setText("savings");
    expectRefusal(sheet, "An account named 'savings' already exists.");
    press(sheet, QDialogButtonBox::Cancel);
    // LIKE ignores the case of ASCII letters in SQLite, so it matches the existing Savings; a
    // count of 1 means that no second account was added.
    EXPECT_EQ(rows("SELECT count(*) FROM accounts WHERE name LIKE 'savings'"), std::vector<std::string>{"1"});
}

TEST_F(PVAccountInfoSheetTest, TheBankOfTheAccountShownBeforeDoesNotStay) {
    open([] {
        auto checking = FKDAccount::findFirstByName("Checking");
        checking->setBank("X");
        checking->save();
    });
    showInfoFor("Checking");
    EXPECT_EQ(bank()->currentText(), "X");
    press(sheet, QDialogButtonBox::Cancel);
    // Cash has no bank, so an X here could only come from Checking, shown just before.
    showInfoFor("Cash");
    EXPECT_EQ(bank()->currentText(), "");
    press(sheet, QDialogButtonBox::Ok);
    // coalesce turns NULL into an empty string, so either way of storing no bank passes.
    EXPECT_EQ(rows("SELECT coalesce(bank, '') FROM accounts WHERE name = 'Cash'"),
              std::vector<std::string>{""});
}

// Two currencies with one symbol: the item chosen, not the first of that title, is stored.
TEST_F(PVAccountInfoSheetTest, TheCurrencyIsChosenByIdentifier) {
    int64_t second = 0;
    open([&] {
        auto twin = FKDCurrency::create({{"symbol", std::string("$")}, {"conversion", 1.3}});
        twin->save();
        second = twin->identifier();
    });
    showInfoFor("Cash");
    auto* currency = control<QComboBox>("currency");
    // Looks for the identifier kept as the item's data, as a search by title could stop at the
    // other "$".
    int item = currency->findData(QVariant::fromValue<qint64>(second));
    ASSERT_GE(item, 0);
    EXPECT_EQ(currency->itemText(item), "$");
    currency->setCurrentIndex(item);
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(rows("SELECT currency_id FROM accounts WHERE name = 'Cash'"),
              std::vector<std::string>{std::to_string(second)});
}

// A currency made after the sheet first came up is offered, and renaming an account held in it keeps
// the account's currency and its transfers' amounts in the other account.
TEST_F(PVAccountInfoSheetTest, ACurrencyAddedLaterIsOfferedAndARenameKeepsIt) {
    open();
    showInfoFor("Cash");
    press(sheet, QDialogButtonBox::Cancel);
    auto euro = FKDCurrency::create({{"symbol", std::string("E")}, {"conversion", 0.8}});
    euro->save();
    auto savings = FKDAccount::findFirstByName("Savings");
    savings->setCurrency(euro);
    savings->save();
    savings->transferTo(FKDAccount::findFirstByName("Checking"), Date::now(), 100.0, "Move", 0);
    const std::string amounts = "SELECT amount FROM transactions ORDER BY identifier";
    // Taken after the transfer and before the rename, in identifier order, so that the two lists
    // can be compared row by row.
    std::vector<std::string> before = rows(amounts);

    showInfoFor("Savings");
    EXPECT_EQ(control<QComboBox>("currency")->currentText(), "E");
    name()->setText("Rainy Day");
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(rows("SELECT currency_id FROM accounts WHERE name = 'Rainy Day'"),
              std::vector<std::string>{std::to_string(euro->identifier())});
    EXPECT_EQ(rows(amounts), before);
}

// The type pop-up's index and the master-balance box are what OK stores, either way.
TEST_F(PVAccountInfoSheetTest, TheTypeAndTheMasterBalanceBoxAreAppliedOnOK) {
    open();
    const struct {
        int typeIndex;
        bool master;
        std::string stored;
    } cases[] = {{2, false, "2|0"}, {1, true, "1|1"}, {0, false, "0|0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        showInfoFor("Cash");
        control<QComboBox>("type")->setCurrentIndex(c.typeIndex);
        control<QCheckBox>("includeInMasterBalance")->setChecked(c.master);
        press(sheet, QDialogButtonBox::Ok);
        EXPECT_EQ(rows("SELECT type_index, include_in_master_balance FROM accounts WHERE name = 'Cash'"),
                  std::vector<std::string>{c.stored});
    }
}

TEST_F(PVAccountInfoSheetTest, TheIconChosenInTheIconWindowReachesTheSheet) {
    open();
    showInfoFor("Cash");
    control<QToolButton>("icon")->click();
    PVIconsWindow* icons = shown<PVIconsWindow>();
    ASSERT_NE(icons, nullptr);
    // Emitting the signal stands for the user's choice, so the test needs no click at a position
    // in the icon window.
    emit icons->iconChosen(5);
    // The controller must know the icon before OK is pressed; the stored row is checked only
    // afterwards.
    EXPECT_EQ(document->accountInfoController().iconIndex(), 5);
    EXPECT_FALSE(control<QToolButton>("icon")->icon().isNull());
    press(sheet, QDialogButtonBox::Ok);
    EXPECT_EQ(rows("SELECT icon_index FROM accounts WHERE name = 'Cash'"), std::vector<std::string>{"5"});
}
} // namespace
