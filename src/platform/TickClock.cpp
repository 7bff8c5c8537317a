/*
 * Reads the monotonic clock in whole milliseconds and truncates the count to a wrapping 32-bit
 * tick.
 */
#include "platform/TickClock.h"

#include <chrono>

namespace brio {

Tick SteadyTickClock::Now() const {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<Tick>(ms.count());
}

}  // namespace brio
