#include "PVCompletingComboBox.h"
#include "PVModelDataSource.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class FixedDataSource : public PVModelDataSource {
protected:
    void createDynamicArray() override {}
    std::vector<DisplayValue> currentValues() const override { return {"Albert", "Alice", "Bob"}; }
};

struct Typing {
    const char* keys;
    const char* text;
    const char* selected;
};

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
    EXPECT_EQ(comboBox.currentText(), "Al");
}
} // namespace
