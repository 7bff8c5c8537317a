/*
 * Cuts the server's fixed-width date line into fields and copies them into both clocks of a
 * ServerClock. The calendar clock keeps the values as received plus the base second and tick. The
 * broadcast clock moves hours before 05:00 onto the previous weekday.
 */
#include "net/ServerDate.h"

#include "platform/Cp949.h"

namespace brio::net {
namespace {

// A field starting past the end gives 0; one running past the end is cut short by substr, so a
// lone "7" where two digits belong reads as 7.
int Field(std::string_view line, std::size_t position, std::size_t length) {
  if (position >= line.size()) return 0;
  return CAtoi(line.substr(position, length));
}

}  // namespace

DateFields ParseServerDate(std::string_view line) {
  DateFields d;
  d.weekday = Field(line, 0, 1);
  d.year = Field(line, 1, 4);
  d.month = Field(line, 5, 2);
  d.day = Field(line, 7, 2);
  d.hour = Field(line, 9, 2);
  d.minute = Field(line, 11, 2);
  d.second = Field(line, 13, 2);
  return d;
}

void ApplyServerDate(const DateFields& date, Tick now, ServerClock& clock) {
  BroadcastClock& b = clock.broadcast;
  b.weekday = date.weekday;
  b.hour = date.hour;
  b.minute = date.minute;
  b.second = date.second;
  b.year = date.year;
  b.month = date.month;
  b.day = date.day;

  CalendarClock& c = clock.calendar;
  c.weekday = date.weekday;
  c.hour = date.hour;
  c.minute = date.minute;
  c.second = date.second;
  c.year = date.year;
  c.month = date.month;
  c.day = date.day;
  c.baseSecond = date.second;
  c.baseTick = now;

  // The broadcast day starts at 05:00: earlier hours belong to the day before.
  if (b.hour < 5) {
    // For example, weekday 0 at 03:00 becomes weekday 6 at hour 27; adding 6 modulo 7 steps one
    // day back without going negative.
    b.hour += 24;
    b.weekday = (b.weekday + 6) % 7;
  }
}

}  // namespace brio::net
