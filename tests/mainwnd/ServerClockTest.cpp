#include "mainwnd/ServerClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

ServerClock BroadcastAt(int weekday, int hour, int minute, int second, Tick tick) {
  ServerClock clock;
  clock.broadcast = {weekday, hour, minute, second, 2008, 3, 15};
  clock.TakeSnapshot(tick);
  return clock;
}

TEST(BroadcastClock, CrossingFiveOClockStartsTheNextBroadcastDayOnce) {
  ServerClock clock = BroadcastAt(3, 28, 59, 59, 1000);
  EXPECT_EQ(clock.AdvanceBroadcast(1000), 2859);
  EXPECT_EQ(clock.broadcast.weekday, 3);
  EXPECT_EQ(clock.AdvanceBroadcast(2000), 500);
  EXPECT_EQ(clock.broadcast.hour, 5);
  EXPECT_EQ(clock.broadcast.second, 0);
  EXPECT_EQ(clock.broadcast.weekday, 4);
  clock.AdvanceBroadcast(7000);
  EXPECT_EQ(clock.broadcast.weekday, 4);  // not again at the next check
  // Saturday's broadcast day is followed by Sunday's.
  ServerClock saturday = BroadcastAt(6, 28, 59, 58, 0);
  saturday.AdvanceBroadcast(4000);
  EXPECT_EQ(saturday.broadcast.weekday, 0);
}

TEST(BroadcastClock, HoursAfterMidnightCountOnFromTwentyFour) {
  struct Case {
    int hour, minute, second;
    Tick elapsed;
    int key, sec;
  } cases[] = {
      {23, 59, 0, 31 * 60000, 2430, 0},        // 00:30 is hour 24
      {5, 0, 0, 0, 500, 0},                    // no time passed
      {12, 10, 55, 7000, 1211, 2},             // seconds carry into the minute
      {27, 30, 0, 3 * 3600000 + 1000, 630, 1}, // past the next 05:00
  };
  for (const auto& c : cases) {
    ServerClock clock = BroadcastAt(1, c.hour, c.minute, c.second, 500);
    EXPECT_EQ(clock.AdvanceBroadcast(500 + c.elapsed), c.key) << c.hour << ":" << c.minute;
    EXPECT_EQ(clock.broadcast.second, c.sec);
  }
}

TEST(BroadcastClock, ElapsedTimeSurvivesTheTickCountWrapping) {
  ServerClock clock = BroadcastAt(2, 10, 0, 0, 0xFFFFF000u);
  EXPECT_EQ(clock.AdvanceBroadcast(0xFFFFF000u + 90000u), 1001);  // wraps past zero
  EXPECT_EQ(clock.broadcast.second, 30);
}

TEST(CalendarClock, MonthAndYearEnds) {
  struct Case {
    int year, month, day, weekday;
    int nextYear, nextMonth, nextDay, nextWeekday;
  } cases[] = {
      {2008, 2, 28, 4, 2008, 2, 29, 5},   // leap year
      {2100, 2, 28, 0, 2100, 3, 1, 1},    // divisible by 100, not by 400
      {2000, 2, 28, 1, 2000, 2, 29, 2},   // divisible by 400
      {2008, 12, 31, 6, 2009, 1, 1, 0},   // year end, Saturday to Sunday
      {2009, 4, 30, 4, 2009, 5, 1, 5},
  };
  for (const auto& c : cases) {
    ServerClock clock;
    clock.calendar = {c.year, c.month, c.day, c.weekday, 23, 59, 59, 59, 5000};
    clock.TickCalendar(6000);
    EXPECT_EQ(clock.calendar.year, c.nextYear);
    EXPECT_EQ(clock.calendar.month, c.nextMonth) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(clock.calendar.day, c.nextDay) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(clock.calendar.weekday, c.nextWeekday);
    EXPECT_EQ(clock.calendar.hour, 0);
    EXPECT_EQ(clock.calendar.minute, 0);
    EXPECT_EQ(clock.calendar.second, 0);
  }
}

TEST(CalendarClock, FormatsTheTextsAndCarriesALateTick) {
  ServerClock clock;
  clock.calendar = {2008, 3, 15, 6, 1, 30, 25, 25, 0};
  clock.TickCalendar(1000);
  EXPECT_EQ(clock.dateTimeText, "2008년3월15일 01:30:26");
  EXPECT_EQ(clock.dateText, "2008년3월15일");
  // A tick 75.4 s late (76.4 s after the base) carries a whole minute and
  // keeps the seconds; the next second still comes 0.6 s later.
  clock.TickCalendar(76400);
  EXPECT_EQ(clock.dateTimeText, "2008년3월15일 01:31:41");
  clock.TickCalendar(77000);
  EXPECT_EQ(clock.dateTimeText, "2008년3월15일 01:31:42");
  clock.TickCalendar(200000);  // two minutes and more at once
  EXPECT_EQ(clock.dateTimeText, "2008년3월15일 01:33:45");
}

// Runs the presence check once per second for `seconds` seconds from
// 10:minute:second and returns the moments it was due as minute*60+second.
std::vector<int> PresenceMoments(int offset, int minute, int second, int seconds) {
  HourlyPresence presence(offset);
  std::vector<int> due;
  int t = 10 * 3600 + minute * 60 + second;
  for (int i = 0; i < seconds; ++i, ++t) {
    if (presence.Due(t / 3600, t % 3600 / 60, t % 60)) due.push_back(t % 3600);
  }
  return due;
}

TEST(HourlyPresence, OnceAnHourAtTheDrawnMoment) {
  EXPECT_EQ(PresenceMoments(3599, 0, 0, 7200), (std::vector<int>{3599, 3599}));
  EXPECT_EQ(PresenceMoments(1830, 0, 0, 7200), (std::vector<int>{1830, 1830}));
  // Started after this hour's moment: at the first tick, then at the moment.
  EXPECT_EQ(PresenceMoments(1830, 40, 10, 3600), (std::vector<int>{2410, 1830}));
  // The moment 00:00 comes back every hour too.
  EXPECT_EQ(PresenceMoments(0, 10, 0, 7200), (std::vector<int>{600, 0, 0}));
}

}  // namespace
}  // namespace brio
