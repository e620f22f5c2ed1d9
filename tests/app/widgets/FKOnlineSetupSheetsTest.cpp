#include "BankServers.h"
#include "FKAccountLogin.h"
#include "FKAccountPasswordDialog.h"
#include "FKBankListCommonController.h"
#include "FKBankListDownloadSheet.h"
#include "FKBankListModel.h"
#include "FKBankListSelectController.h"
#include "FKBankListSelectSheet.h"
#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"
#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "FKDownloadCancel.h"
#include "FKOnlineAccountsModel.h"
#include "FKOnlineSetupController.h"
#include "FKOnlineSetupSheet.h"
#include "FKSelectOnlineAccountController.h"
#include "FKSelectOnlineAccountSheet.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace DirectoryFixtures;
using namespace OfxFixtures;

namespace {
// Neither in name order nor in uid order, so a list that kept the download's order would be
// noticed. The names carry XML entities, which must be shown decoded, as in Third <Credit> Union.
const std::string kThreeBanks =
    bank(30, "Third &lt;Credit&gt; Union") + bank(10, "First Example Bank") + bank(20, "Second &amp; Trust");

// Runs the event loop until `done` holds, for at most `seconds`; whether it held.
template <class Done> bool processUntil(double seconds, Done done) {
    // The condition is tested before any event is handled and once more at the end, so a job that
    // finishes in the last pass still counts. Each pass handles events for at most about 10 ms and
    // does not sleep when there are none; 0.3 seconds means 300 ms of polling.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

std::vector<std::string> column(const QAbstractItemModel& model, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.index(row, column).data().toString().toStdString());
    return texts;
}

// A failed assertion leaves only this helper, and the calling test goes on. The enabled check is
// needed because click() on a disabled button silently does nothing.
void click(QWidget& sheet, const char* name) {
    QPushButton* button = sheet.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

class FKOnlineSetupSheetsTest : public ::testing::Test {
protected:
    // The flag is static and would outlive the test, so it is cleared even when an assertion ended
    // the test early.
    ~FKOnlineSetupSheetsTest() override { FKDownloadCancel::resetCancelDownload(); }

    void SetUp() override { _window.show(); }

    // Only an online account gets a bank id. One made offline starts with an empty id, so an id
    // found later must have come from the setup.
    FKDAccount::Pointer account(const std::string& name, bool online = false,
                                const std::string& number = "") {
        auto account = FKDAccount::createNewAccount();
        account->setName(name);
        account->setOnline(online);
        account->setNumber(number);
        account->setBankId(std::string(online ? "121000248" : ""));
        account->save();
        return account;
    }

    // Feeds the directory client a parsed answer directly, so banks 10 and 20 are in the database
    // without any server or download.
    void storeBanks() {
        FKFidbClient::processChanges(
            {{"BANKS", Value::Dictionary{
                           {"BANK", Value::Array{
                                        Value::Dictionary{{"UID", "10"}, {"BANKNAME", "First Example Bank"}},
                                        Value::Dictionary{{"UID", "20"}, {"BANKNAME", "Second & Trust"}},
                                    }}}}});
    }

    // The setup sheet up for the account, on the bank "First Example Bank".
    FKOnlineSetupSheet& setUp(const FKDAccount::Pointer& account) {
        // The banks are stored before the account points to uid 10, and the account is saved
        // before the sheet is given it. Ticking the box comes last because it enables the fields
        // and buttons the tests go on to use.
        storeBanks();
        account->setFiUid(10);
        account->save();
        _setup.setAccount(account);
        _setup.controller().showPanel();
        _setup.findChild<QCheckBox*>("online")->setChecked(true);
        return _setup;
    }

    QLineEdit* field(const char* name) { return _setup.findChild<QLineEdit*>(name); }

    // Select Account… on the setup, then the account list with its answer.
    void listAccounts(const std::string& password = "secret") {
        // Both fields are filled first: with an empty password the click opens the password window
        // instead of the account list.
        field("customerId")->setText("abc");
        field("password")->setText(QString::fromStdString(password));
        click(_setup, "selectAccount");
        ASSERT_TRUE(_setup.accountList().isVisible());
        ASSERT_TRUE(processUntil(10, [&] { return !_setup.accountList().controller().working(); }));
    }

    // Until the bank chooser's download has ended.
    void chooseBanks() {
        // The chooser takes the setup sheet's place, so exactly one of the two is visible during
        // the download.
        click(_setup, "selectBank");
        ASSERT_TRUE(_setup.bankChooser().isVisible());
        ASSERT_FALSE(_setup.isVisible());
        ASSERT_TRUE(processUntil(10, [&] { return !_setup.bankChooser().controller().working(); }));
    }

    static QTableView* table(QWidget& sheet, const char* name) { return sheet.findChild<QTableView*>(name); }

    // The database file lies in the folder, so the folder must outlive it. The setup sheet is a
    // member and also a child of the window: declared after it, it is destroyed first and leaves
    // its parent, which would otherwise delete it a second time.
    ScratchFolder _folder;
    FKDocumentDatabase _database{_folder.file("user.fkdatabase")};
    QWidget _window;
    // Left null: the document has no password, so logins are stored unencrypted.
    std::shared_ptr<FKBlowfishContext> _context;
    FKOnlineSetupSheet _setup{&_window, _context, {"Checking", "Savings"}};
};
} // namespace

TEST_F(FKOnlineSetupSheetsTest, TheBankChooserSpinsThenListsTheBanksByNameAndOKHandsBackTheSelection) {
    // The half second keeps the job running while the busy state is checked: progress bar showing,
    // OK disabled.
    BankServers servers({.banks = kThreeBanks, .directoryDelay = 0.5});
    FKBankListSelectSheet sheet(&_window);
    sheet.panelController().showPanel();
    sheet.controller().begin();
    EXPECT_EQ(sheet.windowTitle(), "Select Bank");
    EXPECT_FALSE(sheet.progressBar()->isHidden());
    EXPECT_EQ(sheet.statusLine()->text(), "Retrieving bank list...");
    EXPECT_FALSE(sheet.okButton()->isEnabled());
    ASSERT_TRUE(processUntil(10, [&] { return !sheet.controller().working(); }));
    EXPECT_TRUE(sheet.progressBar()->isHidden());
    EXPECT_EQ(sheet.statusLine()->text(), "Select bank");
    EXPECT_EQ(column(sheet.model(), 0),
              (std::vector<std::string>{"First Example Bank", "Second & Trust", "Third <Credit> Union"}));
    // The end of the download alone does not enable OK; a row has to be selected as well.
    EXPECT_FALSE(sheet.okButton()->isEnabled());
    // Rows count from 0 in name order, so row 1 is Second & Trust.
    table(sheet, "banks")->selectRow(1);
    ASSERT_TRUE(sheet.okButton()->isEnabled());
    sheet.okButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_NE(sheet.controller().selectedBank(), nullptr);
    EXPECT_EQ(sheet.controller().selectedBank()->name(), "Second & Trust");
}

TEST_F(FKOnlineSetupSheetsTest, AFailedBankListShowsWhyAndTheBanksStoredBefore) {
    storeBanks();
    // Points the directory at an address where nothing listens, so the download fails. The setting
    // belongs to the process, not to the test, and is removed again below.
    UserDefaults::standardUserDefaults().setObject(Value(closedAddress()),
                                                   FKFidbClient::kDirectoryAddressKey);
    FKBankListSelectSheet sheet(&_window);
    sheet.panelController().showPanel();
    sheet.controller().begin();
    ASSERT_TRUE(processUntil(10, [&] { return !sheet.controller().working(); }));
    UserDefaults::standardUserDefaults().removeObject(FKFidbClient::kDirectoryAddressKey);
    EXPECT_EQ(sheet.statusLine()->text(), "The bank list could not be downloaded.");
    EXPECT_EQ(column(sheet.model(), 0), (std::vector<std::string>{"First Example Bank", "Second & Trust"}));
}

// Escape and closing the window are Cancel: the sheet waits for the job's end, which the cancelled
// transfer brings at once, and ends only then.
TEST_F(FKOnlineSetupSheetsTest, EscapeOrCloseStopsASilentDirectoryAndEndsTheSheetAfterTheJob) {
    for (bool escape : {true, false}) {
        // Far longer than the 3 seconds allowed below, so the sheet can end in time only if the
        // cancel really breaks off the transfer.
        BankServers servers({.directoryDelay = 20});
        FKBankListSelectSheet sheet(&_window);
        sheet.panelController().showPanel();
        sheet.controller().begin();
        // Waits until the request has reached the server; a cancel before that would not test a
        // running transfer.
        ASSERT_TRUE(processUntil(10, [&] { return servers.directory().requests().size() == 1; }));
        bool flagHeldWhileUp = true;
        bool endedAfterJob = false;
        // Samples the controller at the very moment the sheet finishes, which a check after the
        // loop could not tell apart from a job that ended slightly later.
        QObject::connect(&sheet, &QDialog::finished, [&] { endedAfterJob = !sheet.controller().working(); });
        if (escape)
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            sheet.close();
        // Still up straight after the key or the close: the sheet must wait for its job.
        EXPECT_TRUE(sheet.isVisible());
        QElapsedTimer timer;
        timer.start();
        while (sheet.isVisible() && timer.elapsed() < 3000) {
            // The flag counts only while the job runs, since it is reset with the job's end. One
            // clear reading in that time turns the result false for good.
            if (sheet.controller().working()) flagHeldWhileUp &= FKDownloadCancel::downloadCanceled();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_FALSE(sheet.isVisible()) << (escape ? "escape" : "close");
        EXPECT_TRUE(flagHeldWhileUp);
        EXPECT_TRUE(endedAfterJob);
        EXPECT_FALSE(sheet.controller().working());
        EXPECT_FALSE(FKDownloadCancel::downloadCanceled());
        // Still the one request, so the cancelled download was not tried again.
        EXPECT_EQ(servers.directory().requests().size(), 1u);
    }
}

TEST_F(FKOnlineSetupSheetsTest, TheDownloadSheetEndsAfterItsJobAndThenRunsItsFollowUp) {
    BankServers servers({.banks = kThreeBanks});
    FKBankListDownloadSheet sheet(&_window);
    bool followed = false;
    sheet.startDownload([&] { followed = true; });
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.windowTitle(), "Downloading Bank List");
    // Sized with its progress bar showing: the wrapped intro and the status line whole.
    EXPECT_GE(sheet.height(), sheet.layout()->totalHeightForWidth(sheet.width()));
    ASSERT_TRUE(processUntil(10, [&] { return !sheet.isVisible(); }));
    // The sheet is already hidden but the follow-up has not run yet: it comes in a later pass of
    // the event loop, so whatever it opens does not meet this sheet still on screen.
    EXPECT_FALSE(followed);
    // The result is kCancel although the download succeeded, so it can't be used to tell success
    // from a cancel; the follow-up does that.
    EXPECT_EQ(sheet.result(), PVPanelController::kCancel);
    EXPECT_TRUE(processUntil(2, [&] { return followed; }));
    EXPECT_EQ(FKDFinancialInstitute::financialInstitutes().size(), 3u);
}

TEST_F(FKOnlineSetupSheetsTest, CancelInTheDownloadSheetEndsItWithoutItsFollowUp) {
    BankServers servers({.directoryDelay = 20});
    FKBankListDownloadSheet sheet(&_window);
    bool followed = false;
    sheet.startDownload([&] { followed = true; });
    ASSERT_TRUE(processUntil(10, [&] { return servers.directory().requests().size() == 1; }));
    sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(processUntil(3, [&] { return !sheet.isVisible(); }));
    // Proving that something does not happen takes time: this polls for the whole second and
    // expects the condition never to hold.
    EXPECT_FALSE(processUntil(1, [&] { return followed; })) << "nothing opens after Cancel";
}

TEST_F(FKOnlineSetupSheetsTest, AFullSetupStoresTheAccountsLoginAndBankInTheFile) {
    // The bank sends the savings account 7 before the checking account 4111, and the list is
    // expected the other way round, so its order is not that of the reply.
    BankServers servers(
        {.banks = kThreeBanks,
         .accountInfo = accountInfo(bankAccount("7", "ACTIVE", "SAVINGS") + bankAccount("4111", "ACTIVE"))});
    auto checking = account("Checking");
    _setup.setAccount(checking);
    _setup.controller().showPanel();
    EXPECT_EQ(_setup.windowTitle(), "Online Setup");
    // Until the online box is ticked, the group and the account button stay disabled.
    EXPECT_FALSE(_setup.findChild<QGroupBox*>()->isEnabled());
    EXPECT_FALSE(_setup.findChild<QPushButton*>("selectAccount")->isEnabled());
    _setup.findChild<QCheckBox*>("online")->setChecked(true);
    EXPECT_TRUE(_setup.findChild<QGroupBox*>()->isEnabled());
    EXPECT_EQ(field("password")->echoMode(), QLineEdit::Password);

    chooseBanks();
    // Row 0 is First Example Bank, whose uid 10 is looked for in the stored row below.
    table(_setup.bankChooser(), "banks")->selectRow(0);
    _setup.bankChooser().okButton()->click();
    ASSERT_TRUE(_setup.isVisible());
    EXPECT_EQ(field("bankName")->text(), "First Example Bank");

    listAccounts();
    EXPECT_EQ(_setup.accountList().windowTitle(), "Select Account");
    EXPECT_EQ(_setup.accountList().statusLine()->text(), "Select account");
    const QAbstractItemModel& accounts = _setup.accountList().model();
    EXPECT_EQ(column(accounts, FKOnlineAccountsModel::Type),
              (std::vector<std::string>{"Checking", "Savings"}));
    EXPECT_EQ(column(accounts, FKOnlineAccountsModel::Number), (std::vector<std::string>{"4111", "7"}));
    // Row 0 is now the checking account 4111, not the first one in the reply.
    table(_setup.accountList(), "accounts")->selectRow(0);
    _setup.accountList().okButton()->click();
    ASSERT_TRUE(_setup.isVisible());
    EXPECT_EQ(field("accountNumber")->text(), "4111");
    EXPECT_EQ(field("clientUID")->text(), "78999999999");

    _setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(_setup.isVisible());
    // Reads the columns straight from the table, so the check covers what was written and not what
    // the account object still holds in memory.
    ZuSqliteStatement row(ZuSqlite::defaultDatabase(),
                          "SELECT online, number, bank_id, bank, fi_uid, type_index, length(online_login) "
                          "FROM accounts WHERE identifier = ?");
    // The value comes first and the placeholder's position second, counted from 1.
    row.bindInt64(checking->identifier(), 1);
    // No database password: the login is stored plain, without its password.
    EXPECT_EQ(row.execute(), (std::vector<std::vector<std::string>>{
                                 {"1", "4111", "121000248", "First Example Bank", "10", "0", "106"}}));
    // Read back with a null context, matching the one the sheet was built with. The password typed
    // in the sheet must come back empty, while login and client uid are kept.
    auto stored = login(*checking, nullptr);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->login(), "abc");
    EXPECT_EQ(stored->password(), "");
    EXPECT_EQ(stored->clientUID(), "78999999999");
}

TEST_F(FKOnlineSetupSheetsTest, CancelInEitherSubPanelHandsBackNothing) {
    BankServers servers({.banks = kThreeBanks});
    auto checking = account("Checking", true, "9");
    setUp(checking);
    chooseBanks();
    ASSERT_EQ(FKDFinancialInstitute::findFirstByIUid(10)->name(), "First Example Bank");
    // Row 1 is a different bank from the one already set, so a selection wrongly handed back would
    // show in the name and the uid.
    table(_setup.bankChooser(), "banks")->selectRow(1);
    QTest::keyClick(&_setup.bankChooser(), Qt::Key_Escape);
    ASSERT_TRUE(_setup.isVisible());
    EXPECT_EQ(field("bankName")->text(), "First Example Bank");
    EXPECT_EQ(_setup.controller().bank()->iUid(), 10);

    listAccounts();
    table(_setup.accountList(), "accounts")->selectRow(0);
    _setup.accountList().findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(_setup.isVisible());
    // The number 9 is the account's own from before; the row selected in the list must not replace
    // it.
    EXPECT_EQ(field("accountNumber")->text(), "9");
}

TEST_F(FKOnlineSetupSheetsTest, AnAccountInUseIsRefusedOnlyForAnotherAccount) {
    BankServers servers({.accountInfo = accountInfo(bankAccount("4111", "ACTIVE"))});
    auto a = account("A", true, "4111");
    auto b = account("B", true, "5000");
    // Both accounts are offered 4111, which belongs to A. A may pick its own number again, while B
    // is refused and keeps 5000.
    for (const auto& settingUp : {a, b}) {
        setUp(settingUp);
        listAccounts();
        table(_setup.accountList(), "accounts")->selectRow(0);
        _setup.accountList().okButton()->click();
        ASSERT_TRUE(_setup.isVisible());
        bool inUse = settingUp == b;
        QMessageBox* alert = nullptr;
        // For B this returns as soon as the alert appears, within 2 seconds. For A no alert is
        // expected, so the full 0.3 seconds pass, which is why that limit is short.
        processUntil(inUse ? 2 : 0.3, [&] { return (alert = _setup.findChild<QMessageBox*>()) != nullptr; });
        ASSERT_EQ(alert != nullptr, inUse) << settingUp->name();
        EXPECT_EQ(field("accountNumber")->text(), inUse ? "5000" : "4111");
        if (alert) {
            EXPECT_EQ(alert->text(), "That account is already in use.");
            // The alert is a child of the setup sheet. It is taken down here unanswered, before
            // the sheet itself is cancelled.
            delete alert;
        }
        // Cancelled each time, as the same sheet is set up again for the next account.
        _setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
}

TEST_F(FKOnlineSetupSheetsTest, AnEmptyPasswordIsAskedForInTheOnlinePasswordWindow) {
    BankServers servers({});
    setUp(account("Checking", true, "9"));
    field("password")->clear();
    click(_setup, "selectAccount");
    FKAccountPasswordDialog& dialog = _setup.passwordDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Online Password");
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Escape stops the whole step: without a password, the account list is not opened.
    EXPECT_FALSE(_setup.accountList().isVisible());

    click(_setup, "selectAccount");
    // The same dialog object is used again, now with a password typed as key presses.
    QTest::keyClicks(dialog.passwordField(), "typed");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(_setup.accountList().isVisible());
    ASSERT_TRUE(processUntil(10, [&] { return !_setup.accountList().controller().working(); }));
    // The typed password must have reached the bank in exactly one request, although the field in
    // the setup sheet was left empty.
    EXPECT_EQ(BankServers::count(servers.bank(), "<USERPASS>typed"), 1u);
}
