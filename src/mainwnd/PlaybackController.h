// Channel selection and the playback commands of the main window: the
// deferred channel change, play channel, stop, play/pause, volume, mute and
// seek on the player control, the status texts that follow the player's
// events, the programme refresh with its title lines, and the ticker while a
// channel plays. Plain C++: the player control, the server side and the
// widgets are reached through the interfaces below.
#pragma once

#include "mainwnd/ChannelTable.h"
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/MainWindowPorts.h"
#include "player/MediaPlayer.h"

#include <string>

namespace brio {

// What the channel logic asks of the server side.
class ChannelServer {
 public:
  struct Answer {
    int code = 1;  // 0: the channel may play
    std::string text;  // the stream address, or the server's message
  };
  struct TickerItem {
    std::string text;
    int speed = 20;
    int mode = 1;
    int passCount = 1;
  };
  struct Programme {
    int index = -1;
    std::string title;
    std::string pageAddress;
  };
  virtual ~ChannelServer() = default;
  // Channel number 1..8; a refusal is shown in a box when showRefusal.
  virtual Answer RequestChannelInfo(int channelNumber, bool showRefusal) = 0;
  // The ticker list: back to its start, its cycle counter, the next item.
  virtual void ResetTicker() = 0;
  virtual void ResetTickerCycle() = 0;
  // False when there is no item to show.
  virtual bool NextTicker(bool advance, int channelIndex, TickerItem& item) = 0;
  // The programme on air on the channel now; false when none.
  virtual bool ProgrammeNow(int channel, Programme& programme) = 0;
  // The Pira state of the channel now: 1 on air, 0 a schedule but nothing now, -1 none.
  virtual int PiraStateNow(int channel) = 0;
  // The page shown for a channel without a programme on air.
  virtual std::string NoProgrammePage(int channel) = 0;
};

// What the channel logic shows.
class ChannelView {
 public:
  virtual ~ChannelView() = default;
  // Ticker: its normal content (an item of the ticker list or a message),
  // a status text shown over it, and the return to the normal content.
  virtual void ShowTickerItem(const std::string& text, int speed, int mode) = 0;
  virtual void ShowStatus(const std::string& text, int speed, int mode) = 0;
  virtual void TickerToNormal() = 0;
  virtual bool HasTicker() const = 0;
  virtual void SelectChannelButton(int channel) = 0;  // both layouts; -1 none
  // Pira buttons of both layouts: face (0 or 1), enabled, tooltip.
  virtual void SetPiraButtons(int face, bool enabled, const std::string& tooltip) = 0;
  virtual void SetPlayFace(bool pauseFace) = 0;
  virtual void SetSeekSliders(int position, bool enabled) = 0;
  virtual void SetMuteButtons(bool muted, const std::string& tooltip) = 0;
  virtual void SetTitleLines(const std::string& line1, const std::string& line2, const std::string& line3) = 0;
  // The window title, also the tray icon's tooltip.
  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void SetFeatureTooltips(const std::string& information, const std::string& write) = 0;
  // The programme's information page in the window's content view.
  virtual void ShowProgrammePage(const std::string& address) = 0;
  // After every programme refresh: whether a programme is on air (the
  // windows that need one are hidden without it and come back with it).
  virtual void ProgrammeRefreshed(bool /*onAir*/) {}
  virtual void SetTrayImage(int iconId) = 0;
};

// Waits without running the event loop, as the player's 100 ms pauses do.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void SleepMs(int milliseconds) = 0;
};

class BlockingSleeper final : public Sleeper {
 public:
  void SleepMs(int milliseconds) override;
};

// The three status texts and the others the channel logic shows.
namespace status_text {
inline constexpr char kChannelChanging[] = "채널 변경 중입니다.";
inline constexpr char kChannelInformation[] =
    "채널 정보 수신 중... 잠시만 기다려 주세요.          채널 정보 수신 중... 잠시만 기다려 주세요.          "
    "채널 정보 수신 중... 잠시만 기다려 주세요.          장시간 연결이 지연되면  채널 버튼을 다시 한 번 "
    "클릭해주세요.";
inline constexpr char kBuffering[] =
    "버퍼링 중입니다. 잠시만 기다려 주세요.          버퍼링 중입니다. 잠시만 기다려 주세요.          버퍼링 "
    "중입니다. 잠시만 기다려 주세요.          버퍼링이 장시간 지속되면 채널 버튼을 다시 한 번 클릭해주세요.";
inline constexpr char kNetworkDelay[] =
    "네트워크 사정으로 인하여 접속이 지연되고 있습니다. 잠시만 기다려 주세요. 이용에 불편을 드려 죄송합니다.     "
    "     네트워크 사정으로 인하여 접속이 지연되고 있습니다. 잠시만 기다려 주세요. 이용에 불편을 드려 "
    "죄송합니다.          끊김 현상이 장시간 지속되면 채널 버튼을 다시 한 번 클릭해주세요.";
inline constexpr char kNoTicker[] = "채널 정보 수신에 실패하였습니다. 채널 버튼을 다시 한번 클릭해주세요.";
inline constexpr int kStatusSpeed = 20;
}  // namespace status_text

// The three title lines of a programme title with the markers "[1]", "[2]", "[3]".
struct TitleParts {
  std::string first, second, third;
  bool operator==(const TitleParts&) const = default;
};
TitleParts SplitTitle(const std::string& title);
// The title with "[1]" removed and "[2]", "[3]" each replaced by one space.
std::string PlainTitle(const std::string& title);

class PlaybackController final : public PlaybackPort {
 public:
  PlaybackController(MainWindowLogic& logic, player::MediaPlayer& mainPlayer, player::MediaPlayer& secondPlayer,
                     ChannelServer& server, ChannelView& view, TimerHost& timers, Sleeper& sleeper,
                     bool korean);

  // Wires the players' events to the status texts.
  void ConnectPlayerEvents();

  // Commands.
  void ChannelButtonClick(int channel);
  void NextChannel();
  void PreviousChannel();
  void Stop();
  void PlayPause();
  void ToggleMute();
  void VolumeStep(int delta);
  // The programme's titles, page and Pira buttons again (a new skin has its
  // own page folder); nothing before a channel was chosen.
  void RefreshProgramme();
  // On-demand media that the probe accepted: its duration for seeking and the
  // progress, the name shown after "[AOD]", then the on-demand slot's button
  // click, whose channel change starts it.
  void StartOnDemand(const std::string& address, double durationSeconds, const std::string& name);

  // PlaybackPort
  void RunChannelChange(int channel, bool notPlaying) override;
  bool IsPlaying() const override;
  void MarkChannelSelected(int channel) override;
  void UpdatePiraButtons(int piraProgramme) override;
  void NextTickerText(std::intptr_t wParam, std::intptr_t lParam) override;
  void SetMuted(bool muted) override;
  void ApplyVolume(int volume) override;
  void Silence() override;
  double VodPositionSeconds() override;
  void SeekVod(double seconds) override;
  void ShowPlayFace() override;

  // The player's events.
  void OnOpenStateChange(int state);
  void OnPlayStateChange(int state);
  void OnBuffering(bool start);

  int PiraState() const { return piraState_; }

 private:
  const char* Text(const char* ko, const char* en) const { return korean_ ? ko : en; }
  std::string ChannelName(int channel) const;
  void PlayChannel(int start, int stopSlot);
  // Channel-change steps 2.2 to 2.5 for the current channel.
  bool StartCurrentChannel(int channel, bool showRefusal);
  void ShowTickerItem(bool advance);
  void ShowChannelInformation();
  void ProgrammeRefresh();
  void ApplyPira(int state);

  // The main window's state, read through the logic at each use: the
  // controller may be made before the logic it serves.
  MainWindowState& S() { return logic_.State(); }
  const MainWindowState& S() const { return logic_.State(); }

  MainWindowLogic& logic_;
  player::MediaPlayer& player_;
  player::MediaPlayer& second_;
  ChannelServer& server_;
  ChannelView& view_;
  TimerHost& timers_;
  Sleeper& sleeper_;
  bool korean_;

  // Status-text flags.
  bool statusShown_ = false;
  bool channelInfoShown_ = false;
  bool networkDelayPending_ = false;
  bool hasPlayed_ = false;
  bool mediaOpened_ = false;
  int lastPlayState_ = 0;
  int lastOpenState_ = 0;
  bool restartOnStop_ = false;
  bool playShowsPause_ = false;
  int piraState_ = -2;  // no face applied yet
  int tickerPasses_ = 0;
  int tickerPassCount_ = 1;
  std::string onDemandName_;
};

}  // namespace brio
