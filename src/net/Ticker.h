// The ticker: up to ten items from the server, cycled; after the list has
// run R times (R from the server, 2 by default) it is fetched again.
// Plain C++ without Qt, so the fuzz targets build the line parser alone.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brio::net {

inline constexpr int kMaxTickerItems = 10;
inline constexpr int kDefaultRepeat = 2;
inline constexpr char kProgramTitle[] = "QIV 인터넷 라디오 브리오v3";
inline constexpr char kChannelFailedText[] =
    "채널 정보 수신에 실패하였습니다. 채널 버튼을 다시 한번 클릭해주세요.";

struct TickerItem {
  int passCount = 1;
  int mode = 1;
  int speed = 50;
  std::string text;

  bool operator==(const TickerItem&) const = default;
};

// "passes;mode;speed;text": "*" gives the default of its field, anything else
// is read as a number; the text is all after the third ";". A field without
// its ";" reads as 0 and leaves the rest of the line to the following fields.
TickerItem ParseTickerLine(std::string_view line);

// Reads an answer's lines into items: "//" lines are skipped, at most ten
// items are kept, the rest is not read.
std::vector<TickerItem> ParseTickerLines(const std::function<bool(std::string&)>& next);

// What the ticker asks of the server.
class TickerSource {
 public:
  struct Repeat {
    enum class Outcome { Answer, NotFound, Failed } outcome = Outcome::Failed;
    int value = 0;
  };
  virtual ~TickerSource() = default;
  // The object of the ticker file for the programme on air now.
  virtual std::string TickerObject() = 0;
  virtual Repeat FetchRepeatCount() = 0;
  // False when no answer came (another status, a network failure).
  virtual bool FetchItems(const std::string& object, std::vector<TickerItem>& items) = 0;
};

// Where the ticker's text goes: the main window's scrolling text control.
class TickerSink {
 public:
  virtual ~TickerSink() = default;
  virtual void SetTickerText(const std::string& text, int speed, int mode) = 0;
};

class TickerList {
 public:
  explicit TickerList(TickerSource& source) : source_(source) {}

  // The channel change: count, current item and cycle counter to 0, R to 2.
  void Reset();
  // The stream started playing: the list counts its runs from the start.
  void ResetCycle() { cycle_ = 0; }
  // The text to show now; advance moves to the next item first. Fetches when
  // the list has run R times (or was never fetched).
  std::string NextTickerText(bool advance);
  // The current item (passes, mode, speed, text), or nothing before the first fetch.
  const TickerItem* CurrentItem() const;
  int Count() const { return count_; }
  int Current() const { return current_; }
  int RepeatCount() const { return repeat_; }

 private:
  void Fetch();

  TickerSource& source_;
  std::array<TickerItem, kMaxTickerItems> items_{};
  int count_ = 0;
  int current_ = 0;  // 1-based; 0 before the first use
  int cycle_ = 0;
  int repeat_ = kDefaultRepeat;
};

}  // namespace brio::net
