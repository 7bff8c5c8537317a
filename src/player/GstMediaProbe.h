// The media header probe on GstDiscoverer. Open waits in a nested Qt event
// loop, so the windows keep painting and other events run meanwhile; it never
// waits longer than its bound.
#pragma once

#include "player/MediaProbe.h"

namespace brio::player {

class GstMediaProbe final : public MediaHeaderReader {
 public:
  explicit GstMediaProbe(MessageBoxes& boxes, int timeoutMs = kProbeTimeoutMs)
      : boxes_(boxes), timeoutMs_(timeoutMs) {}

  std::int32_t Open(const std::string& address) override;
  const MediaHeader& Header() const override { return header_; }

 private:
  std::int32_t Fail(const char* message, std::int32_t status);

  MessageBoxes& boxes_;
  int timeoutMs_;
  MediaHeader header_;
};

}  // namespace brio::player
