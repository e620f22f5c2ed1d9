/*
 * Runs the cipher context through known vectors, key handling, padding and length limits. A
 * context is built from a password and then enciphers or deciphers whole byte strings, eight bytes
 * at a time and each block by itself. Encrypting pads with zeros first, while decrypting returns
 * as many bytes as it was given, so a caller has to know the true length to drop the padding.
 */
#include "FKBlowfishContext.h"

#include "InternalInconsistencyException.h"

#include <gtest/gtest.h>

namespace {
using Data = FKBlowfishContext::Data;

// Takes two digits a byte, so "0123" gives 0x01 and 0x23. The text should have an even length,
// since a lone last digit would become a byte of its own.
Data fromHex(const std::string& hex) {
    Data bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string bytesOf(const std::string& hex) {
    Data bytes = fromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// The key holds raw bytes, while plain and cipher stay hex text until the test converts them.
struct Vector {
    std::string key; // the key's bytes as a password
    std::string plain;
    std::string cipher;
};

TEST(FKBlowfishContextTest, PublishedVectors) {
    // No key here contains a zero byte, because the context would end the key there.
    const Vector vectors[] = {
        {"abcdefghijklmnopqrstuvwxyz", "424C4F5746495348", "324ED0FEF413A203"}, // "BLOWFISH"
        {bytesOf("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {bytesOf("1111111111111111"), "1111111111111111", "2466DD878B963C9D"},
        {bytesOf("0123456789ABCDEF"), "1111111111111111", "61F9C3802281B096"},
        {bytesOf("1111111111111111"), "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {bytesOf("FEDCBA9876543210"), "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {bytesOf("7CA110454A1A6E57"), "01A1D6D039776742", "59C68245EB05282B"},
    };
    for (const Vector& v : vectors) {
        FKBlowfishContext context(v.key);
        EXPECT_EQ(context.encrypt(fromHex(v.plain)), fromHex(v.cipher)) << v.cipher;
        EXPECT_EQ(context.decrypt(fromHex(v.cipher)), fromHex(v.plain)) << v.cipher;
    }
}

TEST(FKBlowfishContextTest, KeyEndsAtTheFirstZeroByte) {
    Data plain = fromHex("0123456789ABCDEF");
    // The explicit length 5 carries the zero into the string; a plain literal would stop before it
    // and the test would compare "ab" with itself.
    EXPECT_EQ(FKBlowfishContext(std::string("ab\0cd", 5)).encrypt(plain),
              FKBlowfishContext("ab").encrypt(plain));
    EXPECT_NE(FKBlowfishContext("abcd").encrypt(plain), FKBlowfishContext("ab").encrypt(plain));
    // With the zero in front nothing is left of the key, and an empty key is refused.
    EXPECT_THROW(FKBlowfishContext(std::string("\0ab", 3)), InternalInconsistencyException);
}

TEST(FKBlowfishContextTest, PadsToWholeBlocksWithZeros) {
    for (size_t length : {0, 8, 40})
        EXPECT_EQ(FKBlowfishContext::pad(Data(length, 7)), Data(length, 7));
    // 106 bytes need 14 blocks of 8, which is 112, so six zeros are added.
    Data padded = FKBlowfishContext::pad(Data(106, 7));
    ASSERT_EQ(padded.size(), 112u);
    EXPECT_EQ(Data(padded.begin() + 106, padded.end()), Data(6, 0));
}

TEST(FKBlowfishContextTest, RoundTripKeepsThePadding) {
    FKBlowfishContext context("secret");
    Data login(106);
    // 37 is odd, so the products differ modulo 256 for all 106 positions and no two blocks are
    // alike; a swapped block would show.
    for (size_t i = 0; i < login.size(); ++i)
        login[i] = static_cast<uint8_t>(i * 37);
    Data cipher = context.encrypt(login);
    ASSERT_EQ(cipher.size(), 112u);
    Data expected = FKBlowfishContext::pad(login);
    EXPECT_EQ(context.decrypt(cipher), expected);
    // Electronic codebook: the second block enciphers alone.
    EXPECT_EQ(context.encrypt(Data(login.begin() + 8, login.begin() + 16)),
              Data(cipher.begin() + 8, cipher.begin() + 16));
}

TEST(FKBlowfishContextTest, DecryptLeavesATrailingPartialBlockZero) {
    FKBlowfishContext context("secret");
    Data block = context.encrypt(Data{1, 2, 3, 4, 5, 6, 7, 8});
    Data input = block;
    input.insert(input.end(), {9, 9, 9, 9, 9});
    // Of the 13 bytes only the first 8 form a block; the other 5 come back as zeros, not as the
    // nines put in.
    Data expected = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0};
    EXPECT_EQ(context.decrypt(input), expected);
}

// The handheld counts lengths in 16 bits; what would wrap that count is refused.
TEST(FKBlowfishContextTest, RefusesWhatA16BitLengthCannotCount) {
    FKBlowfishContext context("secret");
    // 65528 is 8191 * 8, the longest whole number of blocks below 65536. Decrypting adds no
    // padding, so it can go up to 65535.
    Data largest(65528, 0xAB);
    Data cipher = context.encrypt(largest);
    ASSERT_EQ(cipher.size(), 65528u);
    EXPECT_EQ(context.decrypt(cipher), largest);
    EXPECT_EQ(context.decrypt(Data(65535, 0)).size(), 65535u);

    EXPECT_THROW(context.encrypt(Data(65529)), InternalInconsistencyException); // pads to 65536
    EXPECT_THROW(context.decrypt(Data(65536)), InternalInconsistencyException);
}
} // namespace
