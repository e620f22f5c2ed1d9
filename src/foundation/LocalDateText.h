#pragma once

#include "Date.h"

#include <string>

// The one way a date is written for the user to read: the medium date of the process's locale
// (LC_TIME), with the month's abbreviated name in the order of the locale's own dates, so
// "Feb 28, 2025" where dates read month first and "28 Feb 2025" where they read day first.
class LocalDateText {
public:
    static std::string medium(Date date);
};
