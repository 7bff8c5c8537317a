// The player's two clocks. Both start from the server's date answer; the
// computer's own date is never read.
//
// The calendar clock (hours 0..23) is shown to the listener and advanced every
// second from a base second and base tick. The broadcast clock counts the
// broadcast day, which starts at 05:00 and runs to 04:59 of the next calendar
// day as hours 5..28; it is recomputed every five seconds from the snapshot
// taken at the last date answer, and drives every schedule look-up.
#pragma once

#include "platform/TickClock.h"

#include <string>

namespace brio {

struct CalendarClock {
  int year = 0, month = 0, day = 0, weekday = 0;
  int hour = 0, minute = 0, second = 0;
  int baseSecond = 0;
  Tick baseTick = 0;
};

struct BroadcastClock {
  int weekday = 0;  // 0..6, numbered as the schedule files are
  int hour = 0;     // 5..28
  int minute = 0, second = 0;
  int year = 0, month = 0, day = 0;  // as received, not adjusted to the broadcast day
};

struct BroadcastSnapshot {
  int hour = 0, minute = 0, second = 0;
  Tick tick = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

struct ServerClock {
  BroadcastClock broadcast;
  CalendarClock calendar;
  BroadcastSnapshot snapshot;
  std::string dateTimeText;  // "2008년3월15일 01:30:25"
  std::string dateText;      // "2008년3월15일"

  // Copies hour, minute and second of the broadcast clock with the tick now.
  void TakeSnapshot(Tick now);
  // Recomputes the broadcast clock from the snapshot; the weekday moves on
  // when the hour goes from 28 to 5. Returns the time key hour * 100 + minute.
  int AdvanceBroadcast(Tick now);
  // Advances the calendar clock to the tick now and formats both texts.
  void TickCalendar(Tick now);
  void FormatTexts();
  int TimeKey() const { return broadcast.hour * 100 + broadcast.minute; }
};

// The hourly presence registration goes out once an hour at a random minute
// and second drawn at start-up, and at the first clock tick after start-up
// when that moment of the current hour has already passed.
class HourlyPresence {
 public:
  explicit HourlyPresence(int offsetSeconds = 0) : offset_(offsetSeconds) {}
  void SetOffset(int offsetSeconds) { offset_ = offsetSeconds; }
  int Offset() const { return offset_; }
  // Called with the calendar clock's hour, minute and second at every tick;
  // true when the registration is due now.
  bool Due(int hour, int minute, int second);

 private:
  int offset_;
  bool sentThisHour_ = false;
  int lastHour_ = -1;
};

}  // namespace brio
