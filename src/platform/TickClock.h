// The millisecond tick count the timers and clocks measure elapsed time with.
// It is 32 bits wide and wraps like the classic tick count; differences
// computed in unsigned arithmetic stay right across the wrap.
#pragma once

#include <cstdint>

namespace brio {

using Tick = std::uint32_t;

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual Tick Now() const = 0;
};

// Milliseconds of the monotonic clock.
class SteadyTickClock final : public TickClock {
 public:
  Tick Now() const override;
};

}  // namespace brio
