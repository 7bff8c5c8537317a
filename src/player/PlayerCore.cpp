#include "player/PlayerCore.h"

#include "player/PlayerIds.h"

#include <algorithm>

// How the pipeline's messages become the control's states
// ------------------------------------------------------
// Operation or message                 open state          play state / event
// URL put, non-empty                   8 media changing    10 ready (then play if autoStart)
// URL put, empty                       6 no media          10 ready
// play (stream not open)               10 media connecting 7 waiting
// STREAM_START, first BUFFERING        12 media opening
// pipeline reached PAUSED (prerolled)  13 media open (after 12)
// BUFFERING < 100 %, listener wants    -                   6 buffering, Buffering(true) once;
//   to play                                                the pipeline is held in PAUSED
// BUFFERING 100 %                      -                   the pipeline is sent to PLAYING
// no sound reached the output for       -                   6 buffering, Buffering(true); the
//   0.3 s while playing                                    pipeline is held in PAUSED until
//                                                          sound arrives and 1 s more gathered
// pipeline reached PLAYING             -                   Buffering(false) if raised, 3 playing
// pause                                -                   2 paused
// stop                                 unchanged           1 stopped
// EOS of a medium with a duration      -                   8 media ended, 1 stopped
// ERROR, a stream collection without   -                   before the stream ever played:
//   sound, EOS of a live stream, or no                     6 no media, 1 stopped;
//   PLAYING within the time limit                          after it played: reconnect
// Reconnect: the stream is dropped, the player shows 6 buffering with Buffering(true) and
// opens the address again after 1 s, 2 s, 4 s, ... up to 30 s between attempts; each attempt
// reports 10, 12, 13 and finally 3 playing like a first connection. A stream that plays for
// 10 s starts over with the 1 s pause. Stop, pause and new media end the attempts.
//
// Buffering policy: a connection plays as soon as its first sound is decoded (playbin3 does
// not wait for a full network buffer), so a live channel is heard within a fraction of a
// second. Once playing, the engine watches the sound reaching the output: when it stops for
// 0.3 s the pipeline is held in PAUSED (the clock stops with it) and plays on one second after
// sound comes back, so a stall is heard as a pause, never as skipped sound. BUFFERING messages,
// when an element posts them, hold the pipeline in PAUSED below 100 % as usual.

namespace brio::player {

PlayerCore::PlayerCore(PipelinePort& pipeline, TimerHost& timers, std::string versionText)
    : pipeline_(pipeline),
      timers_(timers),
      versionText_(std::move(versionText)),
      retryMs_(kRetryFirstMs),
      playState_(kPlayStateUndefined),
      openState_(kOpenStateUndefined) {
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

PlayerCore::~PlayerCore() {
  StopTimers();
  timers_.SetHandler({});
}

void PlayerCore::StopTimers() {
  timers_.Stop(kTimerRetry);
  timers_.Stop(kTimerStall);
  timers_.Stop(kTimerSteady);
  timers_.Stop(kTimerSoundWatch);
  timers_.Stop(kTimerRefill);
  starved_ = false;
}

bool PlayerCore::SetPlayState(int state) {
  if (state == playState_) return true;
  playState_ = state;
  const unsigned course = course_;
  if (events_.playStateChange) events_.playStateChange(state);
  return course == course_;
}

bool PlayerCore::SetOpenState(int state) {
  if (state == openState_) return true;
  openState_ = state;
  const unsigned course = course_;
  if (events_.openStateChange) events_.openStateChange(state);
  return course == course_;
}

bool PlayerCore::RaiseBuffering(bool start) {
  if (start == bufferingShown_) return true;
  bufferingShown_ = start;
  const unsigned course = course_;
  if (events_.buffering) events_.buffering(start);
  return course == course_;
}

void PlayerCore::SetUrl(const std::string& url) {
  ++course_;
  StopTimers();
  pipeline_.Close();
  open_ = false;
  want_ = Want::Nothing;
  bufferLow_ = false;
  bufferingShown_ = false;
  played_ = false;
  retryMs_ = kRetryFirstMs;
  url_ = url;
  if (url_.empty()) {
    if (!SetOpenState(kOpenStateNoMedia)) return;
    SetPlayState(kPlayStateReady);
    return;
  }
  if (!SetOpenState(kOpenStateMediaChanging)) return;
  if (!SetPlayState(kPlayStateReady)) return;
  if (autoStart_) Play();
}

void PlayerCore::Play() {
  if (url_.empty()) return;
  if (open_) {
    if (want_ == Want::Play) return;  // already on its way
    ++course_;
    want_ = Want::Play;
    timers_.Start(kTimerStall, played_ ? kStallMs : kOpenTimeoutMs);
    if (!bufferLow_) {
      askedPlaying_ = true;
      pipeline_.SetPlaying(true);
    }
    return;
  }
  // A fresh start by the listener: the reconnect attempts start over.
  ++course_;
  StopTimers();
  want_ = Want::Play;
  played_ = false;
  retryMs_ = kRetryFirstMs;
  Connect(false);
}

void PlayerCore::Connect(bool reconnect) {
  const unsigned course = course_;
  open_ = true;
  bufferLow_ = false;
  askedPlaying_ = true;
  pipeline_.Open(url_, true);
  if (course != course_) return;  // the pipeline failed at once and said so
  timers_.Start(kTimerStall, played_ ? kStallMs : kOpenTimeoutMs);
  if (!SetOpenState(kOpenStateMediaConnecting)) return;
  if (!reconnect) SetPlayState(kPlayStateWaiting);
}

void PlayerCore::Stop() {
  ++course_;
  StopTimers();
  if (open_) pipeline_.Close();
  open_ = false;
  want_ = Want::Nothing;
  bufferLow_ = false;
  bufferingShown_ = false;
  SetPlayState(kPlayStateStopped);
}

void PlayerCore::Pause() {
  if (url_.empty()) return;
  ++course_;
  StopTimers();
  want_ = Want::Pause;
  bufferingShown_ = false;
  if (open_) {
    askedPlaying_ = false;
    pipeline_.SetPlaying(false);
  }
  SetPlayState(kPlayStatePaused);
}

double PlayerCore::CurrentPosition() const {
  if (!open_) return 0;
  return pipeline_.Position().value_or(0);
}

void PlayerCore::SetCurrentPosition(double seconds) {
  if (open_) pipeline_.Seek(std::max(0.0, seconds));
}

void PlayerCore::SetMute(bool mute) {
  mute_ = mute;
  pipeline_.SetMute(mute);
}

void PlayerCore::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  pipeline_.SetVolume(volume_);
}

void PlayerCore::OnBus(const BusEvent& event) {
  if (!open_) return;  // nothing of ours is open: a late message of a dropped stream
  switch (event.kind) {
    case BusEvent::Kind::StreamStart:
      if (openState_ == kOpenStateMediaConnecting) SetOpenState(kOpenStateMediaOpening);
      return;
    case BusEvent::Kind::Buffering:
      if (event.percent < 100) {
        bufferLow_ = true;
        if (want_ != Want::Play) return;
        if (askedPlaying_) {
          askedPlaying_ = false;
          pipeline_.SetPlaying(false);
        }
        if (!timers_.IsActive(kTimerStall)) {
          timers_.Start(kTimerStall, played_ ? kStallMs : kOpenTimeoutMs);
        }
        if (openState_ == kOpenStateMediaConnecting && !SetOpenState(kOpenStateMediaOpening)) return;
        if (!SetPlayState(kPlayStateBuffering)) return;
        RaiseBuffering(true);
      } else {
        bufferLow_ = false;
        if (want_ == Want::Play && !askedPlaying_ && !starved_) {
          askedPlaying_ = true;
          pipeline_.SetPlaying(true);
        }
      }
      return;
    case BusEvent::Kind::Prerolled:
      if (openState_ == kOpenStateMediaOpen) return;
      if (openState_ != kOpenStateMediaOpening && !SetOpenState(kOpenStateMediaOpening)) return;
      SetOpenState(kOpenStateMediaOpen);
      return;
    case BusEvent::Kind::Playing:
      if (want_ != Want::Play) return;
      timers_.Stop(kTimerStall);
      played_ = true;
      starved_ = false;
      soundSeen_ = pipeline_.SoundBuffers();
      quietTicks_ = 0;
      timers_.Start(kTimerSoundWatch, kSoundWatchMs);
      if (!timers_.IsActive(kTimerSteady)) timers_.Start(kTimerSteady, kSteadyMs);
      if (!RaiseBuffering(false)) return;
      SetPlayState(kPlayStatePlaying);
      return;
    case BusEvent::Kind::EndOfStream:
      if (want_ == Want::Play && !pipeline_.Duration()) {
        Lost();  // a live stream the server closed
        return;
      }
      ++course_;
      StopTimers();
      pipeline_.Close();
      open_ = false;
      want_ = Want::Nothing;
      bufferLow_ = false;
      bufferingShown_ = false;
      if (!SetPlayState(kPlayStateMediaEnded)) return;
      SetPlayState(kPlayStateStopped);
      return;
    case BusEvent::Kind::Error:
      if (want_ == Want::Play) {
        Lost();
      } else {
        GiveUp();
      }
      return;
  }
}

void PlayerCore::WatchSound() {
  if (want_ != Want::Play || !open_) return;
  const std::uint64_t seen = pipeline_.SoundBuffers();
  if (seen != soundSeen_) {
    soundSeen_ = seen;
    quietTicks_ = 0;
    if (starved_) {
      timers_.Start(kTimerRefill, kRefillMs);  // sound is back: gather some before playing on
      return;
    }
  } else if (!starved_ && playState_ == kPlayStatePlaying && ++quietTicks_ >= kStarvedTicks) {
    Starved();
    return;
  }
  timers_.Start(kTimerSoundWatch, kSoundWatchMs);
}

void PlayerCore::Starved() {
  starved_ = true;
  askedPlaying_ = false;
  pipeline_.SetPlaying(false);
  timers_.Start(kTimerStall, kStallMs);
  timers_.Start(kTimerSoundWatch, kSoundWatchMs);
  if (!SetPlayState(kPlayStateBuffering)) return;
  RaiseBuffering(true);
}

void PlayerCore::Lost() {
  if (!played_) {
    GiveUp();
    return;
  }
  ++course_;
  StopTimers();
  pipeline_.Close();
  open_ = false;
  bufferLow_ = false;
  timers_.Start(kTimerRetry, retryMs_);
  retryMs_ = std::min(retryMs_ * 2, kRetryMaxMs);
  if (!SetPlayState(kPlayStateBuffering)) return;
  RaiseBuffering(true);
}

void PlayerCore::GiveUp() {
  ++course_;
  StopTimers();
  pipeline_.Close();
  open_ = false;
  want_ = Want::Nothing;
  bufferLow_ = false;
  bufferingShown_ = false;
  if (!SetOpenState(kOpenStateNoMedia)) return;
  SetPlayState(kPlayStateStopped);
}

void PlayerCore::OnTimer(int id) {
  timers_.Stop(id);
  switch (id) {
    case kTimerRetry:
      if (want_ == Want::Play && !open_) {
        ++course_;
        Connect(true);
      }
      return;
    case kTimerStall:
      if (want_ == Want::Play && open_ && playState_ != kPlayStatePlaying) Lost();
      return;
    case kTimerSteady:
      if (playState_ == kPlayStatePlaying) retryMs_ = kRetryFirstMs;
      return;
    case kTimerSoundWatch:
      WatchSound();
      return;
    case kTimerRefill:
      if (want_ == Want::Play && open_ && starved_) {
        starved_ = false;
        if (!bufferLow_) {
          askedPlaying_ = true;
          pipeline_.SetPlaying(true);
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace brio::player
