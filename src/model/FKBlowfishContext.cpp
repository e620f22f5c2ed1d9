#include "FKBlowfishContext.h"

#include "InternalInconsistencyException.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kBlockSize = BF_BLOCK;

} // namespace

FKBlowfishContext::FKBlowfishContext(const std::string& password) : _context(std::make_unique<BF_KEY>()) {
    size_t length = std::strlen(password.c_str());
    assertThat(length > 0, "empty password has no context");
    // Blowfish uses at most 72 key bytes.
    BF_set_key(_context.get(), static_cast<int>(std::min<size_t>(length, (BF_ROUNDS + 2) * 4)),
               reinterpret_cast<const unsigned char*>(password.data()));
}

FKBlowfishContext::~FKBlowfishContext() = default;

FKBlowfishContext::Data FKBlowfishContext::pad(const Data& data) {
    Data padded = data;
    padded.resize((data.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    return padded;
}

FKBlowfishContext::Data FKBlowfishContext::encrypt(const Data& data) const {
    return transform(pad(data), BF_ENCRYPT);
}

FKBlowfishContext::Data FKBlowfishContext::decrypt(const Data& data) const {
    return transform(data, BF_DECRYPT);
}

// BF_ecb_encrypt reads and writes each block as two big-endian words, the order of the published
// vectors and of the handheld.
FKBlowfishContext::Data FKBlowfishContext::transform(const Data& data, int mode) const {
    assertThat(data.size() <= kMaximumLength, "data longer than 65535 bytes");
    Data result(data.size(), 0);
    for (size_t offset = 0; offset + kBlockSize <= data.size(); offset += kBlockSize)
        BF_ecb_encrypt(data.data() + offset, result.data() + offset, _context.get(), mode);
    return result;
}
