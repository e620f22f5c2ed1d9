/*
 * Turns a reference date into ranges of days, months, quarters or years. Each period factory
 * splits the date into year, month and day once, so both ends come from the same day, then shifts
 * those fields freely and leaves it to LocalCalendar to carry them over. Only dateRangeWithDate
 * counts in seconds instead.
 */
#include "PVDateRange.h"

#include "LocalCalendar.h"

namespace {
DateComponents referenceDay(std::optional<Date> date) {
    return LocalCalendar::components(date.value_or(Date::now()));
}

// The first month of the quarter that holds `month`.
int quarterStart(int month) {
    // Integer division drops the place within the quarter: August gives 7 / 3 * 3 + 1 = 7, July.
    return (month - 1) / 3 * 3 + 1;
}

// From the first day of `month` (which may lie before January) to the end of the reference day.
PVDateRange fromMonthToDay(const DateComponents& c, int month) {
    return PVDateRange(PVDateRange::startOfDayOn(c.year, month, 1),
                       PVDateRange::endOfDayOn(c.year, c.month, c.day));
}

// The whole months from `firstMonth` up to, not including, `endMonth`.
PVDateRange wholeMonths(int year, int firstMonth, int endMonth) {
    // Day 0 of endMonth is the last day of the month before it, so no month lengths are needed.
    return PVDateRange(PVDateRange::startOfDayOn(year, firstMonth, 1),
                       PVDateRange::endOfDayOn(year, endMonth, 0));
}
} // namespace

Date PVDateRange::startOfDayOn(int year, int month, int day) {
    return LocalCalendar::date({year, month, day});
}

Date PVDateRange::endOfDayOn(int year, int month, int day) {
    return LocalCalendar::date({year, month, day, 23, 59, 59});
}

PVDateRange PVDateRange::previousDays(int days, std::optional<Date> fromDate) {
    DateComponents c = referenceDay(fromDate);
    // The reference day counts as well, so 7 days cover eight; 5 days before 3 March ask for day
    // -2, which is 26 February outside leap years.
    return PVDateRange(startOfDayOn(c.year, c.month, c.day - days), endOfDayOn(c.year, c.month, c.day));
}

PVDateRange PVDateRange::previousMonth(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    // In January this asks for months 0 to 1, which is December of the year before.
    return wholeMonths(c.year, c.month - 1, c.month);
}

PVDateRange PVDateRange::currentMonth(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    return fromMonthToDay(c, c.month);
}

PVDateRange PVDateRange::previousQuarter(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    int first = quarterStart(c.month);
    // In February first is 1, so the range starts at month -2, October of the year before.
    return wholeMonths(c.year, first - 3, first);
}

PVDateRange PVDateRange::currentQuarter(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    return fromMonthToDay(c, quarterStart(c.month));
}

PVDateRange PVDateRange::previousYear(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    return wholeMonths(c.year - 1, 1, 13);
}

PVDateRange PVDateRange::currentYear(std::optional<Date> date) {
    DateComponents c = referenceDay(date);
    return fromMonthToDay(c, 1);
}

PVDateRange PVDateRange::dateRangeWithDate(std::optional<Date> date, int days) {
    Date center = date.value_or(Date::now());
    // The double factor keeps the product from overflowing an int, which it would above 24855
    // days.
    double window = days * 86400.0;
    return PVDateRange(center.addingSeconds(-window), center.addingSeconds(window));
}
