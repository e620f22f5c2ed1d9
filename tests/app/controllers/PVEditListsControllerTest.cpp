/*
 * Tests the editors for classes, transaction types and currencies, which share a list controller
 * but differ in what they refuse and in what deletion does to transactions. Each test shows a
 * controller on a fake view, selects rows and calls an action, then checks the view's messages,
 * the listed rows and the document file. The fake's answers are set beforehand because its
 * questions are answered at once. Currencies need a second view for the base currency pop-up and
 * its confirmation, and one fake object serves as both.
 */
#include "FKDAccount.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FakeListView.h"
#include "PVEditClassesController.h"
#include "PVEditCurrenciesController.h"
#include "PVEditCurrenciesView.h"
#include "PVEditTransactionTypesController.h"
#include "ScratchFolder.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

namespace {
class FakeCurrenciesView : public FakeListView, public PVEditCurrenciesView {
public:
    void setBaseCurrencyItems(const std::vector<std::pair<std::string, int>>& items,
                              int selectedId) override {
        popup = items;
        popupSelected = selectedId;
    }
    void confirm(const std::string& message, std::function<void()> onOk,
                 std::function<void()> onCancel) override {
        asked = message;
        (answerOk ? onOk : onCancel)();
    }

    std::vector<std::pair<std::string, int>> popup;
    int popupSelected = 0;
    bool answerOk = false;
};

class PVEditListsControllerTest : public ::testing::Test {
protected:
    std::string file() const { return _folder.file("user.fkdatabase"); }
    // The one value of `sql` on the file, read on a connection of its own.
    std::string scalar(const std::string& sql) {
        return ZuSqlite::open(file())->createStatement(sql)->execute().at(0)[0];
    }
    template <class C> void show(C& controller, FakeListView& view) {
        // The view has to be set before awakeFromNib, which fills the list for it. The controller
        // is a local of the test and is declared after the fixture's document, so it goes away
        // first.
        controller.setView(&view);
        controller.awakeFromNib();
    }
    template <class C> size_t rowNamed(C& controller, const std::string& key, const std::string& value) {
        for (size_t row = 0; row < controller.numberOfRows(); ++row)
            if (controller.objectValue(key, row).stringValue() == value) return row;
        // Records a failure but does not stop the test, which goes on with row 0. The first
        // message in the output is then the one to read.
        ADD_FAILURE() << value << " is not listed";
        return 0;
    }
    void showCurrencies() {
        // The same object is passed twice, once as the list and once as the currency window, and
        // both must be set before awakeFromNib fills the list and the pop-up.
        _currencies.setView(&_currenciesView);
        _currencies.setCurrenciesView(&_currenciesView);
        _currencies.awakeFromNib();
    }
    template <class V> void select(V& view, size_t row) { view.selectRows({row}); }
    // Goes by the symbol shown in the row, so it needs symbols that are unique in the list.
    FKDCurrency::Pointer currencyOfRow(size_t row) {
        return FKDCurrency::findFirstBySymbol(_currencies.objectValue("symbol", row).stringValue());
    }
    int currencyIdOf(const std::string& symbol) {
        return FKDCurrency::findFirstBySymbol(symbol)->currencyId();
    }

    ScratchFolder _folder;
    // Built after _folder, which file() needs for the path.
    FKDocumentDatabase _document{file()};
    FakeListView _view;
    FakeCurrenciesView _currenciesView;
    PVEditCurrenciesController _currencies;
};

TEST_F(PVEditListsControllerTest, DeletingAClassClearsItFromTransactionsAndSplits) {
    PVEditClassesController classes(_document);
    show(classes, _view);
    auto account = FKDAccount::findFirstByName("Checking");
    std::string name = classes.objectValue("name", 0).stringValue();
    auto doomed = FKDClass::findFirstByName(name);
    auto t = FKDTransaction::createTransaction(account);
    t->setTransactionClass(doomed);
    // The class is put on both the transaction and its first split, since they are stored in
    // separate tables and deletion must clear each.
    t->updateSplitAtIndex(0, nullptr, doomed, std::nullopt, 2.0);
    t->save();
    // Kept as text before the deletion, for the queries that look for leftover references.
    std::string id = std::to_string(doomed->identifier());

    select(_view, 0);
    _view.answerDelete = true;
    classes.deleteSelected();
    EXPECT_EQ(_view.asked, "Are you sure you want to delete this item?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE transaction_class_id = " + id), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM splits WHERE split_class_id = " + id), "0");
    // The next class has moved up into row 0, which shows that the list itself was refreshed.
    EXPECT_NE(classes.objectValue("name", 0).stringValue(), name);

    classes.add();
    EXPECT_EQ(classes.objectValue("name", _view.selected.at(0)).stringValue(), "Unnamed Class");
    // Adding selects the new row and starts editing its first column, so the placeholder name can
    // be typed over.
    EXPECT_EQ(_view.edited.second, 0);
}

TEST_F(PVEditListsControllerTest, BuiltInTypesAreNeitherEditedNorDeleted) {
    PVEditTransactionTypesController types(_document);
    show(types, _view);
    size_t check = rowNamed(types, "name", "Check");
    select(_view, check);
    types.edit();
    _view.answerDelete = true;
    types.deleteSelected();
    // Typing into the cell is a third way to change a type, separate from edit and delete, and has
    // its own message. All three must refuse.
    types.setObjectValue(Value("Cheque"), "name", check);
    EXPECT_EQ(_view.alerts, (std::vector<std::string>{"You can't edit the built-in transaction types.",
                                                      "You can't delete the built-in transaction types.",
                                                      "You can not edit the built-in transaction types."}));
    // No cell went into editing and no question was asked, although the view would have agreed to
    // delete.
    EXPECT_EQ(_view.edited.second, -1);
    EXPECT_TRUE(_view.asked.empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transaction_types WHERE name = 'Check' AND deleted = 0"), "1");
}

TEST_F(PVEditListsControllerTest, ADeletedTypesTransactionsBecomeWithdrawalsOrDeposits) {
    PVEditTransactionTypesController types(_document);
    show(types, _view);
    types.add();
    size_t row = _view.selected.at(0);
    EXPECT_EQ(types.objectValue("name", row).stringValue(), "Unnamed Transaction Type");
    // Fetched before the deletion, as its identifier is needed afterwards to search the
    // transactions.
    auto mine = FKDTransactionType::findFirstByName("Unnamed Transaction Type");
    auto t = FKDTransaction::createTransaction(FKDAccount::findFirstByName("Checking"));
    t->setType(mine);
    t->save();

    _view.answerDelete = true;
    types.deleteSelected();
    // A transaction cannot be left without a type. The new type counts as credit, so its
    // transactions become deposits and keep their direction.
    EXPECT_EQ(t->type(), FKDTransactionType::deposit()) << "a credit type";
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM transactions WHERE type_id = " + std::to_string(mine->identifier())),
        "0");
}

TEST_F(PVEditListsControllerTest, DeletingManyAsksInThePlural) {
    PVEditClassesController classes(_document);
    show(classes, _view);
    ASSERT_GE(classes.numberOfRows(), 2u);
    _view.selectRows({0, 1});
    // The view has not been told to agree, so the question is asked and nothing is deleted.
    classes.deleteSelected();
    EXPECT_EQ(_view.asked, "Are you sure you want to delete theses items?");
}

TEST_F(PVEditListsControllerTest, ACurrencyInUseIsNotDeleted) {
    showCurrencies();
    auto unused = FKDCurrency::findFirstBySymbol("¥");
    ASSERT_FALSE(unused->isInUse());
    // With consent given in advance, a currency that stays in the list was kept by the refusal and
    // not by the answer.
    _currenciesView.answerDelete = true;
    // Covers the dollar and the base currency, whichever that is. If they are the same, the round
    // is simply repeated, and looking at the last alert works either way.
    for (const std::string& symbol : {std::string("$"), FKDCurrency::baseCurrency()->symbol()}) {
        select(_currenciesView, rowNamed(_currencies, "symbol", symbol));
        _currencies.deleteSelected();
        EXPECT_EQ(_currenciesView.alerts.back(), "You can't delete a currency that is in use.") << symbol;
        EXPECT_NE(FKDCurrency::findFirstBySymbol(symbol), nullptr) << symbol;
    }
    select(_currenciesView, rowNamed(_currencies, "symbol", "¥"));
    _currencies.deleteSelected();
    EXPECT_TRUE(unused->deleted());
    // The pop-up has items of its own, so it must be filled again after a deletion or it would
    // still offer the yen.
    for (const auto& [symbol, id] : _currenciesView.popup)
        EXPECT_NE(symbol, "¥") << "the pop-up follows the list";
}

TEST_F(PVEditListsControllerTest, TheBaseIsChosenByCurrencyNumber) {
    showCurrencies();
    EXPECT_EQ(_currenciesView.popupSelected, FKDCurrency::baseCurrencyId());
    // A currency listed before the pound goes, so indexes shift under the pop-up.
    size_t row = 0;
    // Looks for the first currency that may be deleted. It has no end check, so the document must
    // list at least one that is not in use.
    while (currencyOfRow(row)->isInUse())
        ++row;
    auto first = currencyOfRow(row);
    // The deleted currency must have a lower number than the pound for the test to mean anything,
    // as only then does the pound's position move.
    ASSERT_LT(first->currencyId(), currencyIdOf("£"));
    select(_currenciesView, row);
    _currenciesView.answerDelete = true;
    _currencies.deleteSelected();
    ASSERT_TRUE(first->deleted());

    int before = FKDCurrency::baseCurrencyId();
    _currencies.setBaseCurrency(currencyIdOf("£"));
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), before) << "cancelled";
    // The controller must set the pop-up back itself, or it would show the pound while the base is
    // unchanged.
    EXPECT_EQ(_currenciesView.popupSelected, before);
    _currenciesView.answerOk = true;
    _currencies.setBaseCurrency(currencyIdOf("£"));
    EXPECT_EQ(_currenciesView.asked,
              "Are you sure you want to make the selected currency your base currency?");
    EXPECT_EQ(FKDCurrency::baseCurrencyId(), currencyIdOf("£"));
    EXPECT_EQ(_currenciesView.popupSelected, currencyIdOf("£"));
}

TEST_F(PVEditListsControllerTest, ACellEditTheCurrencyRefusesIsNotSaved) {
    showCurrencies();
    size_t row = rowNamed(_currencies, "symbol", "£");
    _currencies.setObjectValue(Value(0.0), "conversion", row);
    _currencies.setObjectValue(Value("$"), "symbol", row);
    EXPECT_EQ(_currenciesView.alerts,
              (std::vector<std::string>{"The conversion rate must be more than 0.",
                                        "A currency with that symbol already exists."}));
    // One query covers both refusals: the count would be 0 if either the rate of 0 or the symbol
    // "$" had been saved.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM currencies WHERE symbol = '£' AND conversion > 0"), "1");
}

TEST_F(PVEditListsControllerTest, NoCurrencyIsAddedWhenEveryNumberIsTaken) {
    auto database = ZuSqlite::defaultDatabase();
    // Takes each number from 1 to the maximum by writing rows directly, so that no free one is
    // left. This happens before the list is shown, so the controller starts with the full table.
    for (int id = 1; id <= FKDCurrency::sMaxCurrencyId; ++id)
        database
            ->createStatement("INSERT INTO currencies (symbol, currency_id, conversion, deleted) VALUES ('c" +
                              std::to_string(id) + "', " + std::to_string(id) + ", 1.0, 0)")
            ->execute();
    showCurrencies();
    size_t rows = _currencies.numberOfRows();
    // A row is selected beforehand so that the later check proves something: the refused add
    // clears the selection, and the row count stays the same.
    select(_currenciesView, 0);
    _currencies.add();
    EXPECT_EQ(_currenciesView.alerts,
              (std::vector<std::string>{"Cannot Add Currency / Cannot add a new currency because the maximum "
                                        "number of currencies has been reached."}));
    EXPECT_TRUE(_currenciesView.selected.empty());
    EXPECT_EQ(_currencies.numberOfRows(), rows);
}

TEST_F(PVEditListsControllerTest, ANewCurrencyHasAFreeNumberNoSymbolAndRateOne) {
    showCurrencies();
    _currencies.add();
    size_t row = _currenciesView.selected.at(0);
    // The symbol starts empty for the user to fill in. A rate of 1.0 is a valid start, since 0
    // would be refused.
    EXPECT_EQ(_currencies.objectValue("symbol", row).stringValue(), "");
    EXPECT_DOUBLE_EQ(_currencies.objectValue("conversion", row).doubleValue(), 1.0);
    // Holds for a newly created document file; a different starting set of currencies can leave a
    // different number free.
    EXPECT_EQ(_currencies.objectValue("currencyId", row).intValue(), 43);
}
} // namespace
