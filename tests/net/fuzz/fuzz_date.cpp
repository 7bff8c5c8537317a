// The date answer: fields within what their digits can hold; the broadcast
// clock's hour is never below 5 and its weekday follows the calendar's.
#include "FuzzInput.h"
#include "net/ServerDate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brio::net::fuzz::Body body(data, size);
  std::string line;
  body.Next(line);
  const brio::net::DateFields d = brio::net::ParseServerDate(line);
  if (d.weekday < 0 || d.weekday > 9 || d.year < -999 || d.year > 9999) std::abort();
  for (int two : {d.month, d.day, d.hour, d.minute, d.second})
    if (two < -9 || two > 99) std::abort();
  brio::ServerClock clock;
  brio::net::ApplyServerDate(d, 1234, clock);
  if (clock.broadcast.hour < 5 || clock.calendar.weekday != d.weekday) std::abort();
  if (clock.broadcast.weekday < 0 || clock.broadcast.weekday > 9) std::abort();
  return 0;
}
