/*
 * Checks that the icons the program asks for by number or by name are found, and that an unknown
 * number gives a null icon.
 */
#include "FKIcons.h"

#include <gtest/gtest.h>

namespace {
TEST(FKIconsTest, EveryImageTheCodeNamesIsCompiledIn) {
    // Numbers 0 to 63 have an image, so 64 is the first without one.
    for (int index = 0; index < 64; ++index)
        EXPECT_FALSE(FKIcons::iconForIndex(index).isNull()) << index;
    for (const char* name : {"fenmark_title", "transaction_uncleared.png", "transaction_cleared.png",
                             "transaction_reconciled.png", "transaction_voided.png", "split.png", "fenmark"})
        EXPECT_FALSE(FKIcons::imageNamed(name).isNull()) << name;
}

TEST(FKIconsTest, AMissingImageIsNull) {
    EXPECT_TRUE(FKIcons::iconForIndex(64).isNull());
    EXPECT_TRUE(FKIcons::iconForIndex(64).isNull()); // and stays so, from the cache
}
} // namespace
