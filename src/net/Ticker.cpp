/*
 * Parses ticker lines and cycles through a fixed array of at most ten items. NextTickerText moves
 * a 1-based index; when it runs past count_ it either starts the list again or calls Fetch. Fetch
 * asks the TickerSource for the repeat count and the items, and falls back to a single title item
 * when none are held. Reset and ResetCycle set the counters that choose between replay and fetch.
 */
#include "net/Ticker.h"

#include "platform/Cp949.h"

namespace brio::net {
namespace {

// One of the three number fields: "*" keeps the default, else atoi; a field
// without its ";" reads as 0 and takes nothing from the line.
int TakeNumber(std::string_view& rest, int defaultValue) {
  const auto semicolon = rest.find(';');
  if (semicolon == std::string_view::npos) return 0;
  const std::string_view field = rest.substr(0, semicolon);
  rest.remove_prefix(semicolon + 1);
  return field == "*" ? defaultValue : CAtoi(field);
}

}  // namespace

// For example, "3;*;20;Hi" gives passes 3, mode 1, speed 20 and text "Hi", while "abc" gives 0, 0,
// 0 and text "abc".
TickerItem ParseTickerLine(std::string_view line) {
  TickerItem item;
  std::string_view rest = line;
  item.passCount = TakeNumber(rest, 1);
  item.mode = TakeNumber(rest, 1);
  item.speed = TakeNumber(rest, 50);
  item.text = std::string(rest);
  return item;
}

std::vector<TickerItem> ParseTickerLines(const std::function<bool(std::string&)>& next) {
  std::vector<TickerItem> items;
  std::string line;
  // The limit is checked before next is called, so no line after the tenth item is read; skipped
  // "//" lines do not count toward it.
  while (items.size() < kMaxTickerItems && next(line)) {
    if (line.substr(0, 2) == "//") continue;
    items.push_back(ParseTickerLine(line));
  }
  return items;
}

void TickerList::Reset() {
  count_ = 0;
  current_ = 0;
  cycle_ = 0;
  repeat_ = kDefaultRepeat;
}

std::string TickerList::NextTickerText(bool advance) {
  if (advance) ++current_;
  // With R = 2 and three items, the fourth step makes cycle 2 and replays from item 1; after the
  // next pass cycle becomes 3, is set back to 1, and Fetch runs.
  if (current_ > count_) {
    ++cycle_;
    if (cycle_ > 1 && cycle_ <= repeat_) {
      current_ = 1;  // the list runs again without a fetch
    } else {
      if (cycle_ > repeat_) cycle_ = 1;
      Fetch();
    }
  }
  // This happens only when nothing was ever fetched, e.g. the first call after Reset with advance
  // false.
  if (current_ < 1) return kChannelFailedText;
  return items_[static_cast<std::size_t>(current_ - 1)].text;
}

void TickerList::Fetch() {
  const std::string object = source_.TickerObject();
  const TickerSource::Repeat repeat = source_.FetchRepeatCount();
  // A Failed outcome keeps the previous repeat count.
  if (repeat.outcome == TickerSource::Repeat::Outcome::Answer) repeat_ = repeat.value;
  if (repeat.outcome == TickerSource::Repeat::Outcome::NotFound) repeat_ = kDefaultRepeat;

  std::vector<TickerItem> fetched;
  // When FetchItems fails, the old items and count stay, but current_ still starts again at 1.
  if (source_.FetchItems(object, fetched)) {
    count_ = 0;
    for (TickerItem& item : fetched) {
      if (count_ >= kMaxTickerItems) break;
      items_[static_cast<std::size_t>(count_++)] = std::move(item);
    }
  }
  current_ = 1;
  // With nothing held, the array is cleared and the program title becomes the only item, so the
  // list is never empty after Fetch.
  if (count_ == 0) {
    items_.fill(TickerItem{0, 1, 50, {}});
    items_[0] = TickerItem{1, 1, 50, kProgramTitle};
    count_ = 1;
  }
}

const TickerItem* TickerList::CurrentItem() const {
  if (current_ < 1 || current_ > count_) return nullptr;
  return &items_[static_cast<std::size_t>(current_ - 1)];
}

}  // namespace brio::net
