/*
 * Checks how eight-byte UIDs are made and read: the CRC and random numbers beneath them, the
 * machine, sequence and time fields, and uniqueness within one process, between forked children
 * and between two driver runs. The fixture pins the machine address, and tests pin clock and time
 * zone, so that fields can be predicted. Uniqueness is judged by putting UIDs into a set and
 * comparing its size with the number made. The random sequence and the address source are shared
 * by the whole process, so a test sets them before it relies on them.
 */
#include "CUID.h"

#include "Clock.h"
#include "LegacyTime.h"
#include "ScratchFolder.h"
#include "TimeZoneScope.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {
// From the seed 0x0DE5 this address has the CRC 0xF4F8, which the tests expect as a UID's first
// two bytes; another address needs other expectations.
constexpr std::array<uint8_t, 6> kAddress = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};

class CUIDTest : public testing::Test {
protected:
    void SetUp() override {
        UID_SetMachineAddressSource([] { return kAddress; });
    }
    // An empty source takes the fixed address away again, so that tests outside the fixture do not
    // inherit it.
    void TearDown() override { UID_SetMachineAddressSource({}); }

    // The UIDs that two forked processes create, `count` each, after `prepare` in each.
    std::set<CUID> uidsOfTwoChildren(int count, const std::function<void()>& prepare);

    ScratchFolder _folder;
};

TEST(Crc16Test, PublishedCheckValueAndMachineSeed) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc16CalcBlock(reinterpret_cast<const uint8_t*>(digits.data()), 9, 0xFFFF), 0x29B1);
    const uint8_t zeros[6] = {};
    EXPECT_EQ(Crc16CalcBlock(zeros, 6, 0x0DE5), 0x5618);
    EXPECT_EQ(Crc16CalcBlock(kAddress.data(), 6, 0x0DE5), 0xF4F8);
    // With no bytes to read, the start value comes back unchanged.
    EXPECT_EQ(Crc16CalcBlock(kAddress.data(), 0, 0x1234), 0x1234);
}

TEST(RandomNumberTest, FollowsTheReferenceSequence) {
    RandomNumberInit(5489);
    EXPECT_EQ(RandomNumber(), 3499211612u);
    // One number is drawn before the loop and 9,998 in it (2 to 9999), so the next is the
    // 10,000th.
    for (int i = 2; i < 10000; ++i)
        RandomNumber();
    EXPECT_EQ(RandomNumber(), 4123659995u);
    // Seeding again restarts the sequence, whatever was drawn before.
    RandomNumberInit(1);
    EXPECT_EQ(RandomNumber(), 1791095845u);
}

TEST_F(CUIDTest, MachineIdIsTheAddressCrcOrARandomNumber) {
    EXPECT_EQ(GetMachineSpecificCrc(), 0xF4F8);
    UID_SetMachineAddressSource([] { return std::nullopt; });
    // With no address the id comes from the random sequence, so a known seed makes it predictable.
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
    // The local time includes Berlin's two summer hours: 1749983696 + 2082844800 (1904 to 1970) +
    // 7200 = 3832835696, stored high byte first.
    const CUID time = {0, 0, 0, 0, 0xE4, 0x74, 0x6E, 0x70}; // 3832835696 local seconds since 1904
    EXPECT_TRUE(std::equal(time.begin() + 4, time.end(), first.begin() + 4));
    uint16_t sequence = static_cast<uint16_t>(first[2] << 8 | first[3]);
    uint16_t next = static_cast<uint16_t>(second[2] << 8 | second[3]);
    // The sequence may start anywhere, so the sum is cut to 16 bits: 0xFFFF is rightly followed by
    // 0.
    EXPECT_EQ(next, static_cast<uint16_t>(sequence + 1));
    EXPECT_FALSE(UID_IsWellKnown(first));
    EXPECT_FALSE(UID_Equal(first, second));
}

uint32_t timeField(const CUID& uid) {
    // The top byte is widened before the shift, since a value such as 0xE4 moved up 24 bits does
    // not fit a signed int. The other bytes fit after promotion.
    return static_cast<uint32_t>(uid[4]) << 24 | uid[5] << 16 | uid[6] << 8 | uid[7];
}

// Keeps the order of creation, so front() is the oldest UID and back() the newest.
std::vector<CUID> createUIDs(int count) {
    std::vector<CUID> uids(count);
    for (CUID& uid : uids)
        UID_Create(uid);
    return uids;
}

// Each child writes its UIDs as raw bytes to a file of its own, and the parent reads both files
// into one set. A UID made twice, within a child or across the two, therefore leaves the set
// smaller than 2 * count.
std::set<CUID> CUIDTest::uidsOfTwoChildren(int count, const std::function<void()>& prepare) {
    std::vector<pid_t> children;
    for (const char* name : {"a", "b"}) {
        pid_t pid = fork();
        if (pid == 0) {
            // Runs after the fork, so what it changes, such as the environment, stays in this
            // child.
            prepare();
            std::vector<CUID> uids = createUIDs(count);
            // The stream is a temporary that is flushed and closed at the end of this statement;
            // _exit would not flush it.
            std::ofstream(_folder.file(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(uids.data()), uids.size() * sizeof(CUID));
            // Ends the child here, without going on into the parent's remaining tests or running
            // its exit handlers.
            _exit(0);
        }
        EXPECT_GE(pid, 0);
        children.push_back(pid);
    }
    std::set<CUID> all;
    // Waiting starts only after both forks, so the children can run at the same time.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const char* name : {"a", "b"}) {
        std::string bytes = _folder.read(name);
        EXPECT_EQ(bytes.size(), count * sizeof(CUID));
        for (size_t offset = 0; offset + sizeof(CUID) <= bytes.size(); offset += sizeof(CUID)) {
            CUID uid;
            std::memcpy(uid.data(), bytes.data() + offset, sizeof uid);
            all.insert(uid);
        }
    }
    return all;
}

TEST_F(CUIDTest, StayUniqueWhenTheClockStandsStill) {
    TimeZoneScope zone("UTC");
    const Date frozen = Date::fromUnixTime(1749983696);
    const uint32_t frozenField = LegacyTime::localSecondsSince1904(frozen);
    std::vector<CUID> uids;
    {
        // The inner block ends this clock before the later one is set up.
        FixedClock clock(frozen);
        // At 65,536 UIDs a second, 200,000 need at least four different time values, so the last
        // is at least three seconds ahead.
        uids = createUIDs(200000);
    }
    std::set<CUID> distinct(uids.begin(), uids.end());
    EXPECT_EQ(distinct.size(), uids.size());
    EXPECT_GE(timeField(uids.front()), frozenField);
    EXPECT_GT(timeField(uids.back()), frozenField); // ran ahead, since one second holds 65,536

    // Once the clock passes the time run ahead, the time field follows the clock again.
    FixedClock later(Date::fromUnixTime(1749983696 + 86400));
    CUID uid;
    UID_Create(uid);
    EXPECT_EQ(timeField(uid), frozenField + 86400);
}

TEST_F(CUIDTest, TwoProcessesInTheSameSecondShareNoUID) {
    TimeZoneScope zone("UTC");
    FixedClock clock(Date::fromUnixTime(1749990000));
    CUID parentsFirst;
    UID_Create(parentsFirst); // the children must not continue the parent's block
    // 100,000 UIDs exceed one second's 65,536, so each child must also move on to another second
    // without meeting its sibling. With the parent's one, 200,001 are expected.
    std::set<CUID> all = uidsOfTwoChildren(100000, [] {});
    all.insert(parentsFirst);
    EXPECT_EQ(all.size(), 200001u);
}

// Without the reservation file, processes of one second draw their blocks at random instead of all
// taking the same one.
TEST_F(CUIDTest, ProcessesThatCannotReachTheReservationFileShareNoUID) {
    TimeZoneScope zone("UTC");
    std::string blocked = _folder.write("state", ""); // a file where the state folder would be
    FixedClock clock(Date::fromUnixTime(1749993000));
    std::set<CUID> all = uidsOfTwoChildren(10, [&] { ::setenv("XDG_STATE_HOME", blocked.c_str(), 1); });
    EXPECT_EQ(all.size(), 20u);
}

// Two real runs of the driver, importing at once into two files: no record of one shares its UID with
// a record of the other.
TEST(UIDProcessesTest, TwoImportsAtOnceShareNoUID) {
    ScratchFolder folder;
    std::string qif = "!Type:Bank\n";
    for (int i = 0; i < 20000; ++i)
        qif += "D3/7/2009\nT-1.00\nPShop " + std::to_string(i) + "\n^\n";
    std::string file = folder.write("many.qif", qif);
    std::string both;
    for (const char* name : {"a", "b"}) {
        ASSERT_EQ(std::system((std::string(FKDRIVER_PATH) + " new " + folder.file(name)).c_str()), 0);
        // The trailing & sends each import to the background so that they overlap. A plain `wait`
        // returns 0 whatever the imports returned, so the row counts below are what reveals a
        // failed one.
        both += std::string(FKDRIVER_PATH) + " import-qif " + folder.file(name) + " " + file +
                " Checking >/dev/null & ";
    }
    ASSERT_EQ(std::system((both + "wait").c_str()), 0);

    // Each new payee memorises its transaction in a row of its own.
    std::set<std::string> uids;
    size_t total = 0;
    for (const char* name : {"a", "b"}) {
        auto rows = ZuSqlite::create(folder.file(name))
                        ->createStatement("SELECT hex(uid), kind FROM transactions")
                        ->execute();
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row[1] == "0"; }),
                  20000)
            << name;
        // Counts rows of every kind, so the memorised transactions must have unique UIDs too.
        total += rows.size();
        for (const auto& row : rows)
            uids.insert(row[0]);
    }
    EXPECT_EQ(uids.size(), total);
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
        // Filled with nines to show that missing or short data clears the UID instead of leaving
        // it alone; of nine bytes, the first eight are taken.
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
    // A single bit in the sixth byte is enough to leave the well-known range, while the withdrawal
    // UID has only its last two bytes set.
    EXPECT_FALSE(UID_IsWellKnown(CUID{0, 0, 0, 0, 0, 1, 0, 0}));
}
} // namespace
