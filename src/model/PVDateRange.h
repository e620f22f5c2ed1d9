#pragma once

#include "Date.h"

#include <optional>

// A first and a last instant, both inside the range. The period factories work on civil dates in the
// local time zone, so a range begins at a day's first second and ends at a day's last second on
// 23- and 25-hour days too. A missing reference date means now.
class PVDateRange {
public:
    PVDateRange(Date start, Date end) : _start(start), _end(end) {}

    // 00:00:00 and 23:59:59 of a local civil day; out-of-range fields carry over (day 0 is the last
    // day of the month before).
    static Date startOfDayOn(int year, int month, int day);
    static Date endOfDayOn(int year, int month, int day);

    // The reference day and the `days` days before it.
    static PVDateRange previousDays(int days, std::optional<Date> fromDate = std::nullopt);
    static PVDateRange previousMonth(std::optional<Date> date = std::nullopt);
    static PVDateRange currentMonth(std::optional<Date> date = std::nullopt);
    static PVDateRange previousQuarter(std::optional<Date> date = std::nullopt);
    static PVDateRange currentQuarter(std::optional<Date> date = std::nullopt);
    static PVDateRange previousYear(std::optional<Date> date = std::nullopt);
    static PVDateRange currentYear(std::optional<Date> date = std::nullopt);
    static PVDateRange dateRangeWithStart(Date start, Date end) { return PVDateRange(start, end); }
    // `days` × 86400 seconds either side of the date: a window of elapsed time, not of calendar days.
    static PVDateRange dateRangeWithDate(std::optional<Date> date, int days);

    Date start() const { return _start; }
    Date end() const { return _end; }
    bool isInRange(Date date) const { return _start <= date && date <= _end; }

private:
    Date _start;
    Date _end;
};
