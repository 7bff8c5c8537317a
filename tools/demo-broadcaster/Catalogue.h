// The sample broadcaster's programme data: eight channels, a week of
// schedules, the visible-radio (Pira) schedule, tickers, song lists and the
// texts of the pages. Everything here is UTF-8; the server converts to CP949
// when it answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

inline constexpr int kChannelCount = 8;

struct Channel {
  int number;             // 1 to 8
  std::string_view korean;
  std::string_view english;
};

struct Programme {
  int channel;            // 1 to 8
  int start;              // broadcast time hhmm, 500 to 2900
  int end;
  std::string_view title; // with the "[1]" "[2]" "[3]" title-line markers
  std::string_view key;   // page ":" code "-" rest
  unsigned days;          // bit d set: on the air on weekday d (0 Sunday .. 6 Saturday)
};

const std::vector<Channel>& Channels();
const Channel* FindChannel(int number);

// Every programme of every channel, all weekdays.
const std::vector<Programme>& Programmes();
const Programme* FindProgrammeByKey(std::string_view key);
const Programme* FindProgrammeByPage(std::string_view page);
// The programme key read as the player reads it.
std::string KeyPage(std::string_view key);  // before the last ":"
std::string KeyCode(std::string_view key);  // after the first ":", cut before its last "-"
// The title as one line: "[1]" removed, "[2]" and "[3]" each a space.
std::string PlainTitle(std::string_view title);
// "hh:mm" of a broadcast time (2530 gives "01:30").
std::string ClockText(int hhmm);

// The schedule file of weekday d (0 to 6): "[8]" then sections [Chan1] .. [Chan8].
std::string ScheduleFile(int weekday);
// The Pira schedule file of weekday d: all eight sections, entries only for
// channel indexes 1 and 3 (channels 2 and 4).
std::string PiraScheduleFile(int weekday);
// Channels with a studio video.
bool HasPira(int channel);

// Ticker files ("pass;mode;speed;text" lines).
std::optional<std::string> ChannelTicker(int number);  // 0 test source, 1..8, 10 on demand
std::string ProgrammeTicker(const Programme& programme);

// Eight songs for a programme, the same at every request.
std::vector<std::string> SongList(std::string_view key);

}  // namespace demo
