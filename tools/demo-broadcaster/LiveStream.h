// A channel's clip as MPEG audio frames, looped endlessly at its real-time
// rate. Frames are whole units of sound, so sending them back to back with the
// last frame followed by the first again loops without a gap or a broken frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

class Mp3Clip {
 public:
  // The frames of an MP3 file (an ID3v2 tag and a Xing/Info frame are left
  // out); an empty clip when the bytes hold no Layer III frame.
  static Mp3Clip Parse(std::string bytes);
  // Silent frames (48 kbit/s, 22 050 Hz, mono) lasting about `seconds`; what a
  // channel streams when its clip is missing.
  static Mp3Clip Silence(double seconds);

  bool Empty() const { return frames_.empty(); }
  std::size_t FrameCount() const { return frames_.size(); }
  std::string_view Frame(std::size_t index) const;
  double FrameSeconds(std::size_t index) const { return frames_[index].seconds; }
  double TotalSeconds() const;
  // The whole clip, frames only, for on-demand listening.
  std::string Bytes() const;

 private:
  struct FrameInfo {
    std::size_t offset;
    std::size_t size;
    double seconds;
  };
  std::string bytes_;
  std::vector<FrameInfo> frames_;
};

// One listener's position in the endless loop.
class StreamCursor {
 public:
  // `preroll` seconds of sound go out at once so the player starts quickly.
  StreamCursor(const Mp3Clip& clip, double preroll);
  // Appends every frame due `elapsed` seconds after the start.
  void Take(double elapsed, std::string& out);

 private:
  const Mp3Clip& clip_;
  double preroll_;
  std::size_t next_ = 0;
  double sent_seconds_ = 0;
};

}  // namespace demo
