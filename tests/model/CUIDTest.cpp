#include "CUID.h"

#include "Clock.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr std::array<uint8_t, 6> kAddress = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};

class CUIDTest : public testing::Test {
protected:
    void SetUp() override {
        UID_SetMachineAddressSource([] { return kAddress; });
    }
    void TearDown() override { UID_SetMachineAddressSource({}); }
};

TEST(Crc16Test, PublishedCheckValueAndMachineSeed) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc16CalcBlock(reinterpret_cast<const uint8_t*>(digits.data()), 9, 0xFFFF), 0x29B1);
    const uint8_t zeros[6] = {};
    EXPECT_EQ(Crc16CalcBlock(zeros, 6, 0x0DE5), 0x5618);
    EXPECT_EQ(Crc16CalcBlock(kAddress.data(), 6, 0x0DE5), 0xF4F8);
    EXPECT_EQ(Crc16CalcBlock(kAddress.data(), 0, 0x1234), 0x1234);
}

TEST(RandomNumberTest, FollowsTheReferenceSequence) {
    RandomNumberInit(5489);
    EXPECT_EQ(RandomNumber(), 3499211612u);
    for (int i = 2; i < 10000; ++i)
        RandomNumber();
    EXPECT_EQ(RandomNumber(), 4123659995u);
    RandomNumberInit(1);
    EXPECT_EQ(RandomNumber(), 1791095845u);
}

TEST_F(CUIDTest, MachineIdIsTheAddressCrcOrARandomNumber) {
    EXPECT_EQ(GetMachineSpecificCrc(), 0xF4F8);
    UID_SetMachineAddressSource([] { return std::nullopt; });
    RandomNumberInit(5489);
    EXPECT_EQ(GetMachineSpecificCrc(), 0xBB5C); // low half of 3499211612
}

TEST_F(CUIDTest, CreatedUIDHoldsMachineSequenceAndLocalTime) {
    TimeZoneScope zone("Europe/Berlin");
    FixedClock clock(Date::fromUnixTime(1749983696)); // 2025-06-15 12:34:56 CEST
    CUID first, second;
    UID_Create(first);
    UID_Create(second);

    EXPECT_EQ(first[0], 0xF4);
    EXPECT_EQ(first[1], 0xF8);
    const CUID time = {0, 0, 0, 0, 0xE4, 0x74, 0x6E, 0x70}; // 3832835696 local seconds since 1904
    EXPECT_TRUE(std::equal(time.begin() + 4, time.end(), first.begin() + 4));
    uint16_t sequence = static_cast<uint16_t>(first[2] << 8 | first[3]);
    uint16_t next = static_cast<uint16_t>(second[2] << 8 | second[3]);
    EXPECT_EQ(next, static_cast<uint16_t>(sequence + 1));
    EXPECT_FALSE(UID_IsWellKnown(first));
    EXPECT_FALSE(UID_Equal(first, second));
}

TEST_F(CUIDTest, SequenceRepeatsAfter65536UIDs) {
    FixedClock clock(Date(0));
    CUID first, uid;
    UID_Create(first);
    for (int i = 0; i < 65535; ++i)
        UID_Create(uid);
    EXPECT_FALSE(UID_Equal(first, uid));
    UID_Create(uid);
    EXPECT_TRUE(UID_Equal(first, uid));
}

TEST(UIDDataTest, CopyFromDataNeedsEightBytes) {
    const CUID sample = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        std::optional<std::vector<uint8_t>> data;
        CUID expected;
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}, {}},
        {std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}, sample},
        {std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}, sample},
    };
    for (const Case& c : cases) {
        CUID uid = {9, 9, 9, 9, 9, 9, 9, 9};
        UID_CopyFromData(uid, c.data);
        EXPECT_EQ(uid, c.expected) << (c.data ? c.data->size() : 0);
    }
}

TEST(UIDDataTest, WellKnownForms) {
    CUID nil = {};
    EXPECT_TRUE(UID_IsNil(nil));
    EXPECT_TRUE(UID_IsWellKnown(nil));
    EXPECT_TRUE(UID_IsWellKnown(kTransTypeWithdrawalUID));
    EXPECT_EQ(UID_ToData(kTransTypeWithdrawalUID), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x80, 0x02}));
    EXPECT_FALSE(UID_IsNil(kSplitCategoryUID));
    EXPECT_FALSE(UID_IsWellKnown(CUID{0, 0, 0, 0, 0, 1, 0, 0}));
}
} // namespace
