/*
 * Converts between instants and wall-clock seconds since 1904 through LocalCalendar's civil days
 * and times of day. Days are counted on the calendar, not measured as elapsed time, so
 * daylight-saving changes do not shift the count.
 */
#include "LegacyTime.h"

#include "LocalCalendar.h"

#include <algorithm>
#include <ctime>

namespace {
const int64_t kDays1904 = LocalCalendar::daysFromCivil(1904, 1, 1);
}

int64_t LegacyTime::localSecondsSince1904(Date date) {
    DateComponents c = LocalCalendar::components(date);
    int64_t days = LocalCalendar::daysFromCivil(c.year, c.month, c.day) - kDays1904;
    return days * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

Date LegacyTime::dateFromLocalSecondsSince1904(int64_t seconds) {
    // Rounds down for negative values too, so that the rest stays within 0 to 86399: -1 gives day
    // -1 and rest 86399.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    DateComponents c = LocalCalendar::civilFromDays(kDays1904 + days);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return LocalCalendar::date(c);
}

uint32_t LegacyTime::currentDateTime() {
    int64_t seconds = localSecondsSince1904(Date::now());
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

uint32_t LegacyTime::tickCount() {
    struct timespec ts {};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Half a second, 500000000 ns divided by 16666666, adds 30 ticks.
    return static_cast<uint32_t>(ts.tv_sec * 60 + ts.tv_nsec / (1000000000 / 60));
}
