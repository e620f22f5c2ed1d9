/*
 * Answers requests for the current time from a replaceable source, or from the system clock when
 * none is set. Date::now goes through Clock::now, and FixedClock installs a constant source.
 */
#include "Clock.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex gMutex;
std::function<Date()> gSource;

Date systemNow() {
    using namespace std::chrono;
    double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromUnixTime(unixSeconds);
}
} // namespace

Date Clock::now() {
    std::lock_guard lock(gMutex);
    // The source runs with the lock held, so it must not call back into Clock.
    return gSource ? gSource() : systemNow();
}

void Clock::setSource(std::function<Date()> source) {
    std::lock_guard lock(gMutex);
    gSource = std::move(source);
}

Date Date::now() {
    return Clock::now();
}

FixedClock::FixedClock(Date date) {
    Clock::setSource([date] { return date; });
}

FixedClock::~FixedClock() {
    // Brings back the system clock, not a source set earlier.
    Clock::setSource({});
}
