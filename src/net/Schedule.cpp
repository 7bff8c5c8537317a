/*
 * Parses weekly schedule files into a grid of 7 weekdays by 12 slots and answers time lookups
 * against it. ParseScheduleFile reads the section count, checks each section's tag with TagSlot
 * against its position, and passes each entry line through ParseEntryLine into ScheduleTable::Add,
 * numbering entries by their place in the section. KeyPage, KeyCode and CodeFolder split a
 * programme key into the parts that page and ticker addresses are built from.
 */
#include "net/Schedule.h"

#include "net/LineReader.h"
#include "platform/Cp949.h"

#include <cctype>

namespace brio::net {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Covers the full 12-slot grid; Add and Find further limit slots to the 8 channel slots, while
// Count and Cell accept all 12.
bool InTable(int weekday, int slot) {
  return weekday >= 0 && weekday < ScheduleTable::kWeekdays && slot >= 0 &&
         slot < ScheduleTable::kSlots;
}

// Takes the text before the next ";" and moves past it; without a ";" the
// field is missing and the rest stays.
bool TakeField(std::string_view& rest, std::string_view& field) {
  const auto semicolon = rest.find(';');
  if (semicolon == std::string_view::npos) {
    field = {};
    return false;
  }
  field = rest.substr(0, semicolon);
  rest.remove_prefix(semicolon + 1);
  return true;
}

bool IsSkipped(std::string_view trimmed) {
  return trimmed.empty() || trimmed.substr(0, 2) == "//";
}

}  // namespace

// Example: "talk:7-x" gives "talk"; with several colons the page runs up to the last one.
std::string KeyPage(std::string_view key) {
  const auto colon = key.rfind(':');
  return std::string(colon == std::string_view::npos ? key : key.substr(0, colon));
}

// Example: "talk:12-a-b" gives "12-a"; without a colon the whole key is searched, and "talk:12"
// gives an empty code.
std::string KeyCode(std::string_view key) {
  const auto colon = key.find(':');
  const std::string_view afterColon = colon == std::string_view::npos ? key : key.substr(colon + 1);
  const auto dash = afterColon.rfind('-');
  if (dash == std::string_view::npos) return {};
  return std::string(afterColon.substr(0, dash));
}

std::string CodeFolder(std::string_view code) {
  // Only the one-digit codes 0 to 6 get the underscore; "7" and "12" stay as they are.
  if (code.size() == 1 && code[0] >= '0' && code[0] <= '6') return "_" + std::string(code);
  return std::string(code);
}

void ScheduleTable::Clear() {
  for (auto& cell : cells_) cell.clear();
}

bool ScheduleTable::Add(int weekday, int slot, ScheduleEntry entry) {
  if (!InTable(weekday, slot) || slot >= kChannelSlots) return false;
  auto& cell = cells_[static_cast<std::size_t>(weekday * kSlots + slot)];
  if (cell.size() >= kMaxEntries) return false;
  cell.push_back(std::move(entry));
  return true;
}

bool ScheduleTable::Find(int weekday, int slot, int timeKey, ScheduleEntry& entry) const {
  if (!InTable(weekday, slot) || slot >= kChannelSlots) return false;
  for (const ScheduleEntry& candidate : Cell(weekday, slot)) {
    // Entries are checked in stored order, so the first covering one wins; an entry 500 to 600
    // matches 559 but not 600.
    if (candidate.start <= timeKey && timeKey < candidate.end) {
      entry = candidate;
      return true;
    }
  }
  entry.ordinal = -1;
  return false;
}

int ScheduleTable::Count(int weekday, int slot) const {
  return InTable(weekday, slot) ? static_cast<int>(Cell(weekday, slot).size()) : 0;
}

const std::vector<ScheduleEntry>& ScheduleTable::Cell(int weekday, int slot) const {
  static const std::vector<ScheduleEntry> kNone;
  if (!InTable(weekday, slot)) return kNone;
  return cells_[static_cast<std::size_t>(weekday * kSlots + slot)];
}

int TagSlot(std::string_view tag) {
  static constexpr std::string_view kTags[] = {"Chan1", "Chan2", "Chan3", "Chan4",
                                               "Chan5", "Chan6", "Chan7", "Chan8"};
  for (int i = 0; i < 8; ++i)
    if (EqualsNoCase(tag, kTags[i])) return i;
  // "Chan7b" is the one tag outside the list, mapped to slot 6 like "Chan7".
  if (EqualsNoCase(tag, "Chan7b")) return 6;
  return -1;
}

std::string_view BracketText(std::string_view line) {
  const auto open = line.find('[');
  const auto close = line.rfind(']');
  // A missing bracket, or a close bracket at or before the open one, gives empty text.
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return {};
  return line.substr(open + 1, close - open - 1);
}

ScheduleEntry ParseEntryLine(std::string_view line) {
  ScheduleEntry entry;
  std::string_view rest = line;
  std::string_view field;
  if (TakeField(rest, field)) entry.start = CAtoi(field);
  if (TakeField(rest, field)) entry.end = CAtoi(field);
  if (TakeField(rest, field)) entry.title = std::string(field);
  // Everything after the third ";" is the key, semicolons included; with fewer fields the unparsed
  // rest becomes the key, e.g. "500;600" gives start 500, end 0 and key "600".
  entry.key = std::string(rest);
  return entry;
}

ScheduleParse ParseScheduleFile(const NextLine& next, int weekday, ScheduleTable& table) {
  std::string raw;
  // The next line that is neither blank nor a comment, trimmed; false at the end.
  auto significant = [&](std::string& out) {
    while (next(raw)) {
      const std::string_view trimmed = Trim(raw);
      if (!IsSkipped(trimmed)) {
        out = std::string(trimmed);
        return true;
      }
    }
    return false;
  };

  // The first raw line is trimmed and its bracket text gives the section count, without the blank
  // and comment skipping applied to later lines.
  if (!next(raw)) return ScheduleParse::Ok;  // an empty answer holds no section
  const int sections = CAtoi(BracketText(Trim(raw)));
  std::string line;
  bool haveLine = significant(line);
  // Sections must follow slot order: section 0 must be tagged Chan1, and section 6 Chan7 or
  // Chan7b.
  for (int section = 0; section < sections; ++section) {
    // Without a header line (end of the file) the tag is empty and fails too.
    const std::string_view tag = haveLine ? BracketText(line) : std::string_view();
    if (TagSlot(tag) != section) return ScheduleParse::FormatError;
    int ordinal = 0;
    for (;;) {
      haveLine = significant(line);
      // An entry list ends at the next line starting with "[", which stays in line as the
      // following section's header.
      if (!haveLine || line.front() == '[') break;
      ScheduleEntry entry = ParseEntryLine(line);
      entry.ordinal = ordinal++;
      table.Add(weekday, section, std::move(entry));  // a full cell drops the surplus
    }
  }
  return ScheduleParse::Ok;
}

}  // namespace brio::net
