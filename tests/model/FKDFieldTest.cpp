#include "FKDField.h"

#include <gtest/gtest.h>

namespace {
// Texts and data up to 8 bytes are held inline, longer ones on the heap: both sides of the edge.
const std::vector<std::string> kTexts = {"",
                                         "Payee 12",
                                         std::string(9, 'w'),
                                         std::string(14, 'x'),
                                         std::string("a\0b\0c", 5),
                                         std::string(15, 'y'),
                                         std::string(300, 'z')};

TEST(FKDFieldTest, TextsAndDataKeepTheirContentsThroughCopiesAndMoves) {
    for (const auto& text : kTexts) {
        FKDField field(text);
        FKDField copy(field);
        FKDField assigned;
        assigned = copy;
        FKDField moved(std::move(copy));
        for (const auto* f : {&field, &assigned, &moved}) {
            ASSERT_TRUE(f->text()) << text.size();
            EXPECT_EQ(*f->text(), text);
            EXPECT_EQ(f->value(), Value(text));
        }
        EXPECT_TRUE(copy.isNull()) << "a moved-from field is null";

        Value::Data data(text.begin(), text.end());
        FKDField bytes(data);
        FKDField other = bytes;
        EXPECT_EQ(other.value(), Value(data)) << text.size();
        EXPECT_FALSE(other.text());
    }
}

TEST(FKDFieldTest, EqualOnlyForEqualTypesAndContents) {
    struct Case {
        FKDField a, b;
        bool equal;
    };
    const Value::Data bytes = {'a', 'b'};
    Case cases[] = {
        {FKDField(std::string("ab")), FKDField(std::string("ab")), true},
        {FKDField(std::string(20, 'a')), FKDField(std::string(20, 'a')), true},
        {FKDField(std::string(20, 'a')), FKDField(std::string(21, 'a')), false},
        {FKDField(std::string("ab")), FKDField(bytes), false},
        {FKDField(std::string()), FKDField(), false},
        {FKDField(int64_t{1}), FKDField(1.0), false},
        {FKDField(int64_t{0}), FKDField(false), false},
        {FKDField(2.5), FKDField(2.5), true},
        {FKDField(Date(5)), FKDField(Date(5)), true},
        {FKDField(), FKDField(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.value().stringValue() << " / " << c.b.value().stringValue();
}

TEST(FKDFieldTest, ReplacingALongTextFreesItAndSelfAssignmentKeepsIt) {
    // Under the address sanitizer a leak or a double free of the heap copy fails the run.
    FKDField field(std::string(40, 'a'));
    field = FKDField(std::string(50, 'b'));
    field = FKDField(int64_t{3});
    EXPECT_EQ(field.intValue(), 3);
    field = FKDField(std::string(60, 'c'));
    const FKDField& same = field;
    field = same;
    EXPECT_EQ(*field.text(), std::string(60, 'c'));
}
// A copy shares a long text; replacing or dropping either side leaves the other as it was (a freed
// or shared-and-overwritten heap copy fails under the address sanitizer or here).
TEST(FKDFieldTest, ACopyKeepsItsTextWhenTheOtherSideChangesOrGoes) {
    for (const auto& text : kTexts) {
        auto original = std::make_unique<FKDField>(text);
        FKDField copy(*original);
        FKDField assigned;
        assigned = *original;
        *original = FKDField(std::string(30, '#'));
        EXPECT_EQ(*copy.text(), text);
        original.reset();
        copy = FKDField(int64_t{1});
        EXPECT_EQ(*assigned.text(), text);
        EXPECT_EQ(assigned, FKDField(text));
    }
}
} // namespace
