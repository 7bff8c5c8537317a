/*
 * Drives a real MainWindowLogic and PlaybackController against recording fakes of the player,
 * channel server, view and sleeper, which all write to one shared CallLog. Tests then check the
 * log's order, the fakes' public fields and the logic's state. The logic is built before the
 * controller, so its playback port is a forwarding object that is pointed at the controller once
 * both exist. A channel click takes effect only after the manual timer host advances, so tests
 * advance 100 ms after each click. Other tests cover title splitting, link routing, the on-demand
 * launcher with a fake probe, ticker passes and programme refresh.
 */
#include "mainwnd/OnDemand.h"
#include "mainwnd/PlaybackController.h"
#include "mainwnd/PortFakes.h"
#include "player/PlayerIds.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace brio {
namespace {

using namespace mainwnd;
using namespace player;
using test::CallLog;

// Player fake that logs each command. It keeps the last URL for Url(). playState and position are
// public so tests can set what the controller reads back.
class FakePlayer final : public MediaPlayer {
 public:
  explicit FakePlayer(CallLog& log) : log_(log) {}
  void SetEvents(MediaPlayerEvents events) override { events_ = std::move(events); }
  std::string Url() const override { return url_; }
  void SetUrl(const std::string& url) override {
    url_ = url;
    log_.Add("URL " + url);
  }
  void Play() override { log_.Add("play"); }
  void Stop() override { log_.Add("stop"); }
  void Pause() override { log_.Add("pause"); }
  double CurrentPosition() const override { return position; }
  // The position is truncated toward zero, so a seek to 30.95 s logs "position 30".
  void SetCurrentPosition(double s) override { log_.Add("position " + std::to_string(static_cast<int>(s))); }
  void SetAutoStart(bool) override {}
  void SetMute(bool mute) override { log_.Add("mute " + std::to_string(mute)); }
  void SetVolume(int v) override { log_.Add("volume " + std::to_string(v)); }
  int PlayState() const override { return playState; }
  int OpenState() const override { return 0; }
  std::string VersionInfo() const override { return "test"; }

  int playState = kPlayStateStopped;
  double position = 0;
  // Holds whatever callbacks SetEvents received, so tests can call playStateChange,
  // openStateChange or buffering as if the player raised them.
  MediaPlayerEvents events_;

 private:
  CallLog& log_;
  std::string url_;
};

// Channel server fake. Each request is logged with its number and refusal flag, and the answer
// comes from the answers map or a default. The tests show that channel index N is requested as
// number N+1.
class FakeChannelServer final : public ChannelServer {
 public:
  explicit FakeChannelServer(CallLog& log) : log_(log) {}
  Answer RequestChannelInfo(int number, bool refusal) override {
    log_.Add("channelInfo " + std::to_string(number) + " " + std::to_string(refusal));
    auto it = answers.find(number);
    return it != answers.end() ? it->second : Answer{0, "http://radio/ch" + std::to_string(number)};
  }
  void ResetTicker() override { log_.Add("resetTicker"); }
  void ResetTickerCycle() override {}
  // The item is always filled with the same values. Only the return value, hasTicker, decides
  // whether another ticker item exists.
  bool NextTicker(bool advance, int channel, TickerItem& item) override {
    log_.Add("nextTicker " + std::to_string(advance) + " " + std::to_string(channel));
    item = {"item", 50, 1, 2};
    return hasTicker;
  }
  // Reports a programme only when its index is non-negative, so assigning an empty Programme in a
  // test takes away the current programme.
  bool ProgrammeNow(int, Programme& p) override {
    p = programme;
    return p.index >= 0;
  }
  // Returned for every channel. -1 until a test sets it.
  int PiraStateNow(int) override { return pira; }
  std::string NoProgrammePage(int) override { return "none"; }

  std::map<int, Answer> answers;
  bool hasTicker = true;
  Programme programme;
  int pira = -1;

 private:
  CallLog& log_;
};

// View fake that keeps the last text or flag of each call in public fields. Only status texts go
// to the log.
class FakeView final : public ChannelView {
 public:
  explicit FakeView(CallLog& log) : log_(log) {}
  void ShowTickerItem(const std::string& t, int, int) override { ticker = t; }
  void ShowStatus(const std::string& t, int, int mode) override {
    status = t;
    statusMode = mode;
    // Logs the first 12 bytes of the text, so a short prefix such as "status 네트워크" can be counted
    // with CallLog::Count.
    log_.Add("status " + t.substr(0, 12));
  }
  // Clearing the status is how tests see the ticker go back to normal, for example once playing
  // starts after buffering.
  void TickerToNormal() override { status.clear(); }
  bool HasTicker() const override { return true; }
  void SelectChannelButton(int c) override { selected = c; }
  void SetPiraButtons(int face, bool enabled, const std::string& tip) override {
    piraFace = face;
    piraEnabled = enabled;
    // An empty tip keeps the previous one, so piraTip always holds the last non-empty tip shown.
    if (!tip.empty()) piraTip = tip;
  }
  void SetPlayFace(bool pause) override { pauseFace = pause; }
  void SetSeekSliders(int, bool) override {}
  void SetMuteButtons(bool, const std::string&) override {}
  void SetTitleLines(const std::string& a, const std::string& b, const std::string& c) override {
    lines = {a, b, c};
  }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void SetFeatureTooltips(const std::string&, const std::string&) override {}
  void ShowProgrammePage(const std::string& address) override { page = address; }
  void ProgrammeRefreshed(bool onAir) override { programmeOnAir = onAir; }
  void SetTrayImage(int) override {}

  std::string ticker, status, title, piraTip, page;
  int statusMode = -1, selected = -1, piraFace = -1;
  bool piraEnabled = false, pauseFace = false, programmeOnAir = false;
  TitleParts lines;

 private:
  CallLog& log_;
};

// Logs the requested pause instead of waiting, so "sleep 100" can be checked in the call order and
// tests run without delay.
class NoSleep final : public Sleeper {
 public:
  explicit NoSleep(CallLog& log) : log_(log) {}
  void SleepMs(int ms) override { log_.Add("sleep " + std::to_string(ms)); }

 private:
  CallLog& log_;
};

class PlaybackControllerTest : public ::testing::Test {
 protected:
  // Every member has been initialised by the time this body runs. It marks the state initialised
  // and connects the player's events before any test step.
  PlaybackControllerTest() {
    logic.State().initialised = true;
    controller.ConnectPlayerEvents();
  }
  // Returns the calls logged so far and empties the log, so later Count checks see only what
  // follows.
  std::vector<std::string> Take() { return std::exchange(log.calls, {}); }
  // A click plus the 100 ms the deferred channel change needs before it runs.
  void Click(int channel) {
    controller.ChannelButtonClick(channel);
    timers.Advance(100);
  }

  CallLog log;
  test::ManualClock clock;
  test::FakeServerData server{log, clock};
  test::FakeWindow window{log};
  test::FakeGadgetHost gadget{log};
  test::ManualTimerHost timers{clock};
  test::QueuePoster poster;
  test::MarkingScrambler scrambler;
  Registry registry;
  SettingsStore store{RegistryKey(&registry.LocalMachine(), "SOFTWARE\\miniQIV"), scrambler};
  FakePlayer player{log};
  FakePlayer second{log};
  FakeChannelServer channels{log};
  FakeView view{log};
  NoSleep sleeper{log};
  // The logic's playback port is the controller, made after it.
  struct Forward final : PlaybackPort {
    // Stays null until the wired member sets it. It points at the controller only once the fixture
    // is fully constructed.
    PlaybackPort* to = nullptr;
    void RunChannelChange(int c, bool n) override { to->RunChannelChange(c, n); }
    bool IsPlaying() const override { return to->IsPlaying(); }
    void MarkChannelSelected(int c) override { to->MarkChannelSelected(c); }
    void UpdatePiraButtons(int p) override { to->UpdatePiraButtons(p); }
    void NextTickerText(std::intptr_t w, std::intptr_t l) override { to->NextTickerText(w, l); }
    void SetMuted(bool m) override { to->SetMuted(m); }
    void ApplyVolume(int v) override { to->ApplyVolume(v); }
    void Silence() override { to->Silence(); }
    double VodPositionSeconds() override { return to->VodPositionSeconds(); }
    void SeekVod(double s) override { to->SeekVod(s); }
    void ShowPlayFace() override { to->ShowPlayFace(); }
  } forward;
  // Declared after forward and every port it is given. Members initialise in declaration order, so
  // all of these references already exist.
  MainWindowLogic logic{{server, forward, window, gadget}, timers, clock, poster, store, Settings{}, false};
  PlaybackController controller{logic, player, second, channels, view, timers, sleeper, false};
  // The comma expression points forward at the controller during member initialisation and yields
  // true. Being declared last, it runs after the controller is built.
  bool wired = (forward.to = &controller, true);
};

// Each case pairs a raw title with its expected three lines and its one-line form. Text without
// markers lands in the middle line. "[1][2][3]" shows that the plain form keeps both separators
// even when every part is empty.
TEST(TitleSplit, MarkersMakeThreeLines) {
  struct Case {
    const char* title;
    TitleParts parts;
    const char* plain;
  } cases[] = {
      {"Morning Show", {"", "Morning Show", ""}, "Morning Show"},
      {"[1]아침[2]음악 여행[3]DJ 김", {"아침", "음악 여행", "DJ 김"}, "아침 음악 여행 DJ 김"},
      {"Top[2]Hits", {"Top", "Hits", ""}, "Top Hits"},
      {"Live[3]Guest", {"", "Live", "Guest"}, "Live Guest"},
      {"[1][2][3]", {"", "", ""}, "  "},
      {"", {"", "", ""}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTitle(c.title), c.parts) << c.title;
    EXPECT_EQ(PlainTitle(c.title), c.plain) << c.title;
  }
}

// Two clicks 50 ms apart must lead to a single channel request, and it is for the later click:
// channel 5, requested as number 6 with the refusal flag set.
TEST_F(PlaybackControllerTest, TwoClicksWithin100msChangeOnceToTheSecond) {
  controller.ChannelButtonClick(2);
  timers.Advance(50);
  controller.ChannelButtonClick(5);
  timers.Advance(100);
  EXPECT_EQ(log.Count("channelInfo"), 1);
  EXPECT_EQ(log.Count("channelInfo 6 1"), 1);
  EXPECT_EQ(logic.State().currentChannel, 5);
  EXPECT_EQ(player.Url(), "http://radio/ch6");
  const auto calls = Take();
  // The player is silenced, stopped after 100 ms and started again at the volume.
  const std::vector<std::string> order = {"URL http://radio/ch6", "volume 0", "sleep 100", "stop", "play", "volume 80"};
  // Each search starts from the previous match, so the steps must appear in this order, though
  // other calls may come between them.
  auto at = calls.begin();
  for (const auto& step : order) {
    at = std::find(at, calls.end(), step);
    EXPECT_NE(at, calls.end()) << step;
  }
}

// From 7, next wraps to 0 and previous wraps back to 7. From the on-demand slot, next continues
// from the last live channel: 3 becomes 4.
TEST_F(PlaybackControllerTest, NextAndPreviousWrapAndLeaveTheOnDemandSlot) {
  Click(7);
  controller.NextChannel();
  timers.Advance(100);
  EXPECT_EQ(logic.State().currentChannel, 0);
  controller.PreviousChannel();
  timers.Advance(100);
  EXPECT_EQ(logic.State().currentChannel, 7);
  Click(3);
  Click(kOnDemandChannel);
  EXPECT_EQ(logic.State().lastLiveChannel, 3);
  controller.NextChannel();
  timers.Advance(100);
  EXPECT_EQ(logic.State().currentChannel, 4);
}

TEST_F(PlaybackControllerTest, RefusalStopsThePlayerAndShowsTheMessage) {
  // Entry 3 answers a click on channel index 2. Its non-zero status means a refusal, with this
  // message.
  channels.answers[3] = {7, "점검 중입니다."};
  Click(2);
  // The refused status is stored for the channel. The player is stopped without a URL or play, and
  // the message goes to the ticker.
  EXPECT_EQ(logic.State().channelStatus[2], 7);
  EXPECT_EQ(player.Url(), "");
  EXPECT_EQ(log.Count("play"), 0);
  EXPECT_EQ(log.Count("stop"), 1);
  EXPECT_EQ(view.ticker, "점검 중입니다.");
  EXPECT_FALSE(logic.State().playing);
}

// Clicking the current channel while it buffers requests it again and plays once the player
// reports stopped. A second stopped event must not play again.
TEST_F(PlaybackControllerTest, CurrentChannelClickedWhileBufferingRestartsOnceStopped) {
  Click(1);
  Take();
  player.playState = kPlayStateBuffering;
  Click(1);
  EXPECT_EQ(log.Count("channelInfo 2 0"), 1);  // again, without the refusal box
  Take();
  // Simulates the player reporting that it has stopped, which starts the pending restart.
  player.events_.playStateChange(kPlayStateStopped);
  EXPECT_EQ(log.Count("play"), 1);
  player.events_.playStateChange(kPlayStateStopped);
  EXPECT_EQ(log.Count("play"), 1);  // once only

  // While it plays, a click on it leaves the player alone.
  Take();
  // While the current channel plays, clicking it makes no request and does not stop the player.
  player.playState = kPlayStatePlaying;
  Click(1);
  EXPECT_EQ(log.Count("channelInfo"), 0);
  EXPECT_EQ(log.Count("stop"), 0);
}

// While muted, a channel change loads and stops the new URL without playing it. Unmuting with the
// player ready both unmutes and plays.
TEST_F(PlaybackControllerTest, MutedChangeReplacesTheMediaAndUnmutingStartsIt) {
  controller.ToggleMute();
  Take();
  Click(4);
  EXPECT_EQ(player.Url(), "http://radio/ch5");
  EXPECT_EQ(log.Count("stop"), 1);
  EXPECT_EQ(log.Count("play"), 0);
  player.playState = kPlayStateReady;
  controller.ToggleMute();
  EXPECT_EQ(log.Count("mute 0"), 1);
  EXPECT_EQ(log.Count("play"), 1);
}

TEST_F(PlaybackControllerTest, PlayWithoutMediaDoesNothing) {
  // No medium has been loaded yet, so play must not be called.
  controller.PlayPause();
  EXPECT_EQ(log.Count("play"), 0);
}

TEST_F(PlaybackControllerTest, StatusTextsFollowTheConnection) {
  Click(0);
  view.status.clear();
  // A new connection: opening shows the channel information once.
  player.events_.openStateChange(kOpenStateMediaOpening);
  player.events_.openStateChange(kOpenStateMediaOpen);
  EXPECT_EQ(view.status, status_text::kChannelInformation);
  // The first buffering of the connection is a network delay.
  player.events_.playStateChange(kPlayStateBuffering);
  player.events_.buffering(true);
  player.events_.buffering(false);
  EXPECT_EQ(log.Count("status 네트워크"), 0);  // the channel information was still up
  // Playing returns the ticker to normal, which the view fake records as an empty status.
  player.events_.playStateChange(kPlayStatePlaying);
  EXPECT_EQ(view.status, "");
  // A rebuffer while playing shows the buffering text, never the delay text.
  player.events_.playStateChange(kPlayStateBuffering);
  player.events_.buffering(true);
  EXPECT_EQ(view.status, status_text::kBuffering);
  EXPECT_EQ(log.Count("status 네트워크"), 0);
}

// The network-delay text appears in mode 1 on the first buffering after a click. Buffering again
// on the same connection logs it only once.
TEST_F(PlaybackControllerTest, FirstBufferingOfAConnectionShowsTheDelayTextOnce) {
  Click(0);
  player.events_.playStateChange(kPlayStateBuffering);
  player.events_.buffering(true);
  EXPECT_EQ(view.status, status_text::kNetworkDelay);
  EXPECT_EQ(view.statusMode, 1);
  player.events_.buffering(false);
  player.events_.buffering(true);
  EXPECT_EQ(log.Count("status 네트워크"), 1);
}

TEST_F(PlaybackControllerTest, ProgrammeTitlesAndPira) {
  // Programme index 4 with a marked title, and PIRA state 0 for every channel.
  channels.programme = {4, "[1]아침[2]Top 40[3]DJ Kim", "page"};
  channels.pira = 0;
  Click(3);  // "Talk&&Pop", with studio video but none on air
  // The channel label's doubled ampersand appears as a single one in the first line. The window
  // title instead gives the channel names separated by a comma.
  EXPECT_EQ(view.lines, (TitleParts{"[Talk&Pop]아침", "Top 40", "DJ Kim"}));
  EXPECT_EQ(view.title, "QIV Brio v3 - [Talk, Pop]아침 Top 40 DJ Kim");
  EXPECT_EQ(view.page, "page");  // the programme's page in the content view
  EXPECT_TRUE(view.programmeOnAir);
  EXPECT_EQ(logic.State().currentProgramme, 4);
  EXPECT_TRUE(view.piraEnabled);
  EXPECT_EQ(view.piraTip, "PIRA Program Schedule");
  // A channel without Pira service: disabled whatever the schedule says.
  Click(2);
  EXPECT_FALSE(view.piraEnabled);
  EXPECT_EQ(view.piraTip, "This Channel does not support PIRA");
  // No programme: the channel's own names.
  channels.programme = {};
  // With no programme, the title falls back to the channel's names and the page to
  // NoProgrammePage's "none".
  Click(7);
  EXPECT_EQ(view.title, "QIV Brio v3 - [News, Weather]News");
  EXPECT_EQ(view.page, "none");  // the channel's own page
  EXPECT_FALSE(view.programmeOnAir);
  EXPECT_EQ(logic.State().currentProgramme, -1);
}

TEST_F(PlaybackControllerTest, TickerPassesCountBeforeTheNextItem) {
  Click(0);
  player.playState = kPlayStatePlaying;
  Take();
  // The first pass-done of an item that is shown twice fetches nothing. The second asks for the
  // next item (advance 1). Arguments (1, 1) ask for the current item again (advance 0).
  logic.HandleMessage(kMsgTickerPassDone, 0, 0);  // first pass of an item shown twice
  EXPECT_EQ(log.Count("nextTicker"), 0);
  logic.HandleMessage(kMsgTickerPassDone, 0, 0);
  EXPECT_EQ(log.Count("nextTicker 1 0"), 1);
  logic.HandleMessage(kMsgTickerPassDone, 1, 1);  // shows the current item again
  EXPECT_EQ(log.Count("nextTicker 0 0"), 1);
  channels.hasTicker = false;
  // When the server has no ticker item, the view gets the no-ticker text.
  logic.HandleMessage(kMsgTickerPassDone, 1, 1);
  EXPECT_EQ(view.ticker, status_text::kNoTicker);
}

// Probe fake. It records every address, may run a callback in the middle of the probe, and returns
// media, where an empty optional stands for a failed probe.
class FakeProbe final : public MediaProbePort {
 public:
  std::optional<ProbedMedia> Probe(const std::string& address) override {
    probed.push_back(address);
    // What arrives while the probe waits (it runs the event loop meanwhile).
    if (duringProbe) std::exchange(duringProbe, {})();
    return media;
  }
  std::optional<ProbedMedia> media;
  std::vector<std::string> probed;
  std::function<void()> duringProbe;
};

// Only the lowercase http, https and ftp schemes go to the browser. Any other text, even with no
// scheme, is treated as media, and an empty address goes nowhere.
TEST(LinkCatcher, SchemeDecidesBetweenBrowserAndPlayer) {
  struct Case {
    const char* address;
    LinkRoute route;
  } cases[] = {
      {"http://brio.example/board", LinkRoute::WebPage},
      {"https://brio.example/", LinkRoute::WebPage},
      {"ftp://files.example/a.txt", LinkRoute::WebPage},
      {"mms://vod.example/aod/ch1.mp3", LinkRoute::Media},
      {"HTTP://brio.example/", LinkRoute::Media},  // compared exactly, as the pages write them
      {"rtsp://vod.example/a", LinkRoute::Media},
      {"no-scheme-at-all", LinkRoute::Media},
      {"", LinkRoute::None},
  };
  for (const auto& c : cases) EXPECT_EQ(RouteLink(c.address), c.route) << c.address;
}

// An explicit title wins. Otherwise the name is the last path segment, percent-decoded, without
// query or fragment. With an empty path it is the host, and a broken escape is kept as written.
TEST(LinkCatcher, OnDemandNameIsTheTitleOrTheFileName) {
  EXPECT_EQ(OnDemandName("mms://vod/aod/ch1.mp3", "아침 하이라이트"), "아침 하이라이트");
  EXPECT_EQ(OnDemandName("mms://vod/aod/%EC%95%84%EC%B9%A8.mp3?x=1#t", ""), "아침.mp3");
  EXPECT_EQ(OnDemandName("http://vod.example/", ""), "vod.example");
  EXPECT_EQ(OnDemandName("mms://vod/a%2", ""), "a%2");  // a broken escape stays as it is
}

TEST_F(PlaybackControllerTest, OnDemandLinkPlaysOnTheSlotWithoutAChannelRequest) {
  FakeProbe probe;
  std::vector<std::string> browser;
  // The browser callback only collects the addresses routed to web pages.
  OnDemandLauncher launcher(probe, controller, [&](const std::string& a) { browser.push_back(a); });
  Click(3);
  Take();

  launcher.CatchLink("http://brio.example/radio/brio/");
  EXPECT_EQ(browser, std::vector<std::string>{"http://brio.example/radio/brio/"});
  EXPECT_TRUE(probe.probed.empty());

  // The probe fails (its boxes are shown by it): nothing changes.
  launcher.CatchLink("mms://vod/aod/bad.wma");
  EXPECT_EQ(probe.probed, std::vector<std::string>{"mms://vod/aod/bad.wma"});
  // Advancing past the 100 ms change delay proves that the failed probe scheduled nothing.
  timers.Advance(200);
  EXPECT_EQ(logic.State().currentChannel, 3);
  EXPECT_FALSE(logic.State().onDemand);
  EXPECT_EQ(log.Count("URL"), 0);

  // The first field is the duration: the state's vodDurationSeconds must become 61.9.
  probe.media = ProbedMedia{61.9, false, ""};
  launcher.CatchLink("mms://vod/aod/ch2.mp3");
  timers.Advance(100);
  EXPECT_EQ(player.Url(), "mms://vod/aod/ch2.mp3");
  EXPECT_EQ(log.Count("channelInfo"), 0);
  EXPECT_EQ(log.Count("play"), 1);
  EXPECT_EQ(logic.State().currentChannel, kOnDemandChannel);
  EXPECT_EQ(logic.State().lastLiveChannel, 3);
  EXPECT_TRUE(logic.State().onDemand);
  EXPECT_TRUE(view.pauseFace);
  EXPECT_DOUBLE_EQ(logic.State().vodDurationSeconds, 61.9);
  EXPECT_EQ(view.title, "QIV Brio v3 - [AOD]ch2.mp3");
  EXPECT_EQ(view.lines.first, "[AOD]ch2.mp3");

  // Seeking to 50 % asks for 30 s of the 61.9 s.
  logic.HandleMessage(kMsgSeek, 100, 50);
  EXPECT_EQ(log.Count("position 30"), 1);

  // Playing starts the progress timer; the end of the medium (position 0)
  // ends the on-demand state.
  player.position = 12;
  player.events_.playStateChange(kPlayStatePlaying);
  EXPECT_TRUE(timers.IsActive(kTimerVodProgress));
  // A non-zero position at the progress tick keeps the on-demand state.
  timers.Advance(1000);
  EXPECT_TRUE(logic.State().onDemand);
  player.position = 0;
  // Position 0 at the next tick counts as the end of the medium. The on-demand state ends and the
  // pause face goes away.
  timers.Advance(1000);
  EXPECT_FALSE(logic.State().onDemand);
  EXPECT_FALSE(view.pauseFace);

  // Any channel button goes back to live playback, and the on-demand
  // progress stops with it.
  launcher.CatchLink("mms://vod/aod/ch3.mp3");
  timers.Advance(100);
  player.position = 4;
  player.events_.playStateChange(kPlayStatePlaying);
  ASSERT_TRUE(timers.IsActive(kTimerVodProgress));
  Click(5);
  // Going back to live playback sends a normal channel request (number 6 for channel 5) and stops
  // the progress timer.
  EXPECT_EQ(log.Count("channelInfo 6 1"), 1);
  EXPECT_EQ(logic.State().currentChannel, 5);
  EXPECT_FALSE(timers.IsActive(kTimerVodProgress));

  // A new medium while the last one's progress still runs: its position 0
  // before it plays is not taken for the end of the new one.
  launcher.CatchLink("mms://vod/aod/ch4.mp3");
  timers.Advance(100);
  player.events_.playStateChange(kPlayStatePlaying);
  launcher.CatchLink("mms://vod/aod/ch5.mp3");
  player.position = 0;
  timers.Advance(1000);
  EXPECT_TRUE(logic.State().onDemand);
  // The title follows the newest medium.
  EXPECT_EQ(view.title, "QIV Brio v3 - [AOD]ch5.mp3");
}

// PlayMedia calls made while a probe is running return false. Only the last of them (third) is
// probed after the first finishes, and it is the one played. Second is dropped.
TEST_F(PlaybackControllerTest, MediaHandedOverDuringAProbeIsProbedAfterItAndWins) {
  FakeProbe probe;
  OnDemandLauncher launcher(probe, controller, {});
  probe.media = ProbedMedia{10, false, ""};
  probe.duringProbe = [&] {
    EXPECT_FALSE(launcher.PlayMedia("mms://vod/aod/second.mp3"));
    EXPECT_FALSE(launcher.PlayMedia("mms://vod/aod/third.mp3"));
  };
  EXPECT_TRUE(launcher.PlayMedia("mms://vod/aod/first.mp3"));
  EXPECT_EQ(probe.probed, (std::vector<std::string>{"mms://vod/aod/first.mp3", "mms://vod/aod/third.mp3"}));
  timers.Advance(100);
  EXPECT_EQ(player.Url(), "mms://vod/aod/third.mp3");
  EXPECT_EQ(view.title, "QIV Brio v3 - [AOD]third.mp3");
}

TEST_F(PlaybackControllerTest, ProgrammeRefreshAfterASkinChangeOnlyOnceAChannelIsChosen) {
  channels.programme = {2, "Morning", "skin-a/morning.html"};
  // Before any channel is chosen, a refresh leaves the title and page untouched.
  controller.RefreshProgramme();  // start-up: no channel yet
  EXPECT_EQ(view.title, "");
  EXPECT_EQ(view.page, "");
  Click(0);
  EXPECT_EQ(view.page, "skin-a/morning.html");
  channels.programme = {2, "Morning", "skin-b/morning.html"};  // the new skin's page folder
  const int requests = log.Count("channelInfo");
  // After a channel is chosen, a refresh picks up the new page but makes no new channel request.
  controller.RefreshProgramme();
  EXPECT_EQ(view.page, "skin-b/morning.html");
  EXPECT_EQ(log.Count("channelInfo"), requests);  // the channel plays on untouched
}

}  // namespace
}  // namespace brio
