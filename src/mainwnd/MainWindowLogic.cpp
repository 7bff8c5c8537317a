/*
 * Runs the main window's behaviour against abstract ports. Private messages arrive through Post
 * and HandleMessage. Every window timer arrives through the TimerHost handler registered in the
 * constructor and is dispatched by OnTimer; each one-shot handler stops its timer and starts it
 * again when it wants another tick. State lives in state_, saved preferences in settings_, and the
 * server date and broadcast clock in clock_. Start-up must end with FinishStartup, which replays a
 * gadget activation that came too early. SaveAndExit sets exited_, after which messages, timers
 * and copy-data requests are ignored.
 */
#include "mainwnd/MainWindowLogic.h"

#include <algorithm>
#include <cstring>

namespace brio {

using namespace mainwnd;

MainWindowLogic::MainWindowLogic(MainWindowPorts ports, TimerHost& timers, const TickClock& clock,
                                 Poster& poster, SettingsStore& store, Settings settings,
                                 bool gadgetStart)
    : ports_(ports),
      timers_(timers),
      tick_(clock),
      poster_(poster),
      store_(store),
      settings_(std::move(settings)) {
  // The state starts from the stored settings; lastLiveChannel takes the stored channel so
  // SaveAndExit can fall back to it when the on-demand slot is current.
  state_.gadgetStart = gadgetStart;
  state_.volume = settings_.volume;
  state_.opacity = settings_.opacity;
  state_.lastLiveChannel = settings_.channel;
  // Every timer the host fires comes back through OnTimer; the lambda holds this, so the host must
  // not fire after this object is gone.
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

void MainWindowLogic::Post(int message, std::intptr_t wParam, std::intptr_t lParam) {
  // The message and its arguments are captured by value, so the handler sees them as they were
  // when posted.
  poster_.Post([this, message, wParam, lParam] { HandleMessage(message, wParam, lParam); });
}

void MainWindowLogic::HandleMessage(int message, std::intptr_t wParam, std::intptr_t lParam) {
  if (exited_) return;
  switch (message) {
    case kMsgTrayNotify:
      ports_.window.TrayNotification(wParam, lParam);
      break;
    case kMsgSetVolume: {
      if (wParam <= 0) break;  // a slider without a scale has nothing to say
      const auto position = static_cast<int>(lParam);
      // The position becomes a percentage of the scale: position 30 on a scale of 60 gives 50, and
      // a position past the scale is clamped to 100.
      state_.volume = std::clamp(static_cast<int>(lParam * 100 / wParam), 0, 100);
      // Moving the slider ends a mute, so the slider and the sound agree.
      if (state_.muted) {
        state_.muted = false;
        ports_.playback.SetMuted(false);
      }
      // The sliders get the raw position, the playback the percentage.
      ports_.window.SetVolumeSliders(position);
      ports_.playback.ApplyVolume(state_.volume);
      break;
    }
    case kMsgTrayMenu:
      ports_.window.TrayMenu(lParam);
      break;
    case kMsgTickerPassDone:
      ports_.playback.NextTickerText(wParam, lParam);
      break;
    case kMsgSendComposed:
      ports_.window.SendComposedMessage();
      break;
    case kMsgRestartTexts:
      ports_.window.RestartTextDisplays();
      break;
    case kMsgSeek: {
      if (wParam <= 0) break;
      const auto position = static_cast<int>(lParam);
      // The percentage is truncated too: position 1 on a scale of 3 gives 33.
      const std::intptr_t percent = lParam * 100 / wParam;
      ports_.window.SetSeekSliders(position);
      // Whole seconds of the duration, in integers: 50 % of 61.9 s is 30 s.
      const auto duration = static_cast<std::intptr_t>(state_.vodDurationSeconds);
      ports_.playback.SeekVod(static_cast<double>(percent * duration / 100));
      break;
    }
    case kMsgActivate:
      // An lParam of 1 marks an activation from the gadget host; any other value a plain one.
      OnActivation(lParam == 1);
      break;
    case kMsgSetOpacity:
      // Only the low byte of wParam counts, raised to at least 35: 0x120 gives 0x20, which is 32,
      // and so 35.
      state_.opacity = static_cast<std::uint8_t>(std::max(static_cast<int>(wParam & 0xFF), kMinOpacity));
      ports_.window.ApplyOpacity(state_.opacity);
      break;
    default:
      break;
  }
}

void MainWindowLogic::OnActivation(bool gadget) {
  // Before FinishStartup a gadget activation is only remembered; FinishStartup replays it.
  if (!state_.initialised) {
    if (gadget) state_.pendingActivation = true;
    ports_.window.BringStartupWindowToFront();
    return;
  }
  if (gadget) {
    ports_.gadget.ReleaseHostObject();
    // The host object is recreated on each gadget activation; gadget mode is entered only when
    // creation succeeds and the program was started as a gadget, and nothing here clears it again.
    if (ports_.gadget.CreateHostObject() && state_.gadgetStart) {
      state_.gadgetMode = true;
    }
    // Registration waits 500 ms; OnGadgetRegisterTimer then starts the host watch.
    if (state_.gadgetMode) timers_.Start(kTimerGadgetRegister, kGadgetRegisterMs);
  }
  ports_.window.ShowFromActivation();
}

void MainWindowLogic::FinishStartup() {
  // The flag is set before the replay so that OnActivation takes the initialised path instead of
  // remembering the activation once more.
  state_.initialised = true;
  if (state_.pendingActivation) {
    state_.pendingActivation = false;
    OnActivation(true);
  }
}

void MainWindowLogic::OnTimer(int id) {
  if (exited_) return;
  switch (id) {
    case kTimerRefresh: OnRefreshTimer(); break;
    case kTimerClock: OnClockTimer(); break;
    case kTimerProgramme: OnProgrammeTimer(); break;
    case kTimerChannelChange: OnChannelChangeTimer(); break;
    case kTimerBalloon: OnBalloonTimer(); break;
    case kTimerVodProgress: OnVodTimer(); break;
    case kTimerReopenCompose: OnReopenComposeTimer(); break;
    case kTimerGadgetWatch: OnGadgetWatchTimer(); break;
    case kTimerGadgetRegister: OnGadgetRegisterTimer(); break;
    default: break;
  }
}

void MainWindowLogic::FetchServerDate() {
  // The snapshot is taken even when no date arrived; only the calendar clock's timer depends on
  // success.
  if (ports_.server.RequestServerDate(clock_)) {
    clock_.FormatTexts();
    timers_.Start(kTimerClock, kClockPeriodMs);
  }
  clock_.TakeSnapshot(tick_.Now());
}

void MainWindowLogic::OnRefreshTimer() {
  // The timer fires every 60 s, but the first five ticks only count: the sixth, six minutes on,
  // refetches the date, the schedule and the Pira schedule and resets the count.
  if (++state_.refreshCounter <= 5) return;
  timers_.Stop(kTimerRefresh);
  FetchServerDate();
  ports_.server.LoadSchedule();
  ports_.server.FetchPiraSchedule();
  state_.refreshCounter = 0;
  timers_.Start(kTimerRefresh, kRefreshPeriodMs);
}

void MainWindowLogic::OnClockTimer() {
  // Stopped at once and started again at the end, so the clock is rearmed only after this tick's
  // work.
  timers_.Stop(kTimerClock);
  clock_.TickCalendar(tick_.Now());
  ports_.window.ShowClockText(clock_.dateTimeText);
  if (state_.playing) {
    // While playing, the tray picture alternates each second between the normal and the blink
    // picture.
    state_.trayBlinkPhase = !state_.trayBlinkPhase;
    ports_.window.SetTrayImage(state_.trayBlinkPhase ? kIconTrayBlink : kIconTray);
  }
  if (presence_.Due(clock_.calendar.hour, clock_.calendar.minute, clock_.calendar.second)) {
    ports_.server.RegisterPresence();
  }
  timers_.Start(kTimerClock, kClockPeriodMs);
}

void MainWindowLogic::OnProgrammeTimer() {
  timers_.Stop(kTimerProgramme);
  const int key = clock_.AdvanceBroadcast(tick_.Now());
  const int weekday = clock_.broadcast.weekday;
  const int channel = state_.currentChannel;
  const int programme = ports_.server.FindProgramme(weekday, channel, key);
  // A change is a found programme that differs from the current one or arrives when none was
  // current, or no programme found while one was current: current -1 and found 3 is a change,
  // current 3 and found -1 too, both -1 is not.
  const bool changed = programme >= 0 ? (programme != state_.currentProgramme || state_.currentProgramme == -1)
                                      : state_.currentProgramme != -1;
  if (changed) {
    ports_.playback.MarkChannelSelected(channel);
    // In VOD mode the channel is only marked; the stream is left alone, as are the Pira buttons
    // below.
    if (!state_.vodMode) ports_.playback.RunChannelChange(channel, false);
  }
  const int pira = ports_.server.FindPiraProgramme(weekday, channel, key);
  if (!state_.vodMode) ports_.playback.UpdatePiraButtons(pira);
  timers_.Start(kTimerProgramme, kProgrammePeriodMs);
}

void MainWindowLogic::OnChannelChangeTimer() {
  timers_.Stop(kTimerChannelChange);
  // The second argument is true when nothing is playing at the moment the deferred change runs.
  ports_.playback.RunChannelChange(state_.pendingChannel, !ports_.playback.IsPlaying());
}

void MainWindowLogic::ShowBalloon(const std::string& text) {
  // An empty text, such as FocusRing's for no position, shows nothing and starts no timer.
  if (text.empty()) return;
  ports_.window.ShowBalloon(text);
  timers_.Start(kTimerBalloon, kBalloonMs);
}

void MainWindowLogic::OnBalloonTimer() {
  timers_.Stop(kTimerBalloon);
  ports_.window.CloseBalloon();
  // Closing also puts the channel buttons back to the current channel and releases pressed feature
  // buttons.
  ports_.playback.MarkChannelSelected(state_.currentChannel);
  ports_.window.ReleaseFeatureButtons();
}

void MainWindowLogic::OnVodTimer() {
  timers_.Stop(kTimerVodProgress);
  const double position = ports_.playback.VodPositionSeconds();
  const double duration = state_.vodDurationSeconds;
  // Position 30 s of 120 s gives 25; a zero duration gives 0 instead of dividing by zero.
  const int percent = duration > 0 ? static_cast<int>(std::clamp(position * 100 / duration, 0.0, 100.0)) : 0;
  ports_.window.SetSeekSliders(percent);
  // Any position other than exactly 0 rearms the poll; a position of 0 is taken as the end of
  // playback.
  if (position != 0) {
    timers_.Start(kTimerVodProgress, kVodPeriodMs);
    return;
  }
  // The play face is shown only for the on-demand slot; all playback flags then clear and the tray
  // stops on the normal picture.
  if (state_.onDemand) ports_.playback.ShowPlayFace();
  state_.onDemand = false;
  state_.vodMode = false;
  state_.playing = false;
  ports_.window.SetTrayImage(kIconTray);
}

void MainWindowLogic::OnReopenComposeTimer() {
  timers_.Stop(kTimerReopenCompose);
  // Reopened only in the normal layout and while the window is visible.
  if (state_.big == 1 && state_.visible) ports_.window.OpenComposeWindow();
}

void MainWindowLogic::OnGadgetWatchTimer() {
  // Polled every second; once the host is gone the watch stops and the program saves and exits.
  if (ports_.gadget.HostRunning()) return;
  timers_.Stop(kTimerGadgetWatch);
  SaveAndExit();
}

void MainWindowLogic::OnGadgetRegisterTimer() {
  timers_.Stop(kTimerGadgetRegister);
  ports_.gadget.RegisterPlayer();
  timers_.Start(kTimerGadgetWatch, kGadgetWatchMs);
}

bool MainWindowLogic::ToggleTickerTestSource(const std::vector<std::string>& staffIds) {
  const std::string& id = settings_.id;
  // Switches only for a logged-in user whose non-empty id is in the list.
  if (!state_.loggedIn || id.empty() || std::find(staffIds.begin(), staffIds.end(), id) == staffIds.end()) {
    return false;
  }
  state_.tickerTestSource = !state_.tickerTestSource;
  return true;
}

bool MainWindowLogic::IsExitRequest(std::uint32_t dwData, std::string_view data) {
  if (dwData != kExitRequestTag) return false;
  // The text is taken as a NUL-terminated string into 256 bytes: whatever
  // follows a NUL, and anything beyond 255 bytes, is not part of it.
  const std::string_view text = data.substr(0, std::min(data.find('\0'), std::size_t{255}));
  // "BRIO_EXIT" followed by a NUL and anything else is a request; "BRIO_EXITS" is not, since
  // without a NUL the whole text up to 255 bytes is compared.
  return text == "BRIO_EXIT";
}

void MainWindowLogic::OnCopyData(std::uint32_t dwData, std::string_view data) {
  if (!exited_ && IsExitRequest(dwData, data)) SaveAndExit();
}

void MainWindowLogic::SaveAndExit() {
  if (exited_) return;
  // Set first, so this runs once and every later message, timer or copy-data request is ignored.
  exited_ = true;
  ports_.server.UnregisterPresence();
  ports_.playback.Silence();
  if (state_.gadgetMode) {
    timers_.Stop(kTimerGadgetWatch);
    timers_.Stop(kTimerGadgetRegister);
    ports_.gadget.PlayerLeaves();
  }
  timers_.Stop(kTimerVodProgress);

  Settings& s = settings_;
  // option7 is 1 when the window is hidden, option8 is 1 in the small layout.
  s.option7 = state_.visible ? 0 : 1;
  s.option8 = state_.big != 1 ? 1 : 0;
  if (state_.gadgetMode) ports_.gadget.ReleaseHostObject();
  s.volume = std::min(state_.volume, 100);
  // The on-demand slot is not a channel to come back to: the live channel
  // played before it is stored instead. Before any channel was chosen the
  // stored channel stays as it was.
  int channel = state_.currentChannel;
  if (channel == kOnDemandChannel) channel = state_.lastLiveChannel;
  // With currentChannel 8 and lastLiveChannel 3, channel 3 is stored; any other value above 7 is
  // stored as 1.
  if (channel > 7) channel = 1;
  if (channel >= 0) {
    state_.lastLiveChannel = channel;
    s.channel = channel;
  }
  s.opacity = state_.opacity;
  s.option9 = state_.composeOpen ? 1 : 0;
  // The settings are stored before Quit ends the program with exit code 18.
  store_.Store(s, state_.gadgetMode);
  ports_.window.Quit(kExitCodeSaved);
}

}  // namespace brio
