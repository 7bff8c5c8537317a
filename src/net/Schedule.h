// The weekly programme tables and their file format.
//
// A table holds 7 weekdays x 12 channel slots x at most 200 entries; slots 0..7
// are channels 1..8, the rest are never filled and never found. Times are
// keys hour * 100 + minute on the broadcast day, which starts at 05:00, so
// 01:30 is 2530. An entry covers start <= key < end.
//
// A schedule file (one per weekday) holds, after trimming every line and
// skipping blank lines and lines starting with "//":
//   [N]                      the number of sections
//   [Chan1]                  section i carries the tag of slot i
//   start;end;title;key      entries; the key may hold further ";"
//   [Chan2] ...
// Plain C++ without Qt, so the fuzz targets build it alone.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brio::net {

struct ScheduleEntry {
  int ordinal = 0;  // position within its section
  int start = 0;
  int end = 0;
  std::string title;
  std::string key;  // the programme key, page ":" code "-" rest

  bool operator==(const ScheduleEntry&) const = default;
};

// The programme key's parts: page = before the last ":" ("none": no page of
// its own); code = after the first ":", cut before its last "-" (empty when
// there is no "-").
std::string KeyPage(std::string_view key);
std::string KeyCode(std::string_view key);
// The folder of a code: the single digits 0..6 are written "_0".."_6".
std::string CodeFolder(std::string_view code);

class ScheduleTable {
 public:
  static constexpr int kWeekdays = 7;
  static constexpr int kSlots = 12;
  static constexpr int kChannelSlots = 8;  // slots 8.. are never filled nor found
  static constexpr int kMaxEntries = 200;

  void Clear();
  // False (and nothing stored) for a cell outside the table or a full cell.
  bool Add(int weekday, int slot, ScheduleEntry entry);
  // The first entry of the cell with start <= timeKey < end. For a valid slot
  // without a match the entry's ordinal becomes -1; for a slot of 8 or more
  // (or a weekday outside 0..6) the entry is left as it was.
  bool Find(int weekday, int slot, int timeKey, ScheduleEntry& entry) const;
  int Count(int weekday, int slot) const;
  const std::vector<ScheduleEntry>& Cell(int weekday, int slot) const;

 private:
  std::array<std::vector<ScheduleEntry>, kWeekdays * kSlots> cells_;
};

// The slot a section tag names ("Chan1".."Chan8", "Chan7b"; any case), or -1.
int TagSlot(std::string_view tag);
// The text between the first "[" and the last "]" of the line, or an empty text.
std::string_view BracketText(std::string_view line);
// start;end;title;key, where a field without its ";" reads as 0 (or an empty
// title) and leaves the rest of the line to the following fields.
ScheduleEntry ParseEntryLine(std::string_view line);

enum class ScheduleParse { Ok, FormatError };

// Gives the next line (UTF-8) or false at the end; it may throw, which ends the parse.
using NextLine = std::function<bool(std::string&)>;
// Adds the file of one weekday to the table. FormatError when a section's
// tag is not the one its position needs (entries stored so far stay). The
// lines after the N-th section are not read.
ScheduleParse ParseScheduleFile(const NextLine& next, int weekday, ScheduleTable& table);

}  // namespace brio::net
