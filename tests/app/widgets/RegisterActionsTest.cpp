/*
 * Drives a document window's register: its filter, selection, printed title, row menu, double
 * clicks and keys. The fixture fills the database with three transactions and gives the document
 * an editor that only records what it is asked to edit. Changes are checked with SQL on the
 * database file, so one made only in memory fails. Rows are looked up from payee to identifier to
 * row each time, since sorting and filtering move them.
 */
#include "DocumentSheets.h"
#include "FKAccountAndFilter.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDPayee.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentWindow.h"
#include "FKMainWindowModels.h"
#include "FKPrintingView.h"
#include "FKRegisterColumns.h"
#include "FKRegisterView.h"
#include "FKTransactionEditorOpener.h"
#include "SqlFile.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

namespace {
// Records the transaction and the isNew flag instead of opening an editor. editTransactionFrom()
// does nothing, so a call that came that way would leave `edited` empty.
class RecordingEditor : public FKTransactionEditorOpener {
public:
    void editTransaction(const std::shared_ptr<FKDAccount>&,
                         const std::shared_ptr<FKDTransaction>& transaction, bool isNew) override {
        edited.push_back({transaction, isNew});
    }
    void editTransactionFrom(PVPanelController&, const std::shared_ptr<FKDAccount>&,
                             const std::shared_ptr<FKDTransaction>&) override {}
    std::vector<std::pair<std::shared_ptr<FKDTransaction>, bool>> edited;
};

// Checking holds a rent payment, one with "march" in its memo, and a cleared one.
class RegisterActionsTest : public DocumentSheets {
protected:
    void SetUp() override {
        open([] {
            auto checking = FKDAccount::findFirstByName("Checking");
            // Payee, memo and status; status 1 is the cleared one.
            for (auto [payee, memo, status] :
                 {std::tuple{"Rent", "", 0}, std::tuple{"Shop", "march", 0}, std::tuple{"Bank", "fees", 1}}) {
                auto transaction = checking->createTransaction();
                transaction->setType(FKDTransactionType::withdrawal());
                transaction->setAmount(10.0);
                transaction->setPayeeName(std::string(payee));
                transaction->setMemo(std::string(memo));
                transaction->setStatus(status);
                transaction->save();
            }
            // Qt reads a single & in a menu text as a mnemonic mark, so this name shows whether
            // the row menu escapes it.
            FKDCategory::create({{"name", std::string("A&B")}})->save();
        });
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
        document->setTransactionEditorOpener(&editor);
    }
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    FKRegisterView& table() { return *window().transactionsTable(); }
    FKRegisterTableModel& model() { return document->models().transactions(); }
    // Keeps the order of the list, so the comparisons check the order as well as the names.
    std::vector<std::string> payees(const PVEditTransactionsView::List& transactions) {
        std::vector<std::string> names;
        for (const auto& transaction : transactions)
            names.push_back(transaction->payeeName());
        return names;
    }
    // Searches the account and not the table, so it also finds a transaction that the filter
    // hides. Gives nullptr when no payee matches.
    std::shared_ptr<FKDTransaction> byPayee(const std::string& payee) {
        for (const auto& transaction : window().selectedAccount()->transactions())
            if (transaction->payeeName() == payee) return transaction;
        return nullptr;
    }
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }
    // The item titled `title` of the submenu `tag` of the row menu, opened on the row of `payee`.
    QAction* rowMenuItem(const std::string& payee, int tag, const QString& title) {
        int row = model().rowOfIdentifier(byPayee(payee)->identifier());
        // In viewport coordinates, three pixels below the top edge of the row, so the click falls
        // inside it.
        QPoint pos(10, table().rowViewportPosition(row) + 3);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table().viewport()->mapToGlobal(pos));
        // sendEvent() returns after the event has been handled, so by then the menu belongs to
        // this row. It is closed at once, and its actions can still be triggered.
        QApplication::sendEvent(table().viewport(), &event);
        table().rowMenu()->close();
        for (QAction* action : table().submenu(tag)->actions())
            if (action->text() == title) return action;
        return nullptr;
    }

    RecordingEditor editor;
};

// Any one of the words finds a row, and a row the filter hides cannot be selected.
TEST_F(RegisterActionsTest, HiddenRowsStayOutOfTheSelection) {
    // Collected before filtering, so that hidden transactions are offered for selection too.
    PVEditTransactionsView::List all{byPayee("Rent"), byPayee("Shop"), byPayee("Bank")};
    // "rent" matches the payee Rent whatever the case, "march" the memo of Shop. The double space
    // must not yield an empty word, which would match Bank as well and give three rows.
    window().searchField()->setText("rent  march");
    EXPECT_EQ(model().rowCount(), 2);
    window().setSelectedTransactions(all);
    EXPECT_EQ(payees(window().selectedTransactions()), (std::vector<std::string>{"Rent", "Shop"}));

    window().searchField()->clear();
    QComboBox* status = window().statusFilter();
    // The item's data is a number of the filter, not a transaction's status: 0 here finds the
    // transaction whose status is 1.
    status->setCurrentIndex(status->findData(0)); // cleared only
    EXPECT_EQ(model().rowCount(), 1);
    window().setSelectedTransactions(all);
    EXPECT_EQ(payees(window().selectedTransactions()), std::vector<std::string>{"Bank"});
    window().setSelectedTransactions({});
    EXPECT_TRUE(window().selectedTransactions().empty());
}

// A reset that moves the rows keeps the selected transactions and the current one where they went;
// one the filter hides leaves the selection.
TEST_F(RegisterActionsTest, TheSelectionAndTheCurrentRowFollowTheirTransactionsThroughAReset) {
    // Looked up on each call, as a row number is good only until the next sort or filter.
    auto rowOf = [&](const char* payee) { return model().rowOfIdentifier(byPayee(payee)->identifier()); };
    auto currentPayee = [&] { return model().transactionAt(table().currentIndex().row())->payeeName(); };
    window().setSelectedTransactions({byPayee("Shop"), byPayee("Bank")});
    // NoUpdate moves the current row without touching the selection, so the two can be checked
    // apart.
    table().selectionModel()->setCurrentIndex(model().index(rowOf("Bank"), 0), QItemSelectionModel::NoUpdate);

    // Descending by payee gives Shop, Rent, Bank: the selected rows now have Rent between them,
    // which must stay unselected.
    model().sort(FKRegisterColumns::kPayeeName, Qt::DescendingOrder);
    EXPECT_EQ(payees(window().selectedTransactions()), (std::vector<std::string>{"Shop", "Bank"}));
    EXPECT_EQ(currentPayee(), "Bank");

    // Only Bank has this memo, so Shop is hidden and drops out of the selection.
    window().searchField()->setText("fees");
    EXPECT_EQ(payees(window().selectedTransactions()), std::vector<std::string>{"Bank"});
    EXPECT_EQ(currentPayee(), "Bank");
}

// The print holds the rows the filter shows and says which they are.
TEST_F(RegisterActionsTest, AFilteredRegisterPrintsTitledWithItsFilter) {
    struct Case {
        const char* words;
        int status;
        QString title;
    };
    // The title repeats the search with its spaces trimmed and collapsed, " rent  march " becoming
    // "rent march", and leaves the search part out when there is none.
    const Case cases[] = {
        {"", FKAccountAndFilter::kAll, "Transactions: All"},
        {"", FKAccountAndFilter::kCleared, "Transactions: Cleared"},
        {" rent  march ", FKAccountAndFilter::kAll, "Transactions: All   Search: rent march"},
        {"fees", FKAccountAndFilter::kNotReconciled, "Transactions: Not Reconciled   Search: fees"},
    };
    QComboBox* status = window().statusFilter();
    for (const Case& c : cases) {
        // The window keeps its filter from one case to the next, so each case sets both parts.
        window().searchField()->setText(c.words);
        status->setCurrentIndex(status->findData(c.status));
        std::unique_ptr<FKPrintingView> view = document->printingView();
        ASSERT_NE(view, nullptr);
        // The filter is the second title line. value() gives an empty string when there is no such
        // line, so the comparison fails instead of the access.
        EXPECT_EQ(view->titleLines().value(1), c.title);
    }
}

TEST_F(RegisterActionsTest, ADoubleClickOnTheStatusTogglesElsewhereItEdits) {
    auto rent = byPayee("Rent");
    int row = model().rowOfIdentifier(rent->identifier());
    emit table().doubleClicked(model().index(row, FKRegisterColumns::kStatusImage));
    // The double click saves at once: the status went from 0 to 1 in the file.
    EXPECT_EQ(rows("SELECT status FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(editor.edited.empty());
    emit table().doubleClicked(model().index(row, FKRegisterColumns::kPayeeName));
    ASSERT_EQ(editor.edited.size(), 1u);
    // Compares pointers: the editor gets the account's own object, not a second one loaded for the
    // same row.
    EXPECT_EQ(editor.edited[0].first, rent);
    EXPECT_FALSE(editor.edited[0].second);
}

TEST_F(RegisterActionsTest, ACategoryFromTheRowMenuIsSetByIdentifier) {
    // The menu's text for "A&B", with the ampersand doubled.
    QAction* item = rowMenuItem("Shop", FKRegisterView::kCategoriesMenu, "A&&B");
    ASSERT_NE(item, nullptr);
    std::string categories = rows("SELECT count(*) FROM categories").at(0);
    item->trigger();
    // The join leaves out transactions without a category, so a single row also shows that no
    // other transaction got one.
    EXPECT_EQ(rows("SELECT c.name FROM transactions t JOIN categories c ON t.category_id = c.identifier"),
              std::vector<std::string>{"A&B"});
    // An unchanged count shows that no category was created from the menu's text "A&&B".
    EXPECT_EQ(rows("SELECT count(*) FROM categories").at(0), categories);
    // Opening the menu on a row has also selected that row.
    EXPECT_EQ(payees(window().selectedTransactions()), std::vector<std::string>{"Shop"});
}

// The payee and status items change the row the menu was opened on, and only that one.
TEST_F(RegisterActionsTest, ThePayeeAndStatusItemsOfTheRowMenuSetTheRow) {
    // Created before the menu is opened, so that the payee submenu can list it.
    FKDPayee::findOrCreateByName("Landlord", true);
    // The cases build on each other: the first changes the payee, and the later ones expect it to
    // stay while the status goes from 0 to 2 and then 3. `shop` is the row as rows() returns it,
    // columns joined by "|".
    const struct {
        int tag;
        QString item;
        std::string shop;
    } cases[] = {
        {FKRegisterView::kPayeesMenu, "Landlord", "Landlord|0"},
        {FKRegisterView::kStatusMenu, "Reconciled", "Landlord|2"},
        {FKRegisterView::kStatusMenu, "Void", "Landlord|3"},
    };
    // The identifier stays the same when the payee changes, so the queries use it instead of the
    // name.
    int64_t shop = byPayee("Shop")->identifier();
    std::vector<std::string> others =
        rows("SELECT payee_name, status FROM transactions WHERE identifier <> " + std::to_string(shop) +
             " ORDER BY identifier");
    std::string payee = "Shop";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        QAction* item = rowMenuItem(payee, c.tag, c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(
            rows("SELECT payee_name, status FROM transactions WHERE identifier = " + std::to_string(shop)),
            std::vector<std::string>{c.shop});
        // From the second case on, the row can be found only under its new payee.
        payee = "Landlord";
    }
    EXPECT_EQ(rows("SELECT payee_name, status FROM transactions WHERE identifier <> " + std::to_string(shop) +
                   " ORDER BY identifier"),
              others);
}

TEST_F(RegisterActionsTest, DeleteAsksWithCancelAsTheDefault) {
    window().setSelectedTransactions({byPayee("Rent")});
    // Returns while the alert is still open, so the test can inspect and answer it afterwards.
    document->deleteTransaction();
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Are you sure you want to delete this transaction?");
    EXPECT_EQ(alert->defaultButton()->text(), "Cancel");
    answer("Delete");
    // Deleting marks the transaction and keeps its row in the table.
    EXPECT_EQ(rows("SELECT deleted FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"1"});
}
} // namespace

namespace {
// The keys take the menu's paths: Delete and Backspace the confirmed deletion, Return and Enter
// the editor; the menu's items show their shortcuts.
TEST_F(RegisterActionsTest, DeleteAndBackspaceAskReturnAndEnterEdit) {
    // The keys have to work with the focus on the table, where a user would press them.
    table().setFocus();
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        window().setSelectedTransactions({byPayee("Rent")});
        QTest::keyClick(&table(), key);
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr) << key;
        EXPECT_EQ(alert->text(), "Are you sure you want to delete this transaction?");
        // Cancelling keeps the transaction for the second key, and the query below then shows that
        // neither key deleted without an answer.
        answer("Cancel");
    }
    EXPECT_EQ(rows("SELECT deleted FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"0"});
    window().setSelectedTransactions({byPayee("Shop")});
    QTest::keyClick(&table(), Qt::Key_Return);
    // Qt tells the keypad's Enter from Return as a key of its own, so each needs its own check.
    QTest::keyClick(&table(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(editor.edited.size(), 2u);
    EXPECT_EQ(editor.edited[0].first, byPayee("Shop"));
    EXPECT_FALSE(editor.edited[1].second);
}
} // namespace
