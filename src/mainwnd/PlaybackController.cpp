/*
 * Implements channel selection, playback commands and status texts on one main player. A button
 * click only records pendingChannel and restarts the channel-change timer. The change itself,
 * RunChannelChange, asks the server for the stream through StartCurrentChannel, restarts the
 * player, resets the ticker and refreshes the programme's titles, page and Pira buttons. The
 * player's open-state, play-state and buffering events, wired by ConnectPlayerEvents, drive flags
 * that decide which status text covers the ticker and when it returns to normal. The shared window
 * state is read through S() at each use.
 */
#include "mainwnd/PlaybackController.h"

#include "player/PlayerIds.h"

#include <chrono>
#include <thread>

namespace brio {

using namespace mainwnd;
using namespace player;

namespace {

// The search resumes just past the inserted text, so a replacement that contains 'what' is not
// rescanned. Joined occurrences can still survive: '&&&&' with '&' becomes '&&'.
void EraseAll(std::string& text, const std::string& what, const std::string& with = {}) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// The page stays the same, the player is told nothing: faces of the Pira buttons.
constexpr int kPiraFaceOn = 0;
constexpr int kPiraFaceOff = 1;
// Matches none of the states ApplyPira stores (1, 0 or -1), so the next ApplyPira call always
// applies a face.
constexpr int kPiraUnknown = -2;

}  // namespace

void BlockingSleeper::SleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Example: 'A[1]B[2]C[3]D' loses '[1]', then splits into first 'AB', second 'C' and third 'D'.
// Without '[2]', first stays empty. Without '[3]', second takes the rest and third stays empty.
// Only the first '[2]' and the first '[3]' split; later copies are erased.
TitleParts SplitTitle(const std::string& title) {
  std::string text = title;
  EraseAll(text, "[1]");
  TitleParts parts;
  std::string rest = text;
  if (const auto at = text.find("[2]"); at != std::string::npos) {
    parts.first = text.substr(0, at);
    rest = text.substr(at + 3);
    EraseAll(rest, "[2]");
  }
  if (const auto at = rest.find("[3]"); at != std::string::npos) {
    parts.second = rest.substr(0, at);
    parts.third = rest.substr(at + 3);
    EraseAll(parts.third, "[3]");
  } else {
    parts.second = rest;
  }
  return parts;
}

// Example: 'A[1]B[2]C[3]D' gives 'AB C D'.
std::string PlainTitle(const std::string& title) {
  std::string text = title;
  EraseAll(text, "[1]");
  EraseAll(text, "[2]", " ");
  EraseAll(text, "[3]", " ");
  return text;
}

PlaybackController::PlaybackController(MainWindowLogic& logic, MediaPlayer& mainPlayer, MediaPlayer& secondPlayer,
                                       ChannelServer& server, ChannelView& view, TimerHost& timers,
                                       Sleeper& sleeper, bool korean)
    : logic_(logic),
      player_(mainPlayer),
      second_(secondPlayer),
      server_(server),
      view_(view),
      timers_(timers),
      sleeper_(sleeper),
      korean_(korean) {}

// Each lambda captures this, so the controller must outlive the player's use of these events.
void PlaybackController::ConnectPlayerEvents() {
  player_.SetEvents({[this](int state) { OnOpenStateChange(state); },
                     [this](int state) { OnPlayStateChange(state); },
                     [this](bool start) { OnBuffering(start); }});
}

// Out-of-range channels, such as -1 before any choice, give an empty name.
std::string PlaybackController::ChannelName(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(kChannelTable.size())) return {};
  const ChannelEntry& entry = kChannelTable[static_cast<std::size_t>(channel)];
  return korean_ ? entry.nameKo : entry.nameEn;
}

// --- commands ---

void PlaybackController::ChannelButtonClick(int channel) {
  // The timer is stopped and started again, so rapid clicks keep postponing the change and each
  // click overwrites pendingChannel.
  if (channel < 0 || channel > kOnDemandChannel) return;
  timers_.Stop(kTimerChannelChange);
  S().pendingChannel = channel;
  if (channel < kOnDemandChannel) {
    view_.SelectChannelButton(channel);
    view_.SetPiraButtons(kPiraFaceOff, false, {});
    piraState_ = kPiraUnknown;  // the next refresh applies the face again
  } else {
    view_.SetPiraButtons(kPiraFaceOff, false, {});
  }
  if (player_.PlayState() != kPlayStatePlaying && view_.HasTicker() && channel != S().currentChannel) {
    view_.ShowStatus(status_text::kChannelChanging, status_text::kStatusSpeed, 0);
  }
  timers_.Start(kTimerChannelChange, kChannelChangeDelayMs);
}

void PlaybackController::NextChannel() {
  // Steps from the pending channel. With none pending, or the on-demand slot pending, it starts
  // from lastLiveChannel, and with none pending a live current channel wins. Live channels wrap 7
  // to 0: pending 7 goes to 0, and on-demand pending with lastLiveChannel 3 goes to 4.
  int from = S().pendingChannel == kOnDemandChannel || S().pendingChannel < 0 ? S().lastLiveChannel : S().pendingChannel;
  if (S().pendingChannel < 0 && S().currentChannel >= 0 && S().currentChannel < kOnDemandChannel) from = S().currentChannel;
  ChannelButtonClick(from >= 7 ? 0 : from + 1);
}

void PlaybackController::PreviousChannel() {
  int from = S().pendingChannel == kOnDemandChannel || S().pendingChannel < 0 ? S().lastLiveChannel : S().pendingChannel;
  if (S().pendingChannel < 0 && S().currentChannel >= 0 && S().currentChannel < kOnDemandChannel) from = S().currentChannel;
  // Mirrors NextChannel, wrapping 0 to 7.
  ChannelButtonClick(from <= 0 ? 7 : from - 1);
}

// Volume drops to 0 and the 100 ms wait runs before Stop. hasPlayed_ and mediaOpened_ are cleared
// so the status texts treat the restart as a fresh connection.
void PlaybackController::PlayChannel(int /*start*/, int /*stopSlot*/) {
  // Every slot is the one main player: stop it, then start it again.
  player_.SetVolume(0);
  sleeper_.SleepMs(100);
  player_.Stop();
  S().playing = false;
  S().trayBlinkPhase = false;
  view_.SetTrayImage(kIconTray);
  hasPlayed_ = false;
  mediaOpened_ = false;
  // playing is set without Play so that SetMuted's check (Ready or Stopped, playing, URL set)
  // starts the stream on unmute.
  if (S().muted) {
    // Playback starts when the sound is switched on again.
    S().playing = true;
    player_.SetVolume(S().volume);
    return;
  }
  player_.Play();
  S().playing = true;
  player_.SetVolume(S().volume);
}

// Only on-demand media turns the play button back to its play face. The seek sliders go to 0
// either way and stay enabled only for on-demand.
void PlaybackController::Stop() {
  if (S().onDemand) {
    view_.SetPlayFace(false);
    playShowsPause_ = false;
  }
  view_.SetSeekSliders(0, S().onDemand);
  player_.SetVolume(0);
  sleeper_.SleepMs(100);
  player_.Stop();
  S().playing = false;
  view_.SetTrayImage(kIconTray);
}

// On on-demand media the button toggles: the pause face pauses and shows play, otherwise the face
// turns to pause and playback falls through to Play. Unmuted without a URL nothing plays although
// the face already changed; muted, it plays with the player's mute kept on.
void PlaybackController::PlayPause() {
  if (S().onDemand) {
    if (playShowsPause_) {
      player_.Pause();
      view_.SetPlayFace(false);
      playShowsPause_ = false;
      return;
    }
    view_.SetPlayFace(true);
    playShowsPause_ = true;
  }
  if (!S().muted) {
    if (player_.Url().empty()) return;
    player_.Play();
    S().playing = true;
    player_.SetVolume(S().volume);
    return;
  }
  player_.Play();
  S().playing = true;
  player_.SetVolume(S().volume);
  player_.SetMute(true);
}

void PlaybackController::ToggleMute() {
  S().muted = !S().muted;
  SetMuted(S().muted);
}

// Muting only mutes the player. Unmuting waits 100 ms, then restarts a player that is Ready or
// Stopped, still marked playing and with a URL; this is how PlayChannel's muted case finally
// starts.
void PlaybackController::SetMuted(bool muted) {
  S().muted = muted;
  player_.SetMute(muted);
  view_.SetMuteButtons(muted, muted ? Text("음소거 해제", "Mute Off") : Text("음소거", "Mute On"));
  if (muted) return;
  sleeper_.SleepMs(100);
  const int state = player_.PlayState();
  if ((state == kPlayStateReady || state == kPlayStateStopped) && S().playing && !player_.Url().empty()) {
    player_.Play();
    S().playing = true;
    player_.SetVolume(S().volume);
  }
}

// Steps that would leave 0..100 are dropped rather than clamped: volume 98 with delta +5 does
// nothing. The new volume goes through the logic's message handler as kMsgSetVolume, not straight
// to the player.
void PlaybackController::VolumeStep(int delta) {
  const int position = S().volume + delta;
  if (position < 0 || position > 100) return;
  logic_.HandleMessage(kMsgSetVolume, 100, position);
}

void PlaybackController::RefreshProgramme() {
  if (S().currentChannel >= 0) ProgrammeRefresh();
}

void PlaybackController::StartOnDemand(const std::string& address, double durationSeconds, const std::string& name) {
  if (address.empty()) return;
  S().vodDurationSeconds = durationSeconds;
  onDemandName_ = name;
  // The progress of the medium played before would read the new one's
  // position 0 as its end: it starts again when the new one plays.
  timers_.Stop(kTimerVodProgress);
  // The on-demand controls: seek sliders at 0 and enabled, the pause face.
  view_.SetSeekSliders(0, true);
  S().onDemand = true;
  playShowsPause_ = true;
  view_.SetPlayFace(true);
  // The on-demand slot's media; its channel change starts it without asking
  // the server.
  player_.SetUrl(address);
  ChannelButtonClick(kOnDemandChannel);
}

// --- the channel change ---

bool PlaybackController::StartCurrentChannel(int channel, bool showRefusal) {
  // The answer starts at code 0 with empty text, so the on-demand slot skips the server and keeps
  // the URL that StartOnDemand set.
  ChannelServer::Answer answer{0, {}};
  if (channel != kOnDemandChannel) {
    // The server's channel numbers start at 1. The answer code is stored per channel.
    answer = server_.RequestChannelInfo(channel + 1, showRefusal);
    S().channelStatus[static_cast<std::size_t>(channel)] = answer.code;
  }
  // On a refusal the URL is cleared and the player is stopped under volume 0. The volume is then
  // restored so the next start is audible, and the server's message becomes the ticker's normal
  // content.
  if (answer.code != 0) {
    player_.SetUrl({});
    player_.SetVolume(0);
    sleeper_.SleepMs(100);
    player_.Stop();
    player_.SetVolume(S().volume);
    view_.ShowTickerItem(answer.text, status_text::kStatusSpeed, 1);
    S().playing = false;
    S().trayBlinkPhase = false;
    view_.SetTrayImage(kIconTray);
    return false;
  }
  if (channel != kOnDemandChannel) player_.SetUrl(answer.text);
  PlayChannel(channel, channel);
  return true;
}

// A new channel always starts, with a refusal shown in a box. The same channel with notPlaying
// restarts without a box unless it is already playing. The same channel otherwise does neither.
// Only a successful start, or the same channel found playing, resets the ticker to its first item;
// the programme refresh runs in every case.
void PlaybackController::RunChannelChange(int n, bool notPlaying) {
  if (n < 0 || n > kOnDemandChannel) return;
  const bool onDemand = n == kOnDemandChannel;
  // On-demand progress belongs to the on-demand slot.
  if (!onDemand) timers_.Stop(kTimerVodProgress);
  view_.SetSeekSliders(0, onDemand);
  if (onDemand) player_.SetCurrentPosition(0);
  S().onDemand = onDemand;
  playShowsPause_ = onDemand;
  view_.SetPlayFace(onDemand);

  bool started = false;
  bool tickerStep = false;
  if (n != S().currentChannel) {
    // The live channel left behind is remembered for Next/PreviousChannel; leaving the on-demand
    // slot keeps the older one.
    if (S().currentChannel >= 0 && S().currentChannel != kOnDemandChannel) S().lastLiveChannel = S().currentChannel;
    S().currentChannel = n;
    started = StartCurrentChannel(n, true);
    tickerStep = started;
  } else if (notPlaying) {
    const int state = player_.PlayState();
    if (state == kPlayStatePlaying) {
      tickerStep = true;
    } else {
      // A player in a transitional state is also restarted when it next reports Stopped, in
      // OnPlayStateChange.
      if (state != kPlayStateStopped && state != kPlayStatePaused && state != kPlayStateReady) restartOnStop_ = true;
      started = StartCurrentChannel(n, false);
      tickerStep = started;
    }
  }
  if (tickerStep) {
    server_.ResetTicker();
    tickerPasses_ = 0;
    ShowTickerItem(true);
    // Unmuted, the channel information covers the new item until the player's events clear it.
    if (S().muted) {
      view_.TickerToNormal();
    } else {
      ShowChannelInformation();
    }
  }
  ProgrammeRefresh();
}

// A passCount of 0 or less counts as 1, so NextTickerText always has a positive limit. With no
// item, the failure message runs for one pass.
void PlaybackController::ShowTickerItem(bool advance) {
  ChannelServer::TickerItem item;
  const int channel = S().vodMode ? 9 : S().currentChannel;
  if (server_.NextTicker(advance, channel, item)) {
    view_.ShowTickerItem(item.text, item.speed, item.mode);
    tickerPassCount_ = item.passCount > 0 ? item.passCount : 1;
  } else {
    view_.ShowTickerItem(status_text::kNoTicker, status_text::kStatusSpeed, 1);
    tickerPassCount_ = 1;
  }
}

void PlaybackController::ShowChannelInformation() {
  view_.ShowStatus(status_text::kChannelInformation, status_text::kStatusSpeed, 0);
}

// Counts finished passes: with passCount 3 an item stays for three passes before the next. Both
// parameters non-zero show the current item again without advancing. Nothing counts while the
// player is Waiting or Undefined, or while a status is shown unless both are set. Afterwards a
// stopped, paused or playing player returns the ticker to normal; any other state puts the channel
// information over it.
void PlaybackController::NextTickerText(std::intptr_t wParam, std::intptr_t lParam) {
  const int state = player_.PlayState();
  const bool both = wParam != 0 && lParam != 0;
  if (state != kPlayStateWaiting && state != kPlayStateUndefined && !(statusShown_ && !both)) {
    if (both) {
      ShowTickerItem(false);
    } else if (++tickerPasses_ >= tickerPassCount_) {
      tickerPasses_ = 0;
      ShowTickerItem(true);
    }
  }
  if (state == kPlayStateStopped || state == kPlayStatePaused || state == kPlayStatePlaying) {
    view_.TickerToNormal();
  } else {
    ShowChannelInformation();
  }
}

// --- programme refresh ---

void PlaybackController::ApplyPira(int state) {
  // Only a change of state touches the buttons, so repeated refreshes leave them alone. Any value
  // other than 1 or 0 is stored as -1.
  if (state == 1) {
    if (piraState_ != 1) view_.SetPiraButtons(kPiraFaceOn, true, Text("보이는 라디오 보기", "PIRA"));
  } else if (state == 0) {
    if (piraState_ != 0) view_.SetPiraButtons(kPiraFaceOn, true, Text("피라 스케쥴 보기", "PIRA Program Schedule"));
  } else {
    state = -1;
    if (piraState_ != -1) {
      view_.SetPiraButtons(kPiraFaceOff, false,
                           Text("보이는 라디오를 지원하지 않는 채널입니다.", "This Channel does not support PIRA"));
    }
  }
  piraState_ = state;
}

// A programme index from the Pira schedule gives state 1. Otherwise a channel whose table entry
// offers Pira gets 0 and any other gets -1.
void PlaybackController::UpdatePiraButtons(int piraProgramme) {
  const int channel = S().currentChannel;
  const bool offered = channel >= 0 && channel < static_cast<int>(kChannelTable.size()) &&
                       kChannelTable[static_cast<std::size_t>(channel)].pira;
  ApplyPira(piraProgramme >= 0 ? 1 : offered ? 0 : -1);
}

// The server's 0 stands only for channels 0..7 whose table entry offers Pira. In vodMode the Pira
// buttons are left as they are.
void PlaybackController::ProgrammeRefresh() {
  const int channel = S().currentChannel;
  int pira = server_.PiraStateNow(channel);
  if (pira == 0 && !(channel >= 0 && channel < 8 && kChannelTable[static_cast<std::size_t>(channel)].pira)) pira = -1;
  if (!S().vodMode) ApplyPira(pira);

  ChannelServer::Programme programme;
  // The on-demand slot never has a programme on air, so it always gets the no-programme page and a
  // currentProgramme of -1.
  const bool onAir = channel != kOnDemandChannel && server_.ProgrammeNow(channel, programme);
  view_.ShowProgrammePage(onAir ? programme.pageAddress : server_.NoProgrammePage(channel));
  if (!onAir) {
    S().currentProgramme = -1;
    view_.SetFeatureTooltips(Text("방송정보가 없는 방송입니다.", "Broadcasting Information does not exist"),
                             Text("사연을 보낼 수 없는 방송입니다.", "Write Not Service"));
  } else {
    S().currentProgramme = programme.index;
    view_.SetFeatureTooltips(Text("방송정보 보기", "Broadcasting Information"), Text("사연 보내기", "Write"));
  }

  // The channel's name is a control text: "&&" is one "&" on a title line
  // and ", " in the window title.
  std::string name = ChannelName(channel);
  std::string lineName = name, titleName = name;
  EraseAll(lineName, "&&", "&");
  EraseAll(titleName, "&&", ", ");
  // Example: 'A&&B' reads '[A&B]' on the line and '[A, B]' in the window title.
  std::string bracketLine = "[" + lineName + "]";
  std::string bracketTitle = "[" + titleName + "]";
  // The on-demand slot shows the mode prefix and the name StartOnDemand stored instead of a table
  // name.
  if (channel == kOnDemandChannel) {
    bracketLine = bracketTitle = (S().vodMode ? "[VOD]" : "[AOD]") + onDemandName_;
  }
  if (!onAir) {
    // Without a programme, the table's genre follows the bracketed name; outside channels 0..7 it
    // is empty.
    const std::string genre = channel >= 0 && channel < 8
                                  ? (korean_ ? kChannelTable[static_cast<std::size_t>(channel)].genreKo
                                             : kChannelTable[static_cast<std::size_t>(channel)].genreEn)
                                  : std::string();
    view_.SetTitleLines(bracketLine + genre, {}, {});
    view_.SetWindowTitle("QIV Brio v3 - " + bracketTitle + genre);
    view_.ProgrammeRefreshed(false);
    return;
  }
  // Line one joins the bracketed name with the title's first part. The window title uses the title
  // with its markers flattened.
  const TitleParts parts = SplitTitle(programme.title);
  view_.SetTitleLines(bracketLine + parts.first, parts.second, parts.third);
  view_.SetWindowTitle("QIV Brio v3 - " + bracketTitle + PlainTitle(programme.title));
  view_.ProgrammeRefreshed(true);
}

// --- PlaybackPort remainder ---

bool PlaybackController::IsPlaying() const { return player_.PlayState() == kPlayStatePlaying; }
void PlaybackController::MarkChannelSelected(int channel) { view_.SelectChannelButton(channel); }
void PlaybackController::ApplyVolume(int volume) { player_.SetVolume(volume); }

// Unlike ApplyVolume, this also reaches the second player.
void PlaybackController::Silence() {
  player_.SetVolume(0);
  second_.SetVolume(0);
}

double PlaybackController::VodPositionSeconds() { return player_.CurrentPosition(); }
void PlaybackController::SeekVod(double seconds) { player_.SetCurrentPosition(seconds); }

// Also clears playShowsPause_, so the next PlayPause plays rather than pauses.
void PlaybackController::ShowPlayFace() {
  view_.SetPlayFace(false);
  playShowsPause_ = false;
}

// --- the player's events ---

void PlaybackController::OnOpenStateChange(int state) {
  // mediaOpened_ is set only on the Opening-to-Open step, and PlayChannel clears it, so
  // OnPlayStateChange clears the status only after a start that really opened media. Any opening
  // state shows the channel information once, unless a status is up, the sound is muted, it was
  // already shown or there is no ticker.
  if (state == kOpenStateMediaOpen && lastOpenState_ == kOpenStateMediaOpening) mediaOpened_ = true;
  switch (state) {
    case kOpenStatePlaylistChanging:
    case kOpenStateNoMedia:
    case kOpenStatePlaylistChanged:
    case kOpenStateMediaChanging:
    case kOpenStateMediaConnecting:
    case kOpenStateMediaOpening:
    case kOpenStateOpeningUnknownUrl:
      if (!statusShown_ && !S().muted && !channelInfoShown_ && view_.HasTicker()) {
        statusShown_ = true;
        ShowChannelInformation();
        channelInfoShown_ = true;
      }
      break;
    default:
      break;
  }
  lastOpenState_ = state;
}

void PlaybackController::OnPlayStateChange(int state) {
  switch (state) {
    case kPlayStateStopped:
      // restartOnStop_, set by RunChannelChange, is consumed once here.
      if (restartOnStop_) {
        restartOnStop_ = false;
        PlayChannel(S().currentChannel, S().currentChannel);
      }
      break;
    case kPlayStatePlaying:
      // Coming out of buffering into playing lets the channel information show again on a later
      // open.
      if (lastPlayState_ == kPlayStateBuffering) channelInfoShown_ = false;
      if (mediaOpened_) {
        statusShown_ = false;
        server_.ResetTickerCycle();
        view_.TickerToNormal();
        hasPlayed_ = true;
      }
      // On-demand media moves the seek sliders while it plays; the progress
      // timer also notices its end.
      if (S().onDemand && S().currentChannel == kOnDemandChannel && !timers_.IsActive(kTimerVodProgress)) {
        timers_.Start(kTimerVodProgress, kVodPeriodMs);
      }
      break;
    case kPlayStateBuffering:
      // A rebuffer during playback is no network delay; the first buffering
      // of a connection is.
      networkDelayPending_ = lastPlayState_ != kPlayStatePlaying;
      break;
    default:
      break;
  }
  lastPlayState_ = state;
}

// The end of buffering clears the status and marks the player as having played, so later buffering
// shows the buffering text instead of the channel information. At the start of buffering, a
// pending network delay goes first, and nothing new appears while a status is already up.
void PlaybackController::OnBuffering(bool start) {
  if (!start) {
    statusShown_ = false;
    server_.ResetTickerCycle();
    view_.TickerToNormal();
    hasPlayed_ = true;
    return;
  }
  if (statusShown_) return;
  if (networkDelayPending_) {
    networkDelayPending_ = false;
    statusShown_ = true;
    view_.ShowStatus(status_text::kNetworkDelay, status_text::kStatusSpeed, 1);
  } else if (!channelInfoShown_) {
    statusShown_ = true;
    view_.ShowStatus(hasPlayed_ ? status_text::kBuffering : status_text::kChannelInformation,
                     status_text::kStatusSpeed, 0);
    channelInfoShown_ = true;
  }
}

}  // namespace brio
