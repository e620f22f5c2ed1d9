#pragma once

#include "Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// OFX date texts: YYYYMMDD, optionally HHMMSS, optionally ".XXX" milliseconds, optionally a zone
// "[-H:NAME]" or "[+H:NAME]" whose hours are an offset from GMT. Blanks anywhere are skipped. A text
// naming a day or time that does not exist (a 13th month, the 30th of February, 24:00, a zone beyond
// -12 to +14 hours) is malformed.

// The instant as 14 digits of GMT (no fraction, no zone), the form our requests carry.
std::string PalmDateTimeToOfxDateTime(Date date);
// Local wall-clock seconds since 1904; a text without a zone is local time. 0 when malformed.
int64_t OfxDateTimeToPalmDateTime(std::string_view text);
// The instant; a text without a zone is local wall-clock time, so that a bank's bare date is that day
// here, as a file import takes it too. None when malformed.
std::optional<Date> ConvertOfxDate(std::string_view text);
