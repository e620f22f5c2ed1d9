#include "DocumentSheets.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentWindow.h"
#include "FKMainWindowModels.h"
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
            FKDCategory::create({{"name", std::string("A&B")}})->save();
        });
        window().selectAccount(FKDAccount::findFirstByName("Checking"));
        document->setTransactionEditorOpener(&editor);
    }
    FKDocumentWindow& window() { return *static_cast<FKDocumentWindow*>(document->content()); }
    FKRegisterView& table() { return *window().transactionsTable(); }
    FKRegisterTableModel& model() { return document->models().transactions(); }
    std::vector<std::string> payees(const PVEditTransactionsView::List& transactions) {
        std::vector<std::string> names;
        for (const auto& transaction : transactions)
            names.push_back(transaction->payeeName());
        return names;
    }
    std::shared_ptr<FKDTransaction> byPayee(const std::string& payee) {
        for (const auto& transaction : window().selectedAccount()->transactions())
            if (transaction->payeeName() == payee) return transaction;
        return nullptr;
    }
    std::vector<std::string> rows(const std::string& sql) { return SqlFile(path).rows(sql); }

    RecordingEditor editor;
};

// Any one of the words finds a row, and a row the filter hides cannot be selected.
TEST_F(RegisterActionsTest, HiddenRowsStayOutOfTheSelection) {
    PVEditTransactionsView::List all{byPayee("Rent"), byPayee("Shop"), byPayee("Bank")};
    window().searchField()->setText("rent  march");
    EXPECT_EQ(model().rowCount(), 2);
    window().setSelectedTransactions(all);
    EXPECT_EQ(payees(window().selectedTransactions()), (std::vector<std::string>{"Rent", "Shop"}));

    window().searchField()->clear();
    QComboBox* status = window().statusFilter();
    status->setCurrentIndex(status->findData(0)); // cleared only
    EXPECT_EQ(model().rowCount(), 1);
    window().setSelectedTransactions(all);
    EXPECT_EQ(payees(window().selectedTransactions()), std::vector<std::string>{"Bank"});
    window().setSelectedTransactions({});
    EXPECT_TRUE(window().selectedTransactions().empty());
}

TEST_F(RegisterActionsTest, ADoubleClickOnTheStatusTogglesElsewhereItEdits) {
    auto rent = byPayee("Rent");
    int row = model().rowOfIdentifier(rent->identifier());
    emit table().doubleClicked(model().index(row, FKRegisterColumns::kStatusImage));
    EXPECT_EQ(rows("SELECT status FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(editor.edited.empty());
    emit table().doubleClicked(model().index(row, FKRegisterColumns::kPayeeName));
    ASSERT_EQ(editor.edited.size(), 1u);
    EXPECT_EQ(editor.edited[0].first, rent);
    EXPECT_FALSE(editor.edited[0].second);
}

TEST_F(RegisterActionsTest, ACategoryFromTheRowMenuIsSetByIdentifier) {
    int row = model().rowOfIdentifier(byPayee("Shop")->identifier());
    QPoint pos(10, table().rowViewportPosition(row) + 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table().viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table().viewport(), &event);
    table().rowMenu()->close();
    QAction* item = nullptr;
    for (QAction* action : table().submenu(FKRegisterView::kCategoriesMenu)->actions())
        if (action->text() == "A&&B") item = action;
    ASSERT_NE(item, nullptr);
    std::string categories = rows("SELECT count(*) FROM categories").at(0);
    item->trigger();
    EXPECT_EQ(rows("SELECT c.name FROM transactions t JOIN categories c ON t.category_id = c.identifier"),
              std::vector<std::string>{"A&B"});
    EXPECT_EQ(rows("SELECT count(*) FROM categories").at(0), categories);
    EXPECT_EQ(payees(window().selectedTransactions()), std::vector<std::string>{"Shop"});
}

TEST_F(RegisterActionsTest, DeleteAsksWithCancelAsTheDefault) {
    window().setSelectedTransactions({byPayee("Rent")});
    document->deleteTransaction();
    QMessageBox* alert = shown<QMessageBox>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Are you sure you want to delete this transaction?");
    EXPECT_EQ(alert->defaultButton()->text(), "Cancel");
    answer("Delete");
    EXPECT_EQ(rows("SELECT deleted FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"1"});
}
} // namespace

namespace {
// The keys take the menu's paths: Delete and Backspace the confirmed deletion, Return and Enter
// the editor; the menu's items show their shortcuts.
TEST_F(RegisterActionsTest, DeleteAndBackspaceAskReturnAndEnterEdit) {
    table().setFocus();
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        window().setSelectedTransactions({byPayee("Rent")});
        QTest::keyClick(&table(), key);
        QMessageBox* alert = shown<QMessageBox>();
        ASSERT_NE(alert, nullptr) << key;
        EXPECT_EQ(alert->text(), "Are you sure you want to delete this transaction?");
        answer("Cancel");
    }
    EXPECT_EQ(rows("SELECT deleted FROM transactions WHERE payee_name = 'Rent'"),
              std::vector<std::string>{"0"});
    window().setSelectedTransactions({byPayee("Shop")});
    QTest::keyClick(&table(), Qt::Key_Return);
    QTest::keyClick(&table(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(editor.edited.size(), 2u);
    EXPECT_EQ(editor.edited[0].first, byPayee("Shop"));
    EXPECT_FALSE(editor.edited[1].second);
}
} // namespace
