// The media-player control as the player logic sees it: the operations and
// events of the embedded control, with its numbering of play and open states
// (PlayerIds.h). All calls and events happen on the GUI thread. Events may be
// raised from inside an operation (stop reports the stopped state at once).
#pragma once

#include <functional>
#include <string>

namespace brio::player {

struct MediaPlayerEvents {
  std::function<void(int state)> openStateChange;
  std::function<void(int state)> playStateChange;
  std::function<void(bool start)> buffering;  // true: buffering starts
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;

  virtual void SetEvents(MediaPlayerEvents events) = 0;

  // `URL`: the media address (UTF-8); the empty text drops the media.
  virtual std::string Url() const = 0;
  virtual void SetUrl(const std::string& url) = 0;

  // `controls`
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual double CurrentPosition() const = 0;  // seconds; 0 without media
  virtual void SetCurrentPosition(double seconds) = 0;

  // `settings`
  virtual void SetAutoStart(bool autoStart) = 0;
  virtual void SetMute(bool mute) = 0;
  virtual void SetVolume(int percent) = 0;  // 0..100, clamped

  virtual int PlayState() const = 0;
  virtual int OpenState() const = 0;
  virtual std::string VersionInfo() const = 0;
};

}  // namespace brio::player
