#include "mainwnd/ServerClock.h"

#include <cstdio>

namespace brio {

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void ServerClock::TakeSnapshot(Tick now) {
  snapshot = {broadcast.hour, broadcast.minute, broadcast.second, now};
}

int ServerClock::AdvanceBroadcast(Tick now) {
  const Tick elapsed = now - snapshot.tick;  // unsigned: right across the tick wrap
  int second = snapshot.second + static_cast<int>(elapsed % 3600000 % 60000 / 1000);
  int minute = snapshot.minute + static_cast<int>(elapsed % 3600000 / 60000);
  int hour = snapshot.hour + static_cast<int>(elapsed / 3600000);
  if (second > 59) {
    minute += second / 60;
    second %= 60;
  }
  if (minute > 59) {
    hour += minute / 60;
    minute %= 60;
  }
  hour %= 24;
  if (hour < 5) hour += 24;  // 00:30 is hour 24 of the broadcast day before
  if (broadcast.hour == 28 && hour == 5) broadcast.weekday = (broadcast.weekday + 1) % 7;
  broadcast.hour = hour;
  broadcast.minute = minute;
  broadcast.second = second;
  return TimeKey();
}

void ServerClock::TickCalendar(Tick now) {
  CalendarClock& c = calendar;
  const Tick elapsed = now - c.baseTick;
  c.second = c.baseSecond + static_cast<int>(elapsed / 1000);
  if (c.second > 59) {
    // A late tick (a long request, a suspended machine) carries whole minutes
    // instead of losing the seconds; the remainder below one second is kept.
    c.minute += c.second / 60;
    c.second %= 60;
    c.baseSecond = c.second;
    c.baseTick = now - elapsed % 1000;
  }
  while (c.minute > 59) {
    c.minute -= 60;
    ++c.hour;
  }
  while (c.hour > 23) {
    c.hour -= 24;
    ++c.day;
    ++c.weekday;
    if (c.day > DaysInMonth(c.year, c.month)) {
      c.day = 1;
      ++c.month;
    }
    if (c.weekday > 6) c.weekday = 0;
    if (c.month > 12) {
      c.month = 1;
      ++c.year;
    }
  }
  FormatTexts();
}

void ServerClock::FormatTexts() {
  const CalendarClock& c = calendar;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d년%d월%d일 %02d:%02d:%02d", c.year, c.month, c.day,
                c.hour, c.minute, c.second);
  dateTimeText = buffer;
  std::snprintf(buffer, sizeof buffer, "%04d년%d월%d일", c.year, c.month, c.day);
  dateText = buffer;
}

bool HourlyPresence::Due(int hour, int minute, int second) {
  const int m = offset_ / 60;
  const int s = offset_ % 60;
  // A new hour always allows a new registration; the minute and second test
  // below alone would never allow one again for the moment 00:00.
  if (hour != lastHour_) {
    lastHour_ = hour;
    sentThisHour_ = false;
  }
  if ((minute < m || second < s) && minute < m + 1) {
    sentThisHour_ = false;
    return false;
  }
  if (sentThisHour_) return false;
  sentThisHour_ = true;
  return true;
}

}  // namespace brio
