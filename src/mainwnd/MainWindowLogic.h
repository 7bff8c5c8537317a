// The main window's behaviour without its widgets: its state, the window
// timers, the private messages, the exit request and save-and-exit.
// CMiniQIVDlg forwards to it; tests drive it with fakes and a manual clock.
#pragma once

#include "app/Settings.h"
#include "mainwnd/MainWindowIds.h"
#include "mainwnd/MainWindowPorts.h"
#include "mainwnd/ServerClock.h"
#include "platform/Poster.h"
#include "platform/TickClock.h"
#include "platform/TimerHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brio {

struct MainWindowState {
  int currentChannel = mainwnd::kNoChannel;
  int lastLiveChannel = 1;
  int pendingChannel = mainwnd::kNoChannel;
  std::array<int, 9> channelStatus{1, 1, 1, 1, 1, 1, 1, 1, 1};
  int volume = 80;
  bool muted = false;
  bool playing = false;
  bool trayBlinkPhase = false;
  bool visible = true;
  int big = 1;  // 1 the normal layout, anything else the small one
  std::uint8_t opacity = 255;
  bool initialised = false;
  bool versionOk = false;
  bool loggedIn = false;
  bool gadgetStart = false;
  bool gadgetMode = false;
  bool pendingActivation = false;
  bool composeOpen = false;
  // On-demand media: VOD mode (played in the Pira view) and the on-demand slot.
  bool vodMode = false;
  bool onDemand = false;
  double vodDurationSeconds = 0;
  int refreshCounter = 0;
  int currentProgramme = -1;
  int currentPiraProgramme = -1;
  // The ticker reads the operator's test file instead of the programme's.
  bool tickerTestSource = false;
};

struct MainWindowPorts {
  ServerDataPort& server;
  PlaybackPort& playback;
  WindowPort& window;
  GadgetHostPort& gadget;
};

class MainWindowLogic {
 public:
  MainWindowLogic(MainWindowPorts ports, TimerHost& timers, const TickClock& clock, Poster& poster,
                  SettingsStore& store, Settings settings, bool gadgetStart);

  MainWindowLogic(const MainWindowLogic&) = delete;
  MainWindowLogic& operator=(const MainWindowLogic&) = delete;

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }
  Settings& CurrentSettings() { return settings_; }
  const Settings& CurrentSettings() const { return settings_; }
  ServerClock& Clock() { return clock_; }
  HourlyPresence& Presence() { return presence_; }

  // Private messages travel through the queue: Post returns at once and the
  // handler runs later from the event loop, in the order posted.
  void Post(int message, std::intptr_t wParam, std::intptr_t lParam);
  // The handler of a private message.
  void HandleMessage(int message, std::intptr_t wParam, std::intptr_t lParam);
  void OnTimer(int id);

  // The copy-data request of another program; only the exit request acts.
  void OnCopyData(std::uint32_t dwData, std::string_view data);
  static bool IsExitRequest(std::uint32_t dwData, std::string_view data);

  // Fetches the server date and takes the broadcast snapshot; the calendar
  // clock's timer starts when a date arrived.
  void FetchServerDate();
  // Start-up's last step: the initialised flag and a pending activation.
  void FinishStartup();
  // The middle button: switches the ticker's source, only for the staff
  // accounts the operator names. True when it switched.
  bool ToggleTickerTestSource(const std::vector<std::string>& staffIds);

  // The hover balloon with a text (a feature button's name, a focus
  // position's text); timer 180 closes it after three seconds.
  void ShowBalloon(const std::string& text);

  // The one normal way out: stores the settings and quits with code 18.
  void SaveAndExit();
  bool Exited() const { return exited_; }

 private:
  void OnRefreshTimer();
  void OnClockTimer();
  void OnProgrammeTimer();
  void OnChannelChangeTimer();
  void OnBalloonTimer();
  void OnVodTimer();
  void OnReopenComposeTimer();
  void OnGadgetWatchTimer();
  void OnGadgetRegisterTimer();
  void OnActivation(bool gadget);

  MainWindowPorts ports_;
  TimerHost& timers_;
  const TickClock& tick_;
  Poster& poster_;
  SettingsStore& store_;
  Settings settings_;
  MainWindowState state_;
  ServerClock clock_;
  HourlyPresence presence_;
  bool exited_ = false;
};

}  // namespace brio
