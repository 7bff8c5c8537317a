// The player control's behaviour, free of GStreamer: it turns the listener's
// operations into pipeline requests and the pipeline's messages into the
// control's play and open states and events, and it reconnects a live stream
// that was lost while the listener still wants it. The pipeline and the timers
// are injected; the real engine (GstMediaPlayer.h) wires GStreamer and Qt
// timers to it, tests wire fakes.
#pragma once

#include "player/MediaPlayer.h"
#include "player/PipelinePort.h"
#include "platform/TimerHost.h"

#include <cstdint>
#include <string>

namespace brio::player {

class PlayerCore final : public MediaPlayer {
 public:
  // `timers` belongs to this player alone (the ids of PlayerIds.h).
  PlayerCore(PipelinePort& pipeline, TimerHost& timers, std::string versionText);
  ~PlayerCore() override;
  PlayerCore(const PlayerCore&) = delete;
  PlayerCore& operator=(const PlayerCore&) = delete;

  void SetEvents(MediaPlayerEvents events) override { events_ = std::move(events); }
  std::string Url() const override { return url_; }
  void SetUrl(const std::string& url) override;
  void Play() override;
  void Stop() override;
  void Pause() override;
  double CurrentPosition() const override;
  void SetCurrentPosition(double seconds) override;
  void SetAutoStart(bool autoStart) override { autoStart_ = autoStart; }
  void SetMute(bool mute) override;
  void SetVolume(int percent) override;
  int PlayState() const override { return playState_; }
  int OpenState() const override { return openState_; }
  std::string VersionInfo() const override { return versionText_; }

  // A message of the stream the pipeline has open now.
  void OnBus(const BusEvent& event);

  // The pause before the next reconnect attempt.
  int NextRetryMs() const { return retryMs_; }

 private:
  enum class Want { Nothing, Play, Pause };

  void Connect(bool reconnect);
  void WatchSound();
  void Starved();
  void Lost();
  void GiveUp();
  void OnTimer(int id);
  void StopTimers();
  // Each returns false when a handler of the event changed the player's
  // course (stopped it, gave it other media...): the caller then stops.
  bool SetPlayState(int state);
  bool SetOpenState(int state);
  bool RaiseBuffering(bool start);

  PipelinePort& pipeline_;
  TimerHost& timers_;
  std::string versionText_;
  MediaPlayerEvents events_;

  std::string url_;
  bool autoStart_ = true;
  int volume_ = 50;
  bool mute_ = false;

  Want want_ = Want::Nothing;
  bool open_ = false;          // the pipeline holds a stream of ours
  bool bufferLow_ = false;     // the network buffer is refilling: hold PAUSED
  bool askedPlaying_ = false;  // what we last asked the pipeline for
  bool bufferingShown_ = false;  // Buffering(true) raised, Buffering(false) not yet
  bool played_ = false;        // reached playing since the listener's start
  bool starved_ = false;       // held in pause because no sound arrived
  std::uint64_t soundSeen_ = 0;
  int quietTicks_ = 0;
  int retryMs_;
  unsigned course_ = 0;        // changes whenever the player takes a new course
  int playState_;
  int openState_;
};

}  // namespace brio::player
