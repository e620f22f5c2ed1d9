/*
 * Types into a combo box that completes from a fixed list, then checks the whole text and the part
 * left selected. The selected part is what completion added, so the next key replaces it. Each
 * typing case gets a fresh combo box, because text left from one case would change the next.
 */
#include "PVCompletingComboBox.h"
#include "PVModelDataSource.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Serves a list set at construction. There is nothing to build, so createDynamicArray() stays
// empty.
class FixedDataSource : public PVModelDataSource {
public:
    explicit FixedDataSource(std::vector<DisplayValue> values = {"Albert", "Alice", "Bob"})
        : _values(std::move(values)) {}

protected:
    void createDynamicArray() override {}
    std::vector<DisplayValue> currentValues() const override { return _values; }

private:
    std::vector<DisplayValue> _values;
};

// One case: the keys pressed, the full text expected afterwards, and the selected end of it, which
// is empty when nothing was completed.
struct Typing {
    const char* keys;
    const char* text;
    const char* selected;
};

// "al" fits both Albert and Alice, and the earlier one is taken. With "alx", the x replaces the
// selected "bert" and no value fits any more, but the "Al" taken from Albert keeps its capital,
// giving "Alx".
TEST(PVCompletingComboBoxTest, CompletesInTheValuesOwnSpelling) {
    for (const Typing& t :
         {Typing{"al", "Albert", "bert"}, Typing{"ali", "Alice", "ce"}, Typing{"alx", "Alx", ""},
          Typing{"BO", "Bob", "b"}, Typing{"Albertine", "Albertine", ""}}) {
        FixedDataSource source;
        PVCompletingComboBox comboBox(source);
        comboBox.show();
        QTest::keyClicks(comboBox.lineEdit(), t.keys);
        EXPECT_EQ(comboBox.currentText(), t.text) << t.keys;
        EXPECT_EQ(comboBox.lineEdit()->selectedText(), t.selected) << t.keys;
    }
    FixedDataSource source;
    PVCompletingComboBox comboBox(source);
    EXPECT_EQ(comboBox.count(), 3);
}

TEST(PVCompletingComboBoxTest, DeletingDoesNotCompleteAgain) {
    FixedDataSource source;
    PVCompletingComboBox comboBox(source);
    comboBox.show();
    QTest::keyClicks(comboBox.lineEdit(), "al");
    QTest::keyClick(comboBox.lineEdit(), Qt::Key_Backspace); // removes the completed "bert"
    // Only the selection is deleted, so the two typed letters stay in Albert's spelling.
    // Completing again would put "bert" straight back.
    EXPECT_EQ(comboBox.currentText(), "Al");
}
// After the values that begin with the text, those with a later part of the path that does: the rest of
// the value after the text is selected, so that typing on narrows it, and deleting leaves what was typed.
TEST(PVCompletingComboBoxTest, CompletesWithAValueHoldingTheTextFurtherIn) {
    // "gro" gives Groom although Food:Groceries stands earlier, since a value that begins with the
    // text goes first. Adding c rules Groom out, leaving Food:Groceries with "eries" selected.
    // "cer" occurs only inside a part of the path, so it is not completed.
    FixedDataSource source({"Food", "Food:Groceries", "Groom", "[Checking 1]"});
    for (const Typing& t : {Typing{"gro", "Groom", "om"}, Typing{"groc", "Food:Groceries", "eries"},
                            Typing{"cer", "cer", ""}, Typing{"1450", "1450", ""}}) {
        PVCompletingComboBox comboBox(source);
        comboBox.show();
        QTest::keyClicks(comboBox.lineEdit(), t.keys);
        EXPECT_EQ(comboBox.currentText(), t.text) << t.keys;
        EXPECT_EQ(comboBox.lineEdit()->selectedText(), t.selected) << t.keys;
    }
    FixedDataSource groceries({"Food:Groceries"});
    PVCompletingComboBox comboBox(groceries);
    comboBox.show();
    QTest::keyClicks(comboBox.lineEdit(), "Gro");
    EXPECT_EQ(comboBox.currentText(), "Food:Groceries");
    QTest::keyClick(comboBox.lineEdit(), Qt::Key_Backspace);
    // The "Food:" that completion put in front was not selected, so it survives the deletion.
    EXPECT_EQ(comboBox.currentText(), "Food:Gro");
}
} // namespace
