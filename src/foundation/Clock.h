#pragma once

#include "Date.h"

#include <functional>

// The one source of "now", so that tests can fix the time.
class Clock {
public:
    static Date now();
    // Replaces the system clock; an empty function restores it.
    static void setSource(std::function<Date()> source);
};

// Fixes the clock for a scope (tests).
class FixedClock {
public:
    explicit FixedClock(Date date);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
