#include "FKBlowfishContext.h"

#include "InternalInconsistencyException.h"
#include "LoadedLibrary.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kBlockSize = BF_BLOCK;

// libcrypto, of which only Blowfish is used, is opened with the first password rather than linked: its
// symbol tables cost every start 1.4 MiB resident and its linking.
struct Blowfish {
    Blowfish() : library("libcrypto.so.3") {
        library.find(setKey, "BF_set_key");
        library.find(ecbEncrypt, "BF_ecb_encrypt");
    }
    LoadedLibrary library;
    void (*setKey)(BF_KEY* key, int length, const unsigned char* data) = nullptr;
    void (*ecbEncrypt)(const unsigned char* in, unsigned char* out, const BF_KEY* key, int mode) = nullptr;
};

const Blowfish& blowfish() {
    // Never freed: contexts may be used while the process ends.
    static const auto* shared = new Blowfish;
    assertThat(shared->library.loaded(), shared->library.failure());
    return *shared;
}
} // namespace

FKBlowfishContext::FKBlowfishContext(const std::string& password) : _context(std::make_unique<BF_KEY>()) {
    size_t length = std::strlen(password.c_str());
    assertThat(length > 0, "empty password has no context");
    // Blowfish uses at most 72 key bytes.
    blowfish().setKey(_context.get(), static_cast<int>(std::min<size_t>(length, (BF_ROUNDS + 2) * 4)),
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
    const Blowfish& library = blowfish();
    for (size_t offset = 0; offset + kBlockSize <= data.size(); offset += kBlockSize)
        library.ecbEncrypt(data.data() + offset, result.data() + offset, _context.get(), mode);
    return result;
}
