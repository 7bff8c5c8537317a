// A schedule file (the broadcast and the Pira schedule share the format and
// the parser): no cell over its limit, nothing outside the channel slots,
// every stored entry findable by its own start unless an earlier one covers it.
#include "FuzzInput.h"
#include "net/Schedule.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using brio::net::ScheduleTable;
  brio::net::fuzz::Body body(data, size);
  ScheduleTable table;
  const int weekday = size ? data[0] % 7 : 0;
  brio::net::ParseScheduleFile([&body](std::string& line) { return body.Next(line); }, weekday, table);
  for (int d = 0; d < ScheduleTable::kWeekdays; ++d) {
    for (int slot = 0; slot < ScheduleTable::kSlots; ++slot) {
      const int count = table.Count(d, slot);
      if (count > ScheduleTable::kMaxEntries) std::abort();
      if (count > 0 && (d != weekday || slot >= ScheduleTable::kChannelSlots)) std::abort();
      for (const auto& entry : table.Cell(d, slot)) {
        brio::net::ScheduleEntry found;
        if (entry.start < entry.end && !table.Find(d, slot, entry.start, found)) std::abort();
      }
    }
  }
  brio::net::ScheduleEntry untouched{7, 0, 0, "", ""};
  if (table.Find(weekday, 8, 1000, untouched) || untouched.ordinal != 7) std::abort();
  return 0;
}
