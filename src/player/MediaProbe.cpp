/*
 * Formats the probe's status text, turns a header duration in 100 ns units into seconds, and runs
 * one probe through a reader, showing the media error box when Open fails.
 */
#include "player/MediaProbe.h"

#include <cstdio>

namespace brio::player {

std::string ProbeMessage(const std::string& message, std::int32_t status) {
  char code[32];
  std::snprintf(code, sizeof code, "%#X", static_cast<unsigned>(status));
  return message + " (hr=" + code + ")";
}

double DurationSeconds(std::uint64_t units) {
  constexpr std::uint64_t kUnitsPerSecond = 10000000;
  // The remainder drops below 1000 units: 12 345 678 units give 1 + 2345 × 0.0001 = 1.2345 s.
  return static_cast<double>(units / kUnitsPerSecond) +
         static_cast<double>((units % kUnitsPerSecond) / 1000) * 0.0001;
}

std::optional<MediaHeader> ProbeMedia(MediaHeaderReader& reader, MessageBoxes& boxes,
                                      const std::string& address, double& durationSeconds) {
  // Only negative codes fail, so the header is read only after a successful Open.
  if (reader.Open(address) < 0) {
    boxes.Show({.text = kMediaErrorText, .caption = kMediaErrorCaption, .icon = MsgIcon::Exclamation});
    return std::nullopt;
  }
  durationSeconds = DurationSeconds(reader.Header().duration);
  return reader.Header();
}

}  // namespace brio::player
