// Ticker files: at most ten items, each line's text a suffix of the line.
#include "FuzzInput.h"
#include "net/Ticker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brio::net::fuzz::Body body(data, size);
  const auto items =
      brio::net::ParseTickerLines([&body](std::string& line) { return body.Next(line); });
  if (items.size() > static_cast<std::size_t>(brio::net::kMaxTickerItems)) std::abort();
  brio::net::fuzz::Body again(data, size);
  std::string line;
  while (again.Next(line)) {
    const brio::net::TickerItem item = brio::net::ParseTickerLine(line);
    if (item.text.size() > line.size() || line.compare(line.size() - item.text.size(), std::string::npos, item.text) != 0)
      std::abort();
  }
  return 0;
}
