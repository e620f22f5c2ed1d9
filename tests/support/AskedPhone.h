#pragma once

#include "FakePhone.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

// A phone connected and asked for its database. Right after an exchange that ended early (a phone that
// hung up) the server may still be closing it and turns the next phone away at once, so the phone tries
// again, as a real one would, a bounded number of times; nothing when the server never asks.
inline std::unique_ptr<FakePhone> askedPhone(uint16_t port) {
    for (int tries = 0; tries < 200; ++tries) {
        auto phone = std::make_unique<FakePhone>(port);
        if (phone->askedForDatabase()) return phone;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}
