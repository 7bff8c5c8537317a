/*
 * ManualTimerHost keeps each timer's period, next due time and start order, and Advance fires
 * timers against the shared ManualClock one at a time in due order. QueuePoster runs posted tasks
 * in posting order, and RecordingMessageBoxes records each request and answers from its script or
 * from the button set.
 */
#include "support/Fakes.h"

#include <limits>

namespace brio::test {

void ManualTimerHost::Start(int id, int periodMs) {
  const auto period = static_cast<Tick>(periodMs);
  // Starting an id that is already running replaces its entry: due becomes now plus period and it
  // gets a new order, so it now loses ties to timers started earlier.
  timers_[id] = {period, static_cast<Tick>(clock_.Now() + period), nextOrder_++};
}

int ManualTimerHost::Period(int id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? -1 : static_cast<int>(it->second.period);
}

void ManualTimerHost::Advance(Tick ms) {
  const Tick start = clock_.Now();
  for (;;) {
    // The earliest timer due within the step (ties: the one started first).
    int nextId = 0;
    Tick bestOffset = std::numeric_limits<Tick>::max();
    unsigned long bestOrder = 0;
    bool found = false;
    for (const auto& [id, timer] : timers_) {
      // Offsets are measured from the step's start, and the scan repeats after every firing. A
      // timer whose period fits in the step fires again: period 100 and due at +100 with
      // Advance(250) fire at +100 and +200.
      const Tick offset = timer.due - start;
      if (offset > ms) continue;
      if (!found || offset < bestOffset || (offset == bestOffset && timer.order < bestOrder)) {
        found = true;
        nextId = id;
        bestOffset = offset;
        bestOrder = timer.order;
      }
    }
    if (!found) break;
    clock_.Set(start + bestOffset);
    // The clock is set and due is moved on before the handler runs, so the handler sees Now() at
    // the firing moment and may start or stop timers, which the next scan sees.
    Timer& timer = timers_[nextId];
    timer.due += timer.period;
    fired.push_back(nextId);
    if (handler_) handler_(nextId);
  }
  // The clock always ends at the step's end, even when nothing fired.
  clock_.Set(start + ms);
}

void QueuePoster::RunAll() {
  while (!queue_.empty()) {
    // Each task is taken off the queue before it runs, so tasks it posts run in the same call.
    auto task = std::move(queue_.front());
    queue_.pop_front();
    task();
  }
}

MsgResult RecordingMessageBoxes::Show(const MessageBoxRequest& request) {
  shown.push_back(request);
  if (whileShown) whileShown();
  if (!answers.empty()) {
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Default answers once the script is empty.
  switch (request.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    default: return MsgResult::Ok;
  }
}

}  // namespace brio::test
