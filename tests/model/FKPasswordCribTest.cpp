#include "FKPasswordCrib.h"

#include <gtest/gtest.h>

namespace {
using Data = FKPasswordCrib::Data;

TEST(FKPasswordCribTest, CribIsTheTextEncryptedWithoutPadding) {
    FKBlowfishContext context("Secret");
    Data crib = FKPasswordCrib::cribForContext(context);
    ASSERT_EQ(crib.size(), 40u);
    EXPECT_EQ(context.decrypt(crib), Data(kPasswordCrib.begin(), kPasswordCrib.end()));
}

TEST(FKPasswordCribTest, PasswordRules) {
    const Data crib = FKPasswordCrib::cribForContext(FKBlowfishContext("Secret"));
    struct Case {
        std::optional<Data> crib;
        std::string password;
        bool right;
    };
    const Case cases[] = {
        {std::nullopt, "", true},
        {std::nullopt, "Secret", false},
        {crib, "Secret", true},
        {crib, "secret", false},
        {crib, "Secret2", false},
        {crib, "", false},
        {Data(crib.begin(), crib.end() - 8), "Secret", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FKPasswordCrib::checkPasswordAgainstCrib(c.password, c.crib), c.right)
            << "'" << c.password << "' crib " << (c.crib ? c.crib->size() : 0);
}
} // namespace
