// A player control on GStreamer: the pipeline, the engine's own Qt timers and
// the state logic put together. Construct one per control (ids 1001 and 1040)
// on the GUI thread, after the QApplication exists; events arrive through
// SetEvents on the GUI thread.
#pragma once

#include "player/GstPipeline.h"
#include "player/MediaPlayer.h"
#include "player/PlayerCore.h"
#include "platform/TimerHost.h"

namespace brio::player {

class GstMediaPlayer final : public MediaPlayer {
 public:
  GstMediaPlayer();
  ~GstMediaPlayer() override;
  GstMediaPlayer(const GstMediaPlayer&) = delete;
  GstMediaPlayer& operator=(const GstMediaPlayer&) = delete;

  // False when GStreamer or playbin3 is missing: every stream then ends stopped.
  bool Valid() const { return pipeline_.Valid(); }

  void SetEvents(MediaPlayerEvents events) override { core_.SetEvents(std::move(events)); }
  std::string Url() const override { return core_.Url(); }
  void SetUrl(const std::string& url) override { core_.SetUrl(url); }
  void Play() override { core_.Play(); }
  void Stop() override { core_.Stop(); }
  void Pause() override { core_.Pause(); }
  double CurrentPosition() const override { return core_.CurrentPosition(); }
  void SetCurrentPosition(double seconds) override { core_.SetCurrentPosition(seconds); }
  void SetAutoStart(bool autoStart) override { core_.SetAutoStart(autoStart); }
  void SetMute(bool mute) override { core_.SetMute(mute); }
  void SetVolume(int percent) override { core_.SetVolume(percent); }
  int PlayState() const override { return core_.PlayState(); }
  int OpenState() const override { return core_.OpenState(); }
  std::string VersionInfo() const override { return core_.VersionInfo(); }

 private:
  QtTimerHost timers_;
  GstPipeline pipeline_;
  PlayerCore core_;
};

}  // namespace brio::player
