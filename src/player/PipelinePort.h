// What the player's state logic asks of a media pipeline, and what the
// pipeline tells it back. The GStreamer pipeline (GstPipeline.h) executes these
// requests; tests drive the logic with a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brio::player {

// The pipeline's messages, reduced to what decides the player's states.
struct BusEvent {
  enum class Kind {
    StreamStart,  // the first data of the stream reached the decoders
    Buffering,    // the network buffer's fill level changed (percent)
    Prerolled,    // the pipeline holds its first data (reached PAUSED)
    Playing,      // the pipeline reached PLAYING
    EndOfStream,  // the server closed the stream or the medium ended
    Error,        // anything that stops the stream (404, refused, not audio, ...)
  };
  Kind kind;
  int percent = 0;
};

class PipelinePort {
 public:
  virtual ~PipelinePort() = default;
  // Drops whatever ran before (synchronously; no message of it arrives any
  // more), then opens `uri` and moves towards `playing` (else PAUSED).
  virtual void Open(const std::string& uri, bool playing) = 0;
  // Drops the stream; no message of it arrives any more.
  virtual void Close() = 0;
  // Moves an open stream to PLAYING (true) or PAUSED (false).
  virtual void SetPlaying(bool playing) = 0;
  virtual void SetVolume(int percent) = 0;
  virtual void SetMute(bool mute) = 0;
  virtual std::optional<double> Position() const = 0;  // seconds
  virtual std::optional<double> Duration() const = 0;  // seconds; none for live streams
  virtual bool Seek(double seconds) = 0;
  // How many buffers of sound have reached the output so far; it stands
  // still while the stream starves.
  virtual std::uint64_t SoundBuffers() const = 0;
};

}  // namespace brio::player
