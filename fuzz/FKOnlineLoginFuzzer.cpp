// A stored online login from a database file, which may come from a phone: reading it, plain or
// encrypted, must end every input with a login or none, and a login read must encode again.
#include "FKBlowfishContext.h"
#include "FKOnlineLogin.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FKBlowfishContext context("fuzz password");
    FKOnlineLogin::Data bytes(data, data + size);
    for (const FKBlowfishContext* key : {static_cast<const FKBlowfishContext*>(nullptr), &context})
        if (auto login = FKOnlineLogin::fromData(bytes, key)) login->encodeToData(key);
    return 0;
}
