#include "FKDTextPool.h"

#include <gtest/gtest.h>

#include <string>

// The pool answers each text as a field of its own would, sharing the contents of equal long texts
// of one column only.
TEST(FKDTextPoolTest, AnswersAsAFreshFieldAndSharesEqualLongTextsOfAColumn) {
    const std::string texts[] = {"", "Oak Cafe", "Corner Grocery", std::string(200, 'm'), "Corner Grocery"};
    FKDTextPool pool;
    for (const auto& text : texts) {
        FKDField first = pool.field(3, text), again = pool.field(3, text), other = pool.field(4, text);
        for (const auto* field : {&first, &again, &other}) {
            EXPECT_EQ(*field, FKDField::fromText(text)) << text;
            EXPECT_EQ(field->value(), Value(text)) << text;
        }
        bool shares = again.text()->data() == first.text()->data();
        EXPECT_EQ(shares, text.size() > FKDField::kInlineCapacity) << text;
        EXPECT_NE(other.text()->data(), first.text()->data()) << "columns share nothing: " << text;
    }
}

// A column of distinct texts (memos) fills the pool; texts past that are still read right.
TEST(FKDTextPoolTest, ManyDistinctTextsStayRight) {
    FKDTextPool pool;
    std::vector<FKDField> fields;
    for (int i = 0; i < 3000; ++i)
        fields.push_back(pool.field(0, "memo number " + std::to_string(i)));
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(*fields[i].text(), "memo number " + std::to_string(i));
    EXPECT_EQ(*pool.field(0, "memo number 2999").text(), "memo number 2999");
}
