// What the main window's logic asks of the rest of the player. Each interface
// is served by the subsystem that owns the work; MainWindowLogic holds no
// protocol, skin or player code of its own.
#pragma once

#include "mainwnd/ServerClock.h"

#include <cstdint>
#include <string>

namespace brio {

// The broadcaster's servers and the schedules fetched from them.
class ServerDataPort {
 public:
  virtual ~ServerDataPort() = default;
  // Fills both clocks from the server's date; false leaves them unchanged.
  virtual bool RequestServerDate(ServerClock& clock) = 0;
  virtual void LoadSchedule() = 0;
  virtual void FetchPiraSchedule() = 0;
  // Index of the programme on air for (weekday, channel, hour * 100 + minute), or -1.
  virtual int FindProgramme(int weekday, int channel, int timeKey) = 0;
  virtual int FindPiraProgramme(int weekday, int channel, int timeKey) = 0;
  virtual void RegisterPresence() = 0;
  virtual void UnregisterPresence() = 0;
  virtual void CheckNotice() = 0;
};

// Playback of the channels and of on-demand media.
class PlaybackPort {
 public:
  virtual ~PlaybackPort() = default;
  // The channel change: asks for the channel's stream and (re)starts it;
  // notPlaying tells it the player is not playing now.
  virtual void RunChannelChange(int channel, bool notPlaying) = 0;
  virtual bool IsPlaying() const = 0;
  virtual void MarkChannelSelected(int channel) = 0;
  virtual void UpdatePiraButtons(int piraProgramme) = 0;
  // The ticker finished a pass (both parameters non-zero: show the current item again).
  virtual void NextTickerText(std::intptr_t wParam, std::intptr_t lParam) = 0;
  virtual void SetMuted(bool muted) = 0;
  // Volume 0..100 on every player slot and the Pira view's player.
  virtual void ApplyVolume(int volume) = 0;
  // Volume 0 at once on the current channel's player and the second player.
  virtual void Silence() = 0;
  // On-demand media: position in seconds, seek, and the play button's face.
  virtual double VodPositionSeconds() = 0;
  virtual void SeekVod(double seconds) = 0;
  virtual void ShowPlayFace() = 0;
};

// The window side: what the widgets show.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void ShowClockText(const std::string& text) = 0;
  virtual void SetTrayImage(int iconId) = 0;
  virtual void SetVolumeSliders(int position) = 0;
  virtual void SetSeekSliders(int position) = 0;
  virtual void ApplyOpacity(std::uint8_t opacity) = 0;
  virtual void TrayNotification(std::intptr_t wParam, std::intptr_t lParam) = 0;
  virtual void TrayMenu(std::intptr_t lParam) = 0;
  virtual void SendComposedMessage() = 0;
  virtual void RestartTextDisplays() = 0;
  virtual void OpenComposeWindow() = 0;
  // The hover balloon near the pointer; it stays until CloseBalloon.
  virtual void ShowBalloon(const std::string& text) = 0;
  virtual void CloseBalloon() = 0;
  // The latched feature buttons of both layouts go up again.
  virtual void ReleaseFeatureButtons() = 0;
  // Activation request after start-up: show the window or bring it to the front.
  virtual void ShowFromActivation() = 0;
  // Activation request during start-up: the progress window or the login dialog comes forward.
  virtual void BringStartupWindowToFront() = 0;
  // Ends the main window's run with this exit code.
  virtual void Quit(int exitCode) = 0;
};

// The desktop-gadget host. None exists on this desktop: every call reports so.
class GadgetHostPort {
 public:
  virtual ~GadgetHostPort() = default;
  virtual bool CreateHostObject() = 0;
  virtual void ReleaseHostObject() = 0;
  virtual bool HostRunning() = 0;
  virtual void RegisterPlayer() = 0;
  virtual void PlayerLeaves() = 0;
};

}  // namespace brio
