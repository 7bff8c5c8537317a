// The server's date answer: fifteen digits, weekday (0..6, numbered as the
// schedule files), year, month, day, hour, minute, second, each cut at its
// fixed position and read with the atoi rule; a short answer gives 0 for the
// missing fields. Plain C++ without Qt.
#pragma once

#include "mainwnd/ServerClock.h"

#include <string_view>

namespace brio::net {

struct DateFields {
  int weekday = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const DateFields&) const = default;
};

DateFields ParseServerDate(std::string_view line);

// Sets both clocks: the calendar clock as received (base second and tick
// now), the broadcast clock with hours 0..4 counted as 24..28 of the
// weekday before. The snapshot is the caller's.
void ApplyServerDate(const DateFields& date, Tick now, ServerClock& clock);

}  // namespace brio::net
