#pragma once

#include <compare>

// An instant: seconds since 2001-01-01 00:00:00 UTC, the reference date of stored dates.
class Date {
public:
    // Seconds from 1970-01-01 to the reference date.
    static constexpr double kReferenceSinceUnixEpoch = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate) : _seconds(secondsSinceReferenceDate) {}

    static constexpr Date fromUnixTime(double seconds) { return Date(seconds - kReferenceSinceUnixEpoch); }
    // The injectable clock's "now" (see Clock).
    static Date now();

    constexpr double timeIntervalSinceReferenceDate() const { return _seconds; }
    constexpr double unixTime() const { return _seconds + kReferenceSinceUnixEpoch; }
    constexpr Date addingSeconds(double seconds) const { return Date(_seconds + seconds); }
    constexpr double secondsSince(Date other) const { return _seconds - other._seconds; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double _seconds = 0.0;
};
