// The bitmap progress bar's painting rule: the empty picture whole, then the
// left part of the full picture, (position - minimum) * width / (maximum - minimum)
// pixels wide, kept within the picture.
#pragma once

#include <algorithm>

namespace brio::updater {

constexpr long long FilledWidth(long long position, long long minimum, long long maximum,
                                long long width) {
  if (maximum <= minimum || width <= 0) return 0;
  // Positions up to the 64 MiB download cap times a few hundred pixels fit easily.
  const long long filled = (position - minimum) * width / (maximum - minimum);
  return std::clamp(filled, 0LL, width);
}

}  // namespace brio::updater
