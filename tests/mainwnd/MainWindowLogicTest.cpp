/*
 * Tests MainWindowLogic against fakes. Each fake port writes its calls as text into one shared
 * CallLog. ManualClock and ManualTimerHost fire timers only when the test advances time,
 * QueuePoster holds posted messages until RunAll, and SettingsStore writes into an in-memory
 * Registry key. Most tests set State() fields directly, then send a message, advance the timers or
 * call a method, and compare the logged calls and the state. Exit handling is checked through the
 * values left in the registry key.
 */
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/PortFakes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brio {
namespace {

using namespace mainwnd;
using test::CallLog;

class MainWindowLogicTest : public ::testing::Test {
 protected:
  // Tests run as they would after start-up unless they clear initialised, as the activation test
  // does.
  MainWindowLogicTest() { logic.State().initialised = true; }

  MainWindowLogic Make(Settings s) {
    // The fixture owns the ports, timers, clock, poster and store passed here, so tests can
    // inspect and drive them.
    return MainWindowLogic({server, playback, window, gadget}, timers, clock, poster, store, std::move(s), false);
  }
  std::uint32_t Stored(std::string_view name) {
    // 0xDEAD stays in place when the value is absent, so a missing stored value fails the
    // comparison instead of reading as zero.
    std::uint32_t value = 0xDEAD;
    key.QueryDword(name, value);
    return value;
  }
  // Returns the calls logged so far and empties the log, so each check sees only the calls made
  // since the previous one.
  std::vector<std::string> TakeCalls() { return std::exchange(log.calls, {}); }

  CallLog log;
  test::ManualClock clock;
  test::FakeServerData server{log, clock};
  test::FakePlayback playback{log};
  test::FakeWindow window{log};
  test::FakeGadgetHost gadget{log};
  test::ManualTimerHost timers{clock};
  test::QueuePoster poster;
  test::MarkingScrambler scrambler;
  Registry registry;
  RegistryKey key{&registry.LocalMachine(), "SOFTWARE\\miniQIV"};
  SettingsStore store{key, scrambler};
  // This member is declared last so it is built after every fake and store it is given, because
  // members are initialised in declaration order.
  MainWindowLogic logic = Make(Settings{});
};

TEST_F(MainWindowLogicTest, PrivateMessagesRunLaterInOrder) {
  logic.Post(kMsgSetOpacity, 10, 0);
  logic.Post(kMsgTickerPassDone, 0, 0);
  EXPECT_TRUE(log.calls.empty());  // nothing inside the sender's call
  // Posted messages are delivered in the order they were posted, and the opacity of 10 is raised
  // to 35.
  poster.RunAll();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ApplyOpacity 35", "NextTickerText"}));
}

TEST_F(MainWindowLogicTest, OpacityTakesTheLowByteAndAtLeast35) {
  struct Case {
    std::intptr_t wParam;
    int opacity;
  } cases[] = {{10, 35}, {35, 35}, {200, 200}, {255, 255}, {0x1FF, 255}, {0x100, 35}, {0x123, 35}};
  for (const auto& c : cases) {
    logic.HandleMessage(kMsgSetOpacity, c.wParam, 0);
    EXPECT_EQ(logic.State().opacity, c.opacity) << c.wParam;
  }
}

TEST_F(MainWindowLogicTest, VolumeAndSeekMessages) {
  logic.State().muted = true;
  // wParam is the scale and lParam the value: 45 on a scale of 100 sets the volume to 45, and the
  // call also unmutes.
  logic.HandleMessage(kMsgSetVolume, 100, 45);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetMuted 0", "SetVolumeSliders 45", "ApplyVolume 45"}));
  EXPECT_FALSE(logic.State().muted);
  EXPECT_EQ(logic.State().volume, 45);

  logic.HandleMessage(kMsgSetVolume, 0, 45);  // no scale: ignored, no division by zero
  logic.HandleMessage(kMsgSeek, 0, 10);
  EXPECT_TRUE(TakeCalls().empty());

  logic.State().vodDurationSeconds = 200;
  // A seek takes its position as a share of the duration: 25 on a scale of 100 in a 200-second VOD
  // seeks to 50 s, and the sliders show 25.
  logic.HandleMessage(kMsgSeek, 100, 25);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetSeekSliders 25", "SeekVod 50"}));
}

TEST_F(MainWindowLogicTest, RefreshEverySixthTick) {
  // With this timing the refresh runs in the sixth minute; five minutes of ticks do nothing.
  timers.Start(kTimerRefresh, kRefreshPeriodMs);
  timers.Advance(5 * 60000);
  EXPECT_TRUE(log.calls.empty());
  timers.Advance(60000);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"RequestServerDate", "LoadSchedule", "FetchPiraSchedule"}));
  // The tick counter resets after a refresh and the timer period is unchanged, so the next refresh
  // comes six minutes later.
  EXPECT_EQ(logic.State().refreshCounter, 0);
  EXPECT_EQ(timers.Period(kTimerRefresh), kRefreshPeriodMs);
  timers.Advance(5 * 60000);
  EXPECT_TRUE(log.calls.empty());
  timers.Advance(60000);
  EXPECT_EQ(log.Count("RequestServerDate"), 1);
}

TEST_F(MainWindowLogicTest, ServerDateStartsTheClockAndItsPresence) {
  // Without an answer from the server, the clock timer is not started.
  server.dateAnswer = false;
  logic.FetchServerDate();
  EXPECT_FALSE(timers.IsActive(kTimerClock));  // no date, no clock

  server.dateAnswer = true;
  server.date = {3, 1, 30, 25, 2008, 3, 15};
  logic.Presence().SetOffset(1830);  // minute 30, second 30
  logic.FetchServerDate();
  EXPECT_EQ(logic.Clock().snapshot.hour, 1);
  EXPECT_EQ(logic.Clock().snapshot.tick, clock.Now());
  ASSERT_TRUE(timers.IsActive(kTimerClock));
  timers.Advance(1000);
  // The shown time advances by one second for each second of timer time, counted from the server's
  // time at the snapshot.
  EXPECT_EQ(window.clockText, "2008년3월15일 01:30:26");
  EXPECT_EQ(log.Count("RegisterPresence"), 0);
  timers.Advance(4000);
  EXPECT_EQ(window.clockText, "2008년3월15일 01:30:30");
  // Presence is registered when the clock reaches minute 30, second 30 of the hour, here after
  // five seconds, and again one hour later.
  EXPECT_EQ(log.Count("RegisterPresence"), 1);
  timers.Advance(3600 * 1000);
  EXPECT_EQ(log.Count("RegisterPresence"), 2);
  EXPECT_EQ(window.clockText, "2008년3월15일 02:30:30");
}

TEST_F(MainWindowLogicTest, TrayBlinksOnlyWhilePlaying) {
  server.dateAnswer = true;
  logic.FetchServerDate();
  timers.Advance(2000);
  EXPECT_EQ(log.Count("SetTrayImage"), 0);
  logic.State().playing = true;
  // Over three seconds of playing, the tray alternates between two images once per second; it was
  // left alone while nothing played.
  timers.Advance(3000);
  const std::vector<std::string> expected = {"SetTrayImage 500", "SetTrayImage 135", "SetTrayImage 500"};
  std::vector<std::string> tray;
  std::copy_if(log.calls.begin(), log.calls.end(), std::back_inserter(tray),
               [](const std::string& c) { return c.rfind("SetTrayImage", 0) == 0; });
  EXPECT_EQ(tray, expected);
}

TEST_F(MainWindowLogicTest, ProgrammeCheckRefreshesTextsAtABoundaryOnly) {
  logic.State().currentChannel = 2;
  logic.Clock().broadcast = {4, 9, 59, 0, 2008, 3, 15};
  logic.Clock().TakeSnapshot(clock.Now());
  timers.Start(kTimerProgramme, kProgrammePeriodMs);
  server.programme = 7;
  server.piraProgramme = 1;
  timers.Advance(5000);
  // The first check finds programme 7, which differs from the current one, and refreshes. It marks
  // the channel, reruns the channel change for channel 2 and passes piraProgramme 1 to the Pira
  // buttons.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"FindProgramme 4 2 959", "MarkChannelSelected 2",
                                                   "RunChannelChange 2 0", "UpdatePiraButtons 1"}));
  logic.State().currentProgramme = 7;  // the channel change records what it found
  // While the programme stays the same, the check only queries and refreshes nothing.
  timers.Advance(5000);
  EXPECT_EQ(log.Count("RunChannelChange"), 0);
  // The programme ends with nothing after it: the texts are refreshed once more.
  server.programme = -1;
  timers.Advance(5000);
  EXPECT_EQ(log.Count("RunChannelChange"), 1);
  // In VOD mode playback is left alone.
  TakeCalls();
  logic.State().vodMode = true;
  server.programme = 8;
  timers.Advance(5000);
  // In VOD mode the channel is still marked, but no channel change or Pira update runs.
  EXPECT_EQ(log.Count("MarkChannelSelected"), 1);
  EXPECT_EQ(log.Count("RunChannelChange"), 0);
  EXPECT_EQ(log.Count("UpdatePiraButtons"), 0);
}

TEST_F(MainWindowLogicTest, DeferredChannelChangeAndBalloon) {
  logic.State().pendingChannel = 5;
  logic.State().currentChannel = 3;
  playback.playing = true;
  timers.Start(kTimerChannelChange, kChannelChangeDelayMs);
  timers.Start(kTimerBalloon, kBalloonMs);
  timers.Advance(5000);
  // Both timers fire within the 5000 ms advance. Pending channel 5 is played, and closing the
  // balloon marks currentChannel, which is still 3 here.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"RunChannelChange 5 0", "CloseBalloon", "MarkChannelSelected 3",
                                                   "ReleaseFeatureButtons"}));
  // Both timers run once and are stopped after they fire.
  EXPECT_FALSE(timers.IsActive(kTimerChannelChange));
  EXPECT_FALSE(timers.IsActive(kTimerBalloon));
}

// A balloon shown again while one is open gets three whole seconds from then.
TEST_F(MainWindowLogicTest, HoverBalloonClosesThreeSecondsAfterItsLastShow) {
  logic.State().currentChannel = 2;
  logic.ShowBalloon("방송정보 보기");
  timers.Advance(2000);
  logic.ShowBalloon("사연 보내기");
  // The balloon timer restarts at the second show, so the balloon is still open 4999 ms after the
  // first show and closes one millisecond later.
  timers.Advance(2999);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ShowBalloon 방송정보 보기", "ShowBalloon 사연 보내기"}));
  timers.Advance(1);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"CloseBalloon", "MarkChannelSelected 2", "ReleaseFeatureButtons"}));
  // No text, no balloon.
  logic.ShowBalloon("");
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(timers.IsActive(kTimerBalloon));
}

TEST_F(MainWindowLogicTest, VodProgressFollowsThePlayerUntilItStops) {
  logic.State().vodDurationSeconds = 120;
  logic.State().onDemand = true;
  logic.State().vodMode = true;
  logic.State().playing = true;
  playback.position = 30;
  timers.Start(kTimerVodProgress, kVodPeriodMs);
  timers.Advance(1000);
  // Position 30 in a 120-second VOD puts the sliders at 25.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetSeekSliders 25"}));
  EXPECT_TRUE(timers.IsActive(kTimerVodProgress));
  // A position of 0 ends the progress tracking: the sliders reset, the play face and a tray image
  // are shown, the timer stops, and playing and vodMode are cleared.
  playback.position = 0;
  timers.Advance(1000);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"SetSeekSliders 0", "ShowPlayFace", "SetTrayImage 135"}));
  EXPECT_FALSE(timers.IsActive(kTimerVodProgress));
  EXPECT_FALSE(logic.State().playing);
  EXPECT_FALSE(logic.State().vodMode);
}

TEST_F(MainWindowLogicTest, ComposeWindowReopensOnlyVisibleInTheNormalLayout) {
  struct Case {
    int big;
    bool visible;
    int opened;
  } cases[] = {{1, true, 1}, {0, true, 0}, {1, false, 0}};
  for (const auto& c : cases) {
    logic.State().big = c.big;
    logic.State().visible = c.visible;
    timers.Start(kTimerReopenCompose, kReopenComposeMs);
    timers.Advance(500);
    EXPECT_EQ(log.Count("OpenComposeWindow"), c.opened);
    TakeCalls();
  }
}

TEST_F(MainWindowLogicTest, ActivationDuringStartUpIsKeptForTheEnd) {
  logic.State().initialised = false;
  // During start-up, each activation brings the start-up window to the front and is remembered for
  // later.
  logic.HandleMessage(kMsgActivate, 0, 1);
  logic.HandleMessage(kMsgActivate, 0, 0);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"BringStartupWindowToFront", "BringStartupWindowToFront"}));
  EXPECT_TRUE(logic.State().pendingActivation);
  // FinishStartup releases and recreates the host object, then performs the remembered activation.
  logic.FinishStartup();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ReleaseHostObject", "CreateHostObject", "ShowFromActivation"}));
  EXPECT_FALSE(logic.State().gadgetMode);  // no gadget host on this desktop
  EXPECT_FALSE(logic.State().pendingActivation);

  // After start-up, an activation only shows the window.
  logic.HandleMessage(kMsgActivate, 0, 0);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ShowFromActivation"}));
}

TEST_F(MainWindowLogicTest, OnlyStaffSwitchTheTickerSource) {
  const std::vector<std::string> staff = {"dj", "admin"};
  logic.State().loggedIn = true;
  logic.CurrentSettings().id = "listener";
  // Only a logged-in user whose id is in the staff list may toggle, and the call returns whether
  // it toggled.
  EXPECT_FALSE(logic.ToggleTickerTestSource(staff));
  EXPECT_FALSE(logic.State().tickerTestSource);
  logic.CurrentSettings().id = "dj";
  EXPECT_TRUE(logic.ToggleTickerTestSource(staff));
  EXPECT_TRUE(logic.State().tickerTestSource);
  // Each allowed call flips the source back.
  EXPECT_TRUE(logic.ToggleTickerTestSource(staff));
  EXPECT_FALSE(logic.State().tickerTestSource);
  EXPECT_FALSE(logic.ToggleTickerTestSource({}));  // no staff named: nobody
  logic.State().loggedIn = false;
  EXPECT_FALSE(logic.ToggleTickerTestSource(staff));
}

TEST(ExitRequest, ComparedAsATextOfAtMost255Bytes) {
  using namespace std::string_literals;
  // The cases accept only tag 1217; 1216 is refused with the same data.
  struct Case {
    std::uint32_t tag;
    std::string data;
    bool exit;
  } cases[] = {
      {1217, "BRIO_EXIT\0"s, true},
      {1217, "BRIO_EXIT", true},
      {1217, "BRIO_EXIT\0junk after the text"s, true},
      {1217, "brio_exit\0"s, false},
      {1217, "BRIO_EXITX", false},
      {1217, "BRIO_EXI", false},
      {1217, "", false},
      {1216, "BRIO_EXIT\0"s, false},
      {1217, "BRIO_EXIT" + std::string(300, 'x'), false},
      // Beyond 255 bytes nothing counts: a text that only ends there is cut.
      {1217, std::string(250, 'x') + "BRIO_EXIT", false},
  };
  for (const auto& c : cases) {
    // The data is read as text up to its first NUL, within at most 255 bytes, and must match
    // "BRIO_EXIT" exactly, including case. Bytes after a NUL are ignored. An extra "X", or 300
    // extra bytes with no NUL, make it differ.
    EXPECT_EQ(MainWindowLogic::IsExitRequest(c.tag, c.data), c.exit) << c.tag << " " << c.data.substr(0, 20);
  }
}

TEST_F(MainWindowLogicTest, ExitRequestSavesAndQuitsWith18) {
  logic.CurrentSettings().option1 = 1;
  logic.CurrentSettings().id = "listener";
  logic.CurrentSettings().passwd = "secret";
  logic.State().currentChannel = 4;
  logic.State().volume = 60;
  logic.State().opacity = 120;
  logic.State().big = 0;
  // A tag other than the exit tag leaves the exit code at -1, so the program does not quit.
  logic.OnCopyData(1216, "BRIO_EXIT");  // other data: ignored
  EXPECT_EQ(window.exitCode, -1);
  logic.OnCopyData(kExitRequestTag, std::string("BRIO_EXIT\0", 10));
  EXPECT_EQ(window.exitCode, 18);
  // Presence is unregistered before anything else happens.
  EXPECT_EQ(TakeCalls().front(), "UnregisterPresence");
  EXPECT_EQ(Stored("channel"), 4u);
  // The channel, volume and opacity set above are written to the registry key under these names.
  EXPECT_EQ(Stored("volume"), 60u);
  EXPECT_EQ(Stored("option10"), 120u);
  EXPECT_EQ(Stored("option8"), 1u);
  EXPECT_EQ(Stored("option7"), 0u);
  std::string text;
  ASSERT_EQ(key.QueryString("id", 21, text), RegStatus::Success);
  EXPECT_EQ(text, "listener");
  ASSERT_EQ(key.QueryString("passwd", 21, text), RegStatus::Success);
  EXPECT_EQ(text, "");  // automatic login is off: no password is kept
  // A second request after the exit does nothing more.
  logic.OnCopyData(kExitRequestTag, "BRIO_EXIT");
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(MainWindowLogicTest, ExitStoresARealChannel) {
  struct Case {
    int current, lastLive, stored;
  } cases[] = {
      {8, 3, 3},   // the on-demand slot: the channel played before it
      {9, 3, 1},   // no such channel
      {6, 2, 6},
      {-1, 2, 5},  // no channel chosen yet: the stored one stays
  };
  // Each case builds a fresh logic with stored channel 5 and saves through SaveAndExit. All cases
  // write into the same registry key, so each check reads the value its own case just wrote.
  for (const auto& c : cases) {
    CallLog otherLog;
    Settings s;
    s.channel = 5;
    MainWindowLogic fresh = Make(s);
    fresh.State().currentChannel = c.current;
    fresh.State().lastLiveChannel = c.lastLive;
    fresh.SaveAndExit();
    EXPECT_EQ(Stored("channel"), static_cast<std::uint32_t>(c.stored)) << c.current;
  }
}

}  // namespace
}  // namespace brio
