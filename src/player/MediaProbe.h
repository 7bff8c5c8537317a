// The media header probe: opens an on-demand medium once, reads its duration
// (units of 100 ns), bitrate, has-video and seekable values, and closes it.
// The caller keeps the duration in seconds for seeking and the progress timer.
#pragma once

#include "platform/MessageBox.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brio::player {

// Status codes of the probe, negative on failure.
inline constexpr std::int32_t kProbeOk = 0;
inline constexpr std::int32_t kProbeInvalidArg = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t kProbeUnexpected = static_cast<std::int32_t>(0x8000FFFFu);
inline constexpr std::int32_t kProbeFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kProbeTimeout = static_cast<std::int32_t>(0x800705B4u);

// The longest a probe may take; a slower medium fails like an unreadable one.
inline constexpr int kProbeTimeoutMs = 15000;

inline constexpr char kProbeCaption[] = "WM Audio Player Sample";
inline constexpr char kMediaErrorText[] = "Media Header 정보를 읽어올 수 없습니다.";
inline constexpr char kMediaErrorCaption[] = "Media Error";

// Header values; what the medium lacks reads as 0.
struct MediaHeader {
  std::uint64_t duration = 0;  // units of 100 ns
  std::uint32_t bitrate = 0;   // bits per second
  bool hasVideo = false;
  bool seekable = false;
  std::string title;  // the medium's own title, UTF-8; empty when it has none
};

class MediaHeaderReader {
 public:
  virtual ~MediaHeaderReader() = default;
  // Opens the address and reads its header; a failure has been shown in the
  // probe's own box when this returns a negative code.
  virtual std::int32_t Open(const std::string& address) = 0;
  virtual const MediaHeader& Header() const = 0;
};

// The probe's box text: the message and the status code, "%s (hr=%#X)".
std::string ProbeMessage(const std::string& message, std::int32_t status);

// Whole seconds plus the rest in steps of 0.1 ms: 615 000 000 units give 61.5 s.
double DurationSeconds(std::uint64_t units);

// The on-demand preparation's use of the probe: on success `durationSeconds`
// takes the medium's duration and the header is returned; on failure the
// "Media Error" box is shown and `durationSeconds` keeps its value.
std::optional<MediaHeader> ProbeMedia(MediaHeaderReader& reader, MessageBoxes& boxes,
                                      const std::string& address, double& durationSeconds);

}  // namespace brio::player
