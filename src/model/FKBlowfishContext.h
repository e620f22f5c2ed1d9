#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct bf_key_st;

// A Blowfish key schedule made from a password, for the password crib and the stored online logins.
// Electronic codebook mode with big-endian block words, as the handheld encrypts. Immutable; its users
// share one context through a shared_ptr.
class FKBlowfishContext {
public:
    using Data = std::vector<uint8_t>;

    // The longest data the block routines take, padding included; the handheld counts lengths in
    // 16 bits. Longer data raises InternalInconsistencyException instead of wrapping that count.
    static constexpr size_t kMaximumLength = 65535;

    // Keyed by the password's UTF-8 bytes up to the first zero byte. An empty password has no context.
    explicit FKBlowfishContext(const std::string& password);
    ~FKBlowfishContext();
    FKBlowfishContext(const FKBlowfishContext&) = delete;
    FKBlowfishContext& operator=(const FKBlowfishContext&) = delete;

    // `data` zero-padded to a whole number of 8-byte blocks.
    static Data pad(const Data& data);
    // The padded data, enciphered block by block.
    Data encrypt(const Data& data) const;
    // Deciphered block by block, of the input's length; a trailing part shorter than a block reads as
    // zeros and padding is not removed.
    Data decrypt(const Data& data) const;

private:
    Data transform(const Data& data, int mode) const;

    std::unique_ptr<bf_key_st> _context;
};
