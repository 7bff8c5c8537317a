// Fakes for the player's small interfaces: a clock and timers that advance
// only when told, a message queue run by hand, recorded message boxes.
#pragma once

#include "platform/MessageBox.h"
#include "platform/Poster.h"
#include "platform/TickClock.h"
#include "platform/TimerHost.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace brio::test {

class ManualClock final : public TickClock {
 public:
  explicit ManualClock(Tick start = 100000) : now_(start) {}
  Tick Now() const override { return now_; }
  void Set(Tick now) { now_ = now; }
  void Add(Tick ms) { now_ += ms; }

 private:
  Tick now_;
};

// Timers driven by a ManualClock: Advance() moves the clock and fires every
// timer that falls due, in time order, each at its own moment.
class ManualTimerHost final : public TimerHost {
 public:
  explicit ManualTimerHost(ManualClock& clock) : clock_(clock) {}
  void SetHandler(Handler handler) override { handler_ = std::move(handler); }
  void Start(int id, int periodMs) override;
  void Stop(int id) override { timers_.erase(id); }
  bool IsActive(int id) const override { return timers_.count(id) != 0; }
  int Period(int id) const;
  void Advance(Tick ms);
  // The ids fired so far, in order.
  std::vector<int> fired;

 private:
  struct Timer {
    Tick period;
    Tick due;
    unsigned long order;
  };
  ManualClock& clock_;
  Handler handler_;
  std::map<int, Timer> timers_;
  unsigned long nextOrder_ = 0;
};

class QueuePoster final : public Poster {
 public:
  void Post(std::function<void()> task) override { queue_.push_back(std::move(task)); }
  std::size_t Pending() const { return queue_.size(); }
  void RunAll();

 private:
  std::deque<std::function<void()>> queue_;
};

class RecordingMessageBoxes final : public MessageBoxes {
 public:
  MsgResult Show(const MessageBoxRequest& request) override;
  std::vector<MessageBoxRequest> shown;
  std::deque<MsgResult> answers;  // given in order; then the first button's result
  std::function<void()> whileShown;  // runs as if inside the box's own loop
};

}  // namespace brio::test
