// The answer parsers on their own: line reading, schedule files, ticker
// lines, the date, the host configuration.
#include "net/LineReader.h"
#include "net/Schedule.h"
#include "net/ServerConfig.h"
#include "net/ServerDate.h"
#include "net/Ticker.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace brio::net {
namespace {

// Hands the body to the reader in pieces of at most piece bytes, so line ends fall across reads;
// the callback returns 0 once the body is used up.
std::vector<std::string> ReadAllLines(const std::string& body, std::size_t piece) {
  std::size_t pos = 0;
  LineReader reader([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, body.size() - pos, piece});
    std::memcpy(buffer, body.data() + pos, n);
    pos += n;
    return n;
  });
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(line, "") << "the read at the end gives an empty string";
  return lines;
}

// An empty body gives no lines and a lone newline gives one empty line. CRLF and LF both end a
// line, a CR not followed by LF stays in the text, and a last line without a newline is still
// returned.
TEST(LineReader, SplitsLinesWhateverTheReadSizes) {
  struct Case {
    std::string body;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"0\r\n\r\nlast\r\n", {"0", "", "last"}},
      {"cr\rinside\n", {"cr\rinside"}},
      {"a\n\n\nb", {"a", "", "", "b"}},
  };
  for (const Case& c : cases) {
    // One byte per read, three bytes so that a CRLF can be split, and the whole body at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      EXPECT_EQ(ReadAllLines(c.body, piece), c.lines) << "body " << c.body << " piece " << piece;
    }
  }
}

// A line three times the limit is cut to kMaxLineBytes, the rest of it up to the CRLF is dropped,
// and the following line comes out whole.
TEST(LineReader, CutsOverlongLinesAndKeepsTheNext) {
  const std::string body = std::string(kMaxLineBytes * 3, 'x') + "\r\nnext\n";
  const auto lines = ReadAllLines(body, 1000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), kMaxLineBytes);
  EXPECT_EQ(lines[1], "next");
}

// After ReadLine takes "header\n", which is 7 bytes, ReadBlock must first hand out what the reader
// already buffered before reading more, so rest equals full from offset 7.
TEST(LineReader, BlocksContinueAfterLines) {
  const std::string body = "header\nBINARY\0DATA";
  std::size_t pos = 0;
  const std::string full(body.data(), body.size());
  LineReader reader([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, full.size() - pos);
    std::memcpy(buffer, full.data() + pos, n);
    pos += n;
    return n;
  });
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  std::string rest;
  char block[4];
  while (std::size_t n = reader.ReadBlock(block, sizeof block)) rest.append(block, n);
  EXPECT_EQ(rest, full.substr(7));
}

// ---- Schedule files ----

struct Lines {
  // Plays back a fixed list as a NextLine. next counts the lines handed out so tests can see where
  // parsing stopped, and at the end the line is cleared and false returned.
  std::vector<std::string> lines;
  std::size_t next = 0;
  NextLine Reader() {
    return [this](std::string& line) {
      if (next >= lines.size()) {
        line.clear();
        return false;
      }
      line = lines[next++];
      return true;
    };
  }
};

// The count header may be padded, comment lines and blank lines are skipped, [chan2] counts as the
// second section despite its case, and text after the third semicolon stays in the key. With a
// count of 3, reading stops once the fourth section header is met; that header is the eleventh
// line, so next is 11 and its entry line is never read.
TEST(ScheduleFile, ReadsSectionsInSlotOrder) {
  Lines file{{"  [3]  ", "// comment", "", "[Chan1]", "0500;0600;Morning;prog:3-a",
              "  // indented comment", "0600;0700;Later;page;with;semicolons", "[chan2]",
              "[Chan3]", "1000;1200;Noon;x:news-1", "[Chan4]", "9999;9999;never read;none"}};
  ScheduleTable table;
  ASSERT_EQ(ParseScheduleFile(file.Reader(), 2, table), ScheduleParse::Ok);
  ASSERT_EQ(table.Count(2, 0), 2);
  EXPECT_EQ(table.Cell(2, 0)[0], (ScheduleEntry{0, 500, 600, "Morning", "prog:3-a"}));
  EXPECT_EQ(table.Cell(2, 0)[1], (ScheduleEntry{1, 600, 700, "Later", "page;with;semicolons"}));
  EXPECT_EQ(table.Count(2, 1), 0);
  EXPECT_EQ(table.Count(2, 2), 1);
  EXPECT_EQ(table.Count(2, 3), 0) << "sections after the N-th are ignored";
  EXPECT_EQ(file.next, 11u) << "nothing after the N-th section's header is read";
}

// Sections must run Chan1, Chan2 and so on without gaps and without a missing first. A break or a
// short file is a FormatError, but entries already read stay stored. Seven sections are accepted,
// even with the last written [CHAN7B], while nine are not. A first line without a bracketed count,
// a negative count, or an empty file parses as Ok with nothing stored.
TEST(ScheduleFile, TagsAndOrder) {
  struct Case {
    std::vector<std::string> lines;
    ScheduleParse result;
    int storedInSlot0;
  } cases[] = {
      {{"[2]", "[Chan1]", "1;2;a;b", "[Chan3]", "3;4;c;d"}, ScheduleParse::FormatError, 1},
      {{"[2]", "[Chan2]", "1;2;a;b"}, ScheduleParse::FormatError, 0},
      {{"[2]", "[Chan1]", "1;2;a;b"}, ScheduleParse::FormatError, 1},  // fewer sections than N
      {{"[1]", "1;2;a;b"}, ScheduleParse::FormatError, 0},             // no header at all
      {{"[7]", "[Chan1]", "[Chan2]", "[Chan3]", "[Chan4]", "[Chan5]", "[Chan6]", "[CHAN7B]"},
       ScheduleParse::Ok, 0},
      {{"[9]", "[Chan1]", "[Chan2]", "[Chan3]", "[Chan4]", "[Chan5]", "[Chan6]", "[Chan7]",
        "[Chan8]", "[Chan9]"},
       ScheduleParse::FormatError, 0},
      {{"no brackets"}, ScheduleParse::Ok, 0},
      {{"[-5]"}, ScheduleParse::Ok, 0},
      {{}, ScheduleParse::Ok, 0},
  };
  for (const Case& c : cases) {
    Lines file{c.lines};
    ScheduleTable table;
    EXPECT_EQ(ParseScheduleFile(file.Reader(), 0, table), c.result) << c.lines.front();
    EXPECT_EQ(table.Count(0, 0), c.storedInSlot0) << c.lines.front();
  }
}

// The first two fields are numbers and the third is the title; everything after the third
// semicolon is the key. A lone field becomes the key, and two fields give the start and the key.
// Leading non-digits read as 0, trailing ones are ignored, and a number too large becomes
// 2147483647.
TEST(ScheduleFile, EntryFieldsWithMissingSeparators) {
  struct Case {
    std::string line;
    ScheduleEntry entry;
  } cases[] = {
      {"2400;2530;Night;none:0-1", {0, 2400, 2530, "Night", "none:0-1"}},
      {"1000;1200;Title;a;b;c", {0, 1000, 1200, "Title", "a;b;c"}},
      {"1000", {0, 0, 0, "", "1000"}},
      {"1000;1200", {0, 1000, 0, "", "1200"}},
      {"x10;12y;;", {0, 0, 12, "", ""}},
      {"99999999999;-5;t;k", {0, 2147483647, -5, "t", "k"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEntryLine(c.line), c.entry) << c.line;
}

// 250 entries numbered i to i+1 go into one cell, which keeps the first 200. Key 199 falls in the
// last kept entry, 199 to 200, and key 200 would need the dropped 201st.
TEST(ScheduleFile, ACellKeepsAtMost200Entries) {
  Lines file{{"[1]", "[Chan1]"}};
  for (int i = 0; i < 250; ++i) file.lines.push_back(std::to_string(i) + ";" + std::to_string(i + 1) + ";t;k");
  ScheduleTable table;
  EXPECT_EQ(ParseScheduleFile(file.Reader(), 6, table), ScheduleParse::Ok);
  EXPECT_EQ(table.Count(6, 0), ScheduleTable::kMaxEntries);
  ScheduleEntry entry;
  EXPECT_TRUE(table.Find(6, 0, 199, entry));
  EXPECT_FALSE(table.Find(6, 0, 200, entry)) << "the surplus was dropped";
}

// Find matches a start at or below the key and an end above it, and the earlier entry wins an
// overlap: 2529 lies in both Night and Overlap and gives Night, while 2530 is past Night's end.
// Add refuses weekday 7 or -1 and slot 8. A miss in a valid slot resets the ordinal to -1, while
// an out-of-range slot leaves the record untouched.
TEST(ScheduleTable, Lookup) {
  ScheduleTable table;
  table.Add(4, 0, {0, 2400, 2530, "Night", "none:0-1"});
  table.Add(4, 0, {1, 2500, 2600, "Overlap", "later"});
  table.Add(4, 0, {2, 1000, 1200, "Day", "day"});
  EXPECT_FALSE(table.Add(4, 8, {0, 0, 2900, "on demand", "k"}));
  EXPECT_FALSE(table.Add(7, 0, {}));
  EXPECT_FALSE(table.Add(-1, 0, {}));
  struct Case {
    int weekday, slot, key;
    bool found;
    std::string title;
  } cases[] = {
      {4, 0, 2400, true, "Night"}, {4, 0, 2529, true, "Night"},   {4, 0, 2530, true, "Overlap"},
      {4, 0, 2399, false, ""},     {4, 0, 1200, false, ""},        {4, 0, 1000, true, "Day"},
      {3, 0, 2400, false, ""},     {4, 1, 2400, false, ""},
  };
  for (const Case& c : cases) {
    ScheduleEntry entry;
    EXPECT_EQ(table.Find(c.weekday, c.slot, c.key, entry), c.found) << c.key;
    EXPECT_EQ(entry.title, c.title);
    if (!c.found) {
      EXPECT_EQ(entry.ordinal, -1);
    }
  }
  for (int slot : {8, 11, 12, -1}) {
    ScheduleEntry entry{42, 0, 0, "caller's", ""};
    EXPECT_FALSE(table.Find(4, slot, 2400, entry));
    EXPECT_EQ(entry.ordinal, 42) << "slot " << slot << " leaves the record as it was";
  }
}

TEST(ProgrammeKey, Parts) {
  // The page is the text before the last colon, and the code runs from after the first colon to
  // the last dash, so "a:b:c-d-e" gives page "a:b" and code "b:c-d". With no colon or no dash the
  // code is empty. As a folder, codes 0, 3 and 6 gain a leading underscore, while 7 and words do
  // not.
  struct Case {
    std::string key, page, code, folder;
  } cases[] = {
      {"prog:3-a", "prog", "3", "_3"},        {"prog:news-a", "prog", "news", "news"},
      {"none:0-1", "none", "0", "_0"},        {"p:7-x", "p", "7", "7"},
      {"p:6-x", "p", "6", "_6"},              {"a:b:c-d-e", "a:b", "b:c-d", "b:c-d"},
      {"plain", "plain", "", ""},             {"p:nodash", "p", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyPage(c.key), c.page) << c.key;
    EXPECT_EQ(KeyCode(c.key), c.code) << c.key;
    EXPECT_EQ(CodeFolder(KeyCode(c.key)), c.folder) << c.key;
  }
}

// ---- Ticker lines ----

TEST(TickerLine, Fields) {
  // A star stands for 1, 1 and 50 in the first three fields, while "**" is not a star and reads 0.
  // Text takes everything after the third semicolon, or the last field when there are fewer. An
  // empty line is all zeros, and signs and leading spaces are allowed in the numbers.
  struct Case {
    std::string line;
    TickerItem item;
  } cases[] = {
      {"*;*;*;Hello", {1, 1, 50, "Hello"}},
      {"3;2;80;A;B", {3, 2, 80, "A;B"}},
      {"", {0, 0, 0, ""}},
      {"5;Hello", {5, 0, 0, "Hello"}},
      {"x;**;*;", {0, 0, 50, ""}},
      {"-2;+7;  9;text", {-2, 7, 9, "text"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTickerLine(c.line), c.item) << c.line;
}

// Only a line starting with two slashes is skipped; a blank line becomes an all-zero item, and a
// single slash is plain text. The ten items are one, the blank, the slash line and more0 to more6.
// Reading them takes 11 lines, the skipped comment included, so nothing beyond is read.
TEST(TickerLine, CommentsSkippedAndTenItemsAtMost) {
  std::vector<std::string> lines = {"// note", "*;*;*;one", "", "/not a comment"};
  for (int i = 0; i < 20; ++i) lines.push_back("*;*;*;more" + std::to_string(i));
  std::size_t next = 0;
  const auto items = ParseTickerLines([&](std::string& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  });
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].text, "one");
  EXPECT_EQ(items[1], (TickerItem{0, 0, 0, ""}));
  EXPECT_EQ(items[2], (TickerItem{0, 0, 0, "/not a comment"}));
  EXPECT_EQ(items[9].text, "more6");
  EXPECT_EQ(next, 11u) << "lines after the tenth item are not read";
}

// ---- Date ----

TEST(ServerDate, FieldsAndBroadcastDay) {
  // The line is one weekday digit, then four year digits and two each for month, day, hour, minute
  // and second; missing or non-digit fields read 0 and extra digits are ignored. The broadcast day
  // treats hours before 5 as the end of the previous day: weekday 3 at 01:30 becomes weekday 2 at
  // hour 25, and weekday 0 at 04:59 wraps to 6 at hour 28.
  struct Case {
    std::string line;
    DateFields fields;
    int broadcastWeekday, broadcastHour;
  } cases[] = {
      {"320080315013025", {3, 2008, 3, 15, 1, 30, 25}, 2, 25},
      {"020080316045959", {0, 2008, 3, 16, 4, 59, 59}, 6, 28},
      {"620080315050000", {6, 2008, 3, 15, 5, 0, 0}, 6, 5},
      {"3200803", {3, 2008, 3, 0, 0, 0, 0}, 2, 24},
      {"", {0, 0, 0, 0, 0, 0, 0}, 6, 24},
      {"x2008a3b5c1d3e2", {0, 2008, 0, 0, 0, 0, 0}, 6, 24},
      {"3200803150130251234", {3, 2008, 3, 15, 1, 30, 25}, 2, 25},
  };
  for (const Case& c : cases) {
    const DateFields fields = ParseServerDate(c.line);
    EXPECT_EQ(fields, c.fields) << c.line;
    ServerClock clock;
    ApplyServerDate(fields, 777, clock);
    EXPECT_EQ(clock.broadcast.weekday, c.broadcastWeekday) << c.line;
    EXPECT_EQ(clock.broadcast.hour, c.broadcastHour) << c.line;
    EXPECT_EQ(clock.calendar.weekday, c.fields.weekday) << "the calendar keeps the received values";
    EXPECT_EQ(clock.calendar.hour, c.fields.hour);
    EXPECT_EQ(clock.calendar.baseSecond, c.fields.second);
    EXPECT_EQ(clock.calendar.baseTick, 777u);
    EXPECT_EQ(clock.broadcast.day, c.fields.day) << "the broadcast date is not adjusted";
  }
}

// ---- Configuration ----

TEST(ServerConfig, FileThenEnvironment) {
  // Only the Servers section counts, matched without regard to case or padding. Keys are also
  // matched without regard to case, and text after a semicolon is dropped. An unusable host such
  // as "bad host:1" keeps the default. Environment values then override the file, but a port out
  // of range, such as 70000 or 0, leaves the file value or the default in place.
  brio::test::TempDir dir;
  {
    std::ofstream ini(dir / "brio.ini");
    ini << "[Other]\nContent=wrong.example\n\n[ servers ]\n; comment\ncontent = radio.example ; the "
           "content server\nLOGIN=login.example:81\nLoginSecurePort=9443\nBoard=bad host:1\n";
  }
  std::map<std::string, std::string> env;
  auto lookup = [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  ServerConfig c = LoadServerConfig(dir / "brio.ini", lookup);
  EXPECT_EQ(c.content.Text(), "radio.example");
  EXPECT_EQ(c.login.Text(), "login.example:81");
  EXPECT_EQ(c.loginSecurePort, 9443);
  EXPECT_EQ(c.board.Text(), "127.0.0.1:8080") << "an unusable value keeps the default";
  EXPECT_EQ(c.home.Text(), "127.0.0.1:8080");
  EXPECT_TRUE(c.caFile.empty());

  env = {{"BRIO_CONTENT_SERVER", "127.0.0.1:9000"}, {"BRIO_LOGIN_SECURE_PORT", "70000"},
         {"BRIO_BOARD_SERVER", "board.example:8081"}, {"BRIO_CA_FILE", "/some/ca.pem"},
         {"BRIO_HOME_SERVER", "home.example:0"}};
  c = LoadServerConfig(dir / "brio.ini", lookup);
  EXPECT_EQ(c.content.Text(), "127.0.0.1:9000");
  EXPECT_EQ(c.loginSecurePort, 9443) << "port 70000 is refused";
  EXPECT_EQ(c.board.Text(), "board.example:8081");
  EXPECT_EQ(c.home.Text(), "127.0.0.1:8080") << "port 0 is refused";
  EXPECT_EQ(c.caFile, "/some/ca.pem");

  c = LoadServerConfig(dir / "missing.ini", nullptr);
  EXPECT_EQ(c.content.Text(), "127.0.0.1:8080");
  EXPECT_EQ(c.loginSecurePort, 8443);
}

TEST(ServerConfig, ShippedFileNamesTheDefaults) {
  // Needs BRIO_DIST_DIR to name the directory holding the shipped brio.ini, and checks that this
  // file matches the built-in defaults.
  const char* dist = std::getenv("BRIO_DIST_DIR");
  ASSERT_NE(dist, nullptr);
  const ServerConfig c = LoadServerConfig(std::filesystem::path(dist) / "brio.ini", nullptr);
  const ServerConfig defaults;
  EXPECT_EQ(ReadIniSection(std::filesystem::path(dist) / "brio.ini", "Servers")("Content"),
            "127.0.0.1:8080");
  EXPECT_EQ(c.content.Text(), defaults.content.Text());
  EXPECT_EQ(c.loginSecurePort, 8443);
}

}  // namespace
}  // namespace brio::net
