#include "FKClientUID.h"

#include <gtest/gtest.h>

TEST(FKClientUIDTest, ElevenRemaindersOfTheLoginsBytes) {
    const struct {
        std::string login;
        std::string uid;
    } cases[] = {
        {"abc", "78999999999"},                 // 97 98 99, then the last byte again
        {"\xC3\xA9", "-1-1-1-1-1-1-1-1-1-1-1"}, // é: one UTF-16 unit, so only its first byte, 0xC3
        {"user12345678", "75149012345"},        // longer than eleven: the first eleven bytes
        {"", ""},                               // nothing to send
    };
    for (const auto& c : cases)
        EXPECT_EQ(getCleintUIDfor(c.login), c.uid) << c.login;
}
