#pragma once

#include "Date.h"

#include <cstdint>

// The handheld's and the file formats' clock: local wall-clock seconds since 1904-01-01 00:00:00.
class LegacyTime {
public:
    // Local wall-clock seconds from 1904-01-01 00:00:00 to `date` (may be negative or beyond 32 bits).
    static int64_t localSecondsSince1904(Date date);
    // The instant whose local wall-clock time is `seconds` after 1904-01-01 00:00:00.
    static Date dateFromLocalSecondsSince1904(int64_t seconds);
    // The current local time as unsigned 32-bit seconds since 1904 (cut at both ends).
    static uint32_t currentDateTime();
    // Sixtieths of a second since system start.
    static uint32_t tickCount();
};
