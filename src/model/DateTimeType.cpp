/*
 * Converts a Date to the local calendar record and back by way of LocalCalendar; the time of day
 * is dropped both ways, so a round trip gives midnight of the same local day.
 */
#include "DateTimeType.h"

#include "LocalCalendar.h"

void NSDateToDateTimeType(Date date, DateTimeType* dateTime) {
    DateComponents c = LocalCalendar::components(date);
    *dateTime = DateTimeType{0,
                             0,
                             0,
                             static_cast<int16_t>(c.day),
                             static_cast<int16_t>(c.month),
                             static_cast<int16_t>(c.year),
                             static_cast<int16_t>(c.weekday)};
}

Date DateTimeTypeToDate(const DateTimeType* dateTime) {
    return LocalCalendar::date({dateTime->year, dateTime->month, dateTime->day, 0, 0, 0});
}
