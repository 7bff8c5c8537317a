// The pipeline of one player control on GStreamer: `playbin3` with the audio
// sink `autoaudiosink`, or the element described by BRIO_AUDIO_SINK, and no
// video or subtitles (the control is invisible). Every stream gets a pipeline
// of its own (playbin3 keeps using the old address after a failed start), so
// no message of a dropped stream can arrive later. Bus messages are taken by
// a GLib bus watch, which runs on the GUI thread inside Qt's event loop. A
// probe on the sink counts the sound buffers that reach the output. The HTTP
// session that the first pipeline's source announces is handed to every later
// pipeline of the control, so a channel switch does not make (and tear down)
// a session with its own thread each time.
#pragma once

#include "player/GstHandles.h"
#include "player/PipelinePort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace brio::player {

class GstPipeline final : public PipelinePort {
 public:
  using Listener = std::function<void(const BusEvent&)>;

  GstPipeline();
  ~GstPipeline() override;
  GstPipeline(const GstPipeline&) = delete;
  GstPipeline& operator=(const GstPipeline&) = delete;

  // Where the bus messages go (on the GUI thread).
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // GStreamer and playbin3 are there.
  bool Valid() const { return valid_; }

  void Open(const std::string& uri, bool playing) override;
  void Close() override;
  void SetPlaying(bool playing) override;
  void SetVolume(int percent) override;
  void SetMute(bool mute) override;
  std::optional<double> Position() const override;
  std::optional<double> Duration() const override;
  bool Seek(double seconds) override;
  std::uint64_t SoundBuffers() const override { return soundBuffers_.load(std::memory_order_relaxed); }

 private:
  struct Stream;

  static gboolean OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
  static GstPadProbeReturn OnSoundData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
  void Handle(GstMessage* message);
  void Deliver(const BusEvent& event);
  void RequestState(GstState state);
  void ApplyVolume();

  bool valid_ = false;
  int volume_ = 100;
  bool mute_ = false;
  std::atomic<std::uint64_t> soundBuffers_{0};  // counted on the streaming threads
  Listener listener_;
  ContextPtr httpSession_;  // the sources' shared HTTP session, once announced
  std::unique_ptr<Stream> stream_;  // the stream open now, if any
};

}  // namespace brio::player
