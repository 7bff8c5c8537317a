/*
 * Holds the sample broadcaster's fixed tables (channels, programmes with weekday masks, Pira
 * slots, songs) and turns them into the text files the player fetches. Lookups scan the tables
 * linearly and return pointers into them, which stay valid for the whole run because the tables
 * are static. ScheduleFile and PiraScheduleFile write CRLF-ended sections [Chan1] to [Chan8]. The
 * tickers use PlainTitle and ClockText to turn marked-up titles and hhmm times into readable
 * lines. FindProgrammeByPage matches pages through KeyPage.
 */
#include "Catalogue.h"

#include <array>
#include <cstdio>
#include <functional>

namespace demo {
namespace {

// Bits 0 (Sunday) to 6 (Saturday) are all set, so the programme airs every day.
constexpr unsigned kAll = 0x7F;
constexpr unsigned kWeekdays = 0x3E;  // Monday to Friday
constexpr unsigned kWeekend = 0x41;   // Sunday and Saturday

// Keys use the channel number as their code for channels 1 to 6 (folders
// "_1" .. "_6"), "7" for channel 7 and a word for channel 8, so every folder
// rule of the ticker and song-list addresses is exercised. Channel 5 has no
// programme from 14:00 to 15:00; channel 8 none from 03:00 to 05:00.
const std::vector<Programme> kProgrammes = {
    {1, 500, 700, "[1]새벽[2]Dawn Chorus[3]DJ 미나", "dawn:1-a", kAll},
    {1, 700, 1000, "[1]아침[2]굿모닝 브리오[3]DJ 한소리", "goodmorning:1-b", kWeekdays},
    {1, 700, 1000, "[1]주말 아침[2]Weekend Breakfast", "weekendbrk:1-c", kWeekend},
    {1, 1000, 1200, "[2]Brunch Songs", "brunch:1-d", kAll},
    {1, 1200, 1800, "오후의 노래", "none:0-1", kAll},
    {1, 1800, 2100, "[1]저녁[2]노을 라디오[3]DJ 윤하늘", "sunset:1-e", kAll},
    {1, 2100, 2530, "[1]Late Show[2]밤의 정원[3]with Brio", "nightgarden:1-f", kAll},
    {1, 2530, 2900, "[2]새벽까지 음악", "tilldawn:1-g", kAll},

    {2, 500, 700, "[1]City Dawn[2]도시의 새벽", "citydawn:2-a", kAll},
    {2, 700, 900, "[1]출근길[2]Rush Hour FM[3]DJ 박도윤", "rushhour:2-b", kWeekdays},
    {2, 700, 900, "[2]느긋한 주말", "lazyweekend:2-c", kWeekend},
    {2, 900, 1300, "[2]City Pop Hits", "citypop:2-d", kAll},
    {2, 1300, 1800, "[1]오후 두 시[2]Afternoon Drive", "drive:2-e", kAll},
    {2, 1800, 2000, "[1]보이는 라디오[2]퇴근길 스튜디오[3]DJ 서지우", "studio:2-f", kAll},
    {2, 2000, 2600, "[2]Night City[3]밤의 도시", "nightcity:2-g", kAll},
    {2, 2600, 2900, "City FM 음악", "none:0-2", kAll},

    {3, 500, 900, "[2]Morning Adagio", "adagio:3-a", kAll},
    {3, 900, 1200, "[1]클래식[2]실내악의 아침[3]해설 정다은", "chamber:3-b", kAll},
    {3, 1200, 1500, "[2]Opera Hour[3]오페라 아리아", "opera:3-c", kAll},
    {3, 1500, 1900, "클래식 정원 음악", "none:0-3", kAll},
    {3, 1900, 2200, "[1]Evening Concert[2]저녁 음악회", "concert:3-d", kAll},
    {3, 2200, 2900, "[2]Nocturne[3]밤의 피아노", "nocturne:3-e", kAll},

    {4, 500, 800, "[2]Early Talk", "earlytalk:4-a", kAll},
    {4, 800, 1200, "[1]수다방[2]Talk & Pop[3]DJ 김하람", "talkpop:4-b", kWeekdays},
    {4, 800, 1200, "[1]주말[2]Pop Chart 20", "chart:4-c", kWeekend},
    {4, 1200, 1400, "[1]보이는 라디오[2]점심 스튜디오 라이브", "lunchlive:4-d", kAll},
    {4, 1400, 2200, "[2]Pop Non-Stop", "nonstop:4-e", kAll},
    {4, 2200, 2530, "[1]보이는 라디오[2]Midnight Studio[3]DJ 이로운", "midnight:4-f", kAll},
    {4, 2530, 2900, "토크 앤 팝 음악", "none:0-4", kAll},

    {5, 500, 1000, "[2]Morning Blue Note", "bluenote:5-a", kAll},
    {5, 1000, 1400, "[1]재즈[2]커피와 재즈", "coffeejazz:5-b", kAll},
    {5, 1500, 2000, "[2]Swing Afternoon", "swing:5-c", kAll},
    {5, 2000, 2700, "[1]Jazz Lounge[2]재즈 라운지 라이브[3]DJ 최유진", "lounge:5-d", kAll},
    {5, 2700, 2900, "재즈 라운지 음악", "none:0-5", kAll},

    {6, 500, 1100, "[2]Wake Up Rock", "wakeup:6-a", kAll},
    {6, 1100, 1600, "[1]록[2]Guitar Heroes", "guitar:6-b", kAll},
    {6, 1600, 2200, "[2]Rock Tower 40", "tower:6-c", kAll},
    {6, 2200, 2900, "[1]심야[2]Heavy Night[3]DJ 강바위", "heavy:6-d", kAll},

    {7, 500, 900, "[2]아침 국악", "gugak:7-a", kAll},
    {7, 900, 1300, "[1]국악[2]우리 소리 한마당[3]명창 한가락", "uri:7-b", kAll},
    {7, 1300, 2000, "국악 마당 음악", "none:0-7", kAll},
    {7, 2000, 2900, "[2]Korean Traditional Night", "gugaknight:7-c", kAll},

    {8, 500, 900, "[1]뉴스[2]Morning News[3]앵커 임소라", "morningnews:news-a", kAll},
    {8, 900, 1800, "[2]Weather & Traffic", "weather:news-b", kAll},
    {8, 1800, 2300, "[1]저녁 뉴스[2]Evening Report", "eveningnews:news-c", kAll},
    {8, 2300, 2700, "[2]Night Headlines", "headlines:news-d", kAll},
};

// Pira (studio video) hours of channels 2 and 4; 2200-2530 crosses midnight.
struct PiraSlot {
  // Times use the same hhmm broadcast clock as Programme, where values past 2400 fall on the next
  // morning.
  int channel, start, end;
  std::string_view title, key;
};
// Only channels 2 and 4 have slots, matching HasPira; each key has page "pira" and the channel's
// own code, e.g. KeyCode("pira:4-d") gives "4".
const std::array<PiraSlot, 4> kPira = {{
    {2, 700, 900, "보이는 출근길", "pira:2-a"},
    {2, 1800, 2000, "퇴근길 스튜디오", "pira:2-f"},
    {4, 1200, 1400, "점심 스튜디오 라이브", "pira:4-d"},
    {4, 2200, 2530, "Midnight Studio", "pira:4-f"},
}};

// Kept in channel-number order; FindChannel searches it linearly and ChannelTicker prints both
// names.
const std::vector<Channel> kChannels = {
    {1, "아침의 노래", "Morning Song"}, {2, "시티 FM", "City FM"},
    {3, "클래식 정원", "Classic Garden"}, {4, "토크 앤 팝", "Talk & Pop"},
    {5, "재즈 라운지", "Jazz Lounge"},   {6, "록 타워", "Rock Tower"},
    {7, "국악 마당", "Korean Traditional"}, {8, "뉴스와 날씨", "News & Weather"},
};

// SongList indexes this modulo its size, so entries can be added or removed without changing the
// selection code.
constexpr std::array<std::string_view, 12> kSongs = {
    "푸른 새벽 - 한소리 밴드", "City Lights - The Brio Trio", "바람의 노래 - 윤하늘",
    "Coffee at Nine - Mina Park", "별 헤는 밤 - 정다은", "Slow River - Jazz Lounge Quartet",
    "아리랑 변주곡 - 국악 마당 앙상블", "Neon Rain - Night City", "봄날의 왈츠 - 클래식 정원 현악단",
    "Highway 28 - Rock Tower", "작은 창문 - 서지우", "Morning Headlines Theme - Brio News",
};

// Replaces left to right and resumes the search just past the inserted text, so the replacement is
// never rescanned: Replace("[2]a[2]b", "[2]", " ") gives " a b".
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

const std::vector<Channel>& Channels() { return kChannels; }

// Returns a pointer into the static table, or nullptr for any number not in kChannels, such as 0
// or 9.
const Channel* FindChannel(int number) {
  for (const auto& channel : kChannels)
    if (channel.number == number) return &channel;
  return nullptr;
}

const std::vector<Programme>& Programmes() { return kProgrammes; }

// Exact key match; every key in kProgrammes is distinct, so at most one entry can match.
const Programme* FindProgrammeByKey(std::string_view key) {
  for (const auto& programme : kProgrammes)
    if (programme.key == key) return &programme;
  return nullptr;
}

const Programme* FindProgrammeByPage(std::string_view page) {
  // Several filler entries share the page "none" ("none:0-1", "none:0-2", ...), so a match would
  // always pick channel 1's; that page is treated as having no programme instead.
  if (page == "none") return nullptr;
  for (const auto& programme : kProgrammes)
    if (KeyPage(programme.key) == page) return &programme;
  return nullptr;
}

// Splits at the last colon, so "dawn:1-a" gives "dawn"; a key without a colon is returned whole.
std::string KeyPage(std::string_view key) {
  const auto colon = key.rfind(':');
  return std::string(colon == std::string_view::npos ? key : key.substr(0, colon));
}

// Takes the text after the first colon up to its last dash: "morningnews:news-a" gives "news",
// "none:0-1" gives "0". A missing colon or dash gives an empty string.
std::string KeyCode(std::string_view key) {
  const auto colon = key.find(':');
  if (colon == std::string_view::npos) return {};
  const auto rest = key.substr(colon + 1);
  const auto dash = rest.rfind('-');
  return dash == std::string_view::npos ? std::string() : std::string(rest.substr(0, dash));
}

std::string PlainTitle(std::string_view title) {
  // "[1]새벽[2]Dawn Chorus[3]DJ 미나" becomes "새벽 Dawn Chorus DJ 미나"; a title opening with "[2]" gets
  // a leading space that the trim below removes.
  std::string text = Replace(std::string(title), "[1]", "");
  text = Replace(text, "[2]", " ");
  text = Replace(text, "[3]", " ");
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  // Only spaces are trimmed; a title made of markers alone yields an empty string.
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string ClockText(int hhmm) {
  char text[8];
  // Hours wrap modulo 24, so 2900 prints as "05:00" and 2100 as "21:00"; the 8-byte buffer holds
  // the five characters plus the terminator.
  std::snprintf(text, sizeof text, "%02d:%02d", (hhmm / 100) % 24, hhmm % 100);
  return text;
}

std::string ScheduleFile(int weekday) {
  // The weekday selects one bit of each days mask: Monday (1) gives 0x02, which kWeekdays
  // contains, so "goodmorning" is written and "weekendbrk" is not.
  const unsigned bit = 1U << weekday;
  std::string file = "[8]\r\n// Brio demo broadcaster: weekday " + std::to_string(weekday) + "\r\n";
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    file += "[Chan" + std::to_string(channel) + "]\r\n";
    for (const auto& programme : kProgrammes) {
      if (programme.channel != channel || (programme.days & bit) == 0) continue;
      // Each entry is "start;end;title;key" with the title markers kept, e.g. "1000;1200;[2]Brunch
      // Songs;brunch:1-d".
      file += std::to_string(programme.start) + ";" + std::to_string(programme.end) + ";" +
              std::string(programme.title) + ";" + std::string(programme.key) + "\r\n";
    }
    // A blank line closes every section, including the eighth.
    file += "\r\n";
  }
  return file;
}

// Must agree with the channels that have slots in kPira.
bool HasPira(int channel) { return channel == 2 || channel == 4; }

std::string PiraScheduleFile(int weekday) {
  std::string file = "[8]\r\n";
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    file += "[Chan" + std::to_string(channel) + "]\r\n";
    for (const auto& slot : kPira) {
      if (slot.channel != channel) continue;
      // Unlike ScheduleFile, the weekday only sets the ";dayN" suffix, so every day lists the same
      // four slots, and sections get no closing blank line.
      file += std::to_string(slot.start) + ";" + std::to_string(slot.end) + ";" +
              std::string(slot.title) + ";" + std::string(slot.key) + ";day" + std::to_string(weekday) + "\r\n";
    }
  }
  return file;
}

std::optional<std::string> ChannelTicker(int number) {
  // Numbers 0, 9 and 10 have fixed texts; 1 to 8 are built from kChannels, and anything else gives
  // nothing.
  if (number == 0)
    return std::string("// test source\r\n*;*;*;[TEST] 테스트 티커입니다. This is the test ticker.\r\n");
  // The on-demand slot (9) and VOD mode (10).
  if (number == 9 || number == 10)
    return std::string("*;*;*;브리오 다시 듣기 - Brio on demand\r\n2;1;60;지난 방송을 언제든지 다시 들으세요.\r\n");
  const Channel* channel = FindChannel(number);
  if (channel == nullptr) return std::nullopt;
  // For channel 3 the first text line reads "*;*;*;클래식 정원 - Classic Garden | 브리오 데모 방송".
  return "// channel ticker\r\n*;*;*;" + std::string(channel->korean) + " - " + std::string(channel->english) +
         " | 브리오 데모 방송\r\n2;1;80;채널 " + std::to_string(number) +
         "; 언제나 당신 곁에. Always with you.\r\n*;2;30;Brio demo broadcaster\r\n";
}

std::string ProgrammeTicker(const Programme& programme) {
  const std::string title = PlainTitle(programme.title);
  // Opens with a comment line holding the key, then uses the plain title and clock times:
  // nightgarden (2100 to 2530) ends with "21:00 - 01:30 Late Show 밤의 정원 with Brio".
  return "// " + std::string(programme.key) + "\r\n*;*;*;지금은 '" + title + "' 시간입니다. Now on air: " + title +
         "\r\n2;1;80;사연을 보내주세요; 방송에서 소개해 드립니다.\r\n*;*;40;" + ClockText(programme.start) + " - " +
         ClockText(programme.end) + " " + title + "\r\n";
}

std::vector<std::string> SongList(std::string_view key) {
  // The seed is std::hash of the key, so the list repeats within one run, but the standard does
  // not fix the hash across builds.
  const std::size_t seed = std::hash<std::string_view>{}(key);
  std::vector<std::string> songs;
  // The eight picks step by five through the twelve entries, starting at the seed's position and
  // wrapping modulo the table size.
  for (std::size_t i = 0; i < 8; ++i) songs.emplace_back(kSongs[(seed + i * 5) % kSongs.size()]);
  return songs;
}

}  // namespace demo
