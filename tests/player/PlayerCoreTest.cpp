// The player's state logic against a fake pipeline and hand-driven timers.
#include "player/PlayerCore.h"
#include "player/PlayerIds.h"
#include "player/PlayerSetup.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace brio::player {
namespace {

using Kind = BusEvent::Kind;

// Pipeline stub: Open, Close, SetPlaying and Seek are logged as strings in calls, and volume and
// mute are stored. Position is fixed at 12.5, while the duration and the sound-buffer count are
// set by the test.
class FakePipeline final : public PipelinePort {
 public:
  void Open(const std::string& uri, bool playing) override {
    calls.push_back(std::string("open ") + uri + (playing ? " playing" : " paused"));
    ++opens;
    // With failAtOnce set, the error reaches the core re-entrantly, before Open has returned.
    if (failAtOnce) failAtOnce(BusEvent{Kind::Error});
  }
  void Close() override { calls.push_back("close"); }
  void SetPlaying(bool playing) override { calls.push_back(playing ? "playing" : "paused"); }
  void SetVolume(int percent) override { volume = percent; }
  void SetMute(bool m) override { mute = m; }
  std::optional<double> Position() const override { return 12.5; }
  std::optional<double> Duration() const override { return duration; }
  std::uint64_t SoundBuffers() const override { return sound; }
  bool Seek(double s) override {
    // Only whole seconds are logged, so a seek to 30.0 appears as "seek 30".
    calls.push_back("seek " + std::to_string(static_cast<int>(s)));
    return true;
  }

  std::vector<std::string> calls;
  int opens = 0;
  // -1 marks that SetVolume was never called.
  int volume = -1;
  // Sound-buffer count. RunSound raises it to show sound arriving; an unchanged value across watch
  // periods means no sound came.
  std::uint64_t sound = 0;
  // Set: Open reports an error from inside the call, as a pipeline without
  // GStreamer does.
  std::function<void(const BusEvent&)> failAtOnce;
  bool mute = false;
  std::optional<double> duration;  // none: a live stream
};

// A player with its events written down as "o<open state>", "p<play state>",
// "b1"/"b0" (buffering starts/ends).
struct Rig {
  test::ManualClock clock;
  test::ManualTimerHost timers{clock};
  FakePipeline pipe;
  // This version string is the one PlayerSetupTest later expects VersionText to return for the
  // main player.
  PlayerCore core{pipe, timers, "1.22.0"};
  std::vector<std::string> events;

  Rig() {
    core.SetEvents({
        .openStateChange = [this](int s) { events.push_back("o" + std::to_string(s)); },
        .playStateChange = [this](int s) { events.push_back("p" + std::to_string(s)); },
        .buffering = [this](bool b) { events.push_back(b ? "b1" : "b0"); },
    });
    // Auto-start is off, so SetUrl alone opens nothing and each test calls Play itself.
    core.SetAutoStart(false);
  }
  void Feed(const std::vector<BusEvent>& bus) {
    for (const BusEvent& e : bus) core.OnBus(e);
  }
  std::string Events() {
    std::string out;
    // Joins the events with single spaces and then clears them, so each call returns only what
    // happened since the previous call.
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    events.clear();
    return out;
  }
  // Opens a live stream and brings it to playing, as a healthy connection does.
  void StartPlaying() {
    core.SetUrl("http://radio/1");
    core.Play();
    // Buffering from 0 to 100 and then Playing: the sequence a healthy network stream goes
    // through.
    Feed({{Kind::Buffering, 0}, {Kind::StreamStart}, {Kind::Prerolled}, {Kind::Buffering, 100},
          {Kind::Playing}});
    // Cleared so each test sees only what follows the start.
    events.clear();
    pipe.calls.clear();
  }
};

struct MappingCase {
  const char* name;
  std::optional<double> duration;
  std::vector<BusEvent> bus;
  // Expected events joined by spaces, starting after Play; lastCall is compared with the final
  // entry of pipe.calls.
  const char* events;  // after play was asked
  const char* lastCall;
};

// Bus messages in, play and open states and events out.
TEST(PlayerCoreMapping, BusMessagesBecomeControlStates) {
  // Play always adds "o10 p7". A file that needs no buffering ends with its own open in playing
  // mode, with no separate SetPlaying. A network stream reports p6 b1 while buffering and resumes
  // with "playing" once it reaches 100. An error or end before the stream ever played closes it
  // with o6 p1 and makes no retry. A medium with a 3 s duration that reaches its end reports p8
  // and then p1.
  const std::vector<MappingCase> cases = {
      {"file without buffering", 60.0,
       {{Kind::StreamStart}, {Kind::Prerolled}, {Kind::Playing}},
       "o10 p7 o12 o13 p3", "open http://radio/1 playing"},
      {"network stream buffers first", std::nullopt,
       {{Kind::Buffering, 0}, {Kind::Buffering, 40}, {Kind::StreamStart}, {Kind::Prerolled},
        {Kind::Buffering, 100}, {Kind::Playing}},
       "o10 p7 o12 p6 b1 o13 b0 p3", "playing"},
      {"rebuffer during playback", std::nullopt,
       {{Kind::Prerolled}, {Kind::Playing}, {Kind::Buffering, 5}, {Kind::Buffering, 100},
        {Kind::Playing}},
       "o10 p7 o12 o13 p3 p6 b1 b0 p3", "playing"},
      {"not found before opening", std::nullopt, {{Kind::Error}}, "o10 p7 o6 p1", "close"},
      {"error after buffering began", std::nullopt, {{Kind::Buffering, 0}, {Kind::Error}},
       "o10 p7 o12 p6 b1 o6 p1", "close"},
      {"live stream closed before it played", std::nullopt,
       {{Kind::StreamStart}, {Kind::EndOfStream}}, "o10 p7 o12 o6 p1", "close"},
      {"medium played to its end", 3.0,
       {{Kind::StreamStart}, {Kind::Prerolled}, {Kind::Playing}, {Kind::EndOfStream}},
       "o10 p7 o12 o13 p3 p8 p1", "close"},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.pipe.duration = c.duration;
    rig.core.SetUrl("http://radio/1");
    // SetUrl alone reports o8 p10 and opens nothing, because auto-start is off.
    EXPECT_EQ(rig.Events(), "o8 p10");
    rig.core.Play();
    rig.Feed(c.bus);
    EXPECT_EQ(rig.Events(), c.events);
    EXPECT_EQ(rig.pipe.calls.back(), c.lastCall);
  }
}

TEST(PlayerCoreMapping, BufferingHoldsThePipelinePausedUntilFull) {
  Rig rig;
  rig.StartPlaying();
  // Three levels below 100 pause the pipeline only once, not once per message.
  rig.Feed({{Kind::Buffering, 3}, {Kind::Buffering, 50}, {Kind::Buffering, 90}});
  EXPECT_EQ(rig.pipe.calls, std::vector<std::string>{"paused"});
  EXPECT_EQ(rig.core.PlayState(), kPlayStateBuffering);
  rig.Feed({{Kind::Buffering, 100}});
  EXPECT_EQ(rig.pipe.calls, (std::vector<std::string>{"paused", "playing"}));
}

// Runs `steps` sound-watch periods; a buffer of sound arrives in each when `flowing`.
void RunSound(Rig& rig, int steps, bool flowing) {
  for (int i = 0; i < steps; ++i) {
    if (flowing) ++rig.pipe.sound;
    rig.timers.Advance(kSoundWatchMs);
  }
}

TEST(PlayerCoreStarving, StallIsHeldAsPauseAndPlaysOnAfterRefill) {
  Rig rig;
  rig.StartPlaying();
  RunSound(rig, 20, true);
  EXPECT_EQ(rig.Events(), "");
  // kStarvedTicks - 1 silent periods stay below the limit; the next silent period, below, is the
  // one that holds the player as buffering.
  RunSound(rig, kStarvedTicks - 1, false);
  EXPECT_EQ(rig.Events(), "");  // short gaps between buffers are normal
  RunSound(rig, 1, false);
  EXPECT_EQ(rig.Events(), "p6 b1");
  EXPECT_EQ(rig.pipe.calls, std::vector<std::string>{"paused"});
  RunSound(rig, 30, false);  // three more seconds without sound: still held
  EXPECT_EQ(rig.pipe.calls, std::vector<std::string>{"paused"});
  // After one period with sound again, the pipeline resumes only once kRefillMs has passed. This
  // is checked one ms early and then exactly on time.
  RunSound(rig, 1, true);  // sound is back: one second to gather more
  rig.timers.Advance(kRefillMs - 1);
  EXPECT_EQ(rig.pipe.calls, std::vector<std::string>{"paused"});
  rig.timers.Advance(1);
  EXPECT_EQ(rig.pipe.calls, (std::vector<std::string>{"paused", "playing"}));
  // b0 p3 wait for the pipeline to confirm Playing; resuming it is not enough.
  rig.Feed({{Kind::Playing}});
  EXPECT_EQ(rig.Events(), "b0 p3");
  EXPECT_EQ(rig.pipe.opens, 1);  // the same connection all along
}

TEST(PlayerCoreStarving, StarvingTooLongReconnects) {
  Rig rig;
  rig.StartPlaying();
  RunSound(rig, kStarvedTicks, false);
  // A starved state held for kStallMs more closes the connection. The first reconnect then opens
  // after kRetryFirstMs.
  rig.timers.Advance(kStallMs);
  EXPECT_EQ(rig.pipe.calls.back(), "close");
  rig.timers.Advance(kRetryFirstMs);
  EXPECT_EQ(rig.pipe.opens, 2);
}

TEST(PlayerCoreStarving, NoWatchingOnceStoppedOrPaused) {
  for (const bool stop : {true, false}) {
    Rig rig;
    rig.StartPlaying();
    if (stop) {
      rig.core.Stop();
    } else {
      rig.core.Pause();
    }
    rig.Events();
    RunSound(rig, 100, false);
    EXPECT_EQ(rig.Events(), "");
    // The sound-watch timer must not be the last timer to fire, so it does not keep running after
    // Stop or Pause.
    EXPECT_TRUE(rig.timers.fired.empty() || rig.timers.fired.back() != kTimerSoundWatch);
  }
}

TEST(PlayerCoreOperations, PlayWithoutMediaDoesNothing) {
  Rig rig;
  // With no URL set, Play and Pause emit no events and never touch the pipeline.
  rig.core.Play();
  rig.core.Pause();
  EXPECT_EQ(rig.Events(), "");
  EXPECT_TRUE(rig.pipe.calls.empty());
  // An empty URL reports o6 p10, but Play still opens nothing.
  rig.core.SetUrl("");
  EXPECT_EQ(rig.Events(), "o6 p10");
  rig.core.Play();
  EXPECT_EQ(rig.pipe.opens, 0);
}

TEST(PlayerCoreOperations, AutoStartPlaysOnUrlUnlessSwitchedOff) {
  Rig rig;
  rig.core.SetAutoStart(true);
  rig.core.SetUrl("http://radio/1");
  EXPECT_EQ(rig.pipe.opens, 1);
  rig.core.SetAutoStart(false);
  rig.core.SetUrl("http://radio/2");
  EXPECT_EQ(rig.pipe.opens, 1);
}

TEST(PlayerCoreOperations, StopAndPauseReportTheirStatesAndDropLateMessages) {
  Rig rig;
  rig.StartPlaying();
  rig.core.Pause();
  EXPECT_EQ(rig.Events(), "p2");
  EXPECT_EQ(rig.pipe.calls.back(), "paused");
  rig.core.Play();
  rig.Feed({{Kind::Playing}});
  EXPECT_EQ(rig.Events(), "p3");
  rig.core.Stop();
  EXPECT_EQ(rig.Events(), "p1");
  // After Stop the position reads 0, even though the pipeline would report 12.5.
  EXPECT_EQ(rig.core.CurrentPosition(), 0);
  // After Stop, late bus messages of every kind emit nothing, and a minute of timers opens no new
  // connection.
  rig.Feed({{Kind::Buffering, 0}, {Kind::Playing}, {Kind::Error}, {Kind::EndOfStream}});
  EXPECT_EQ(rig.Events(), "");
  rig.timers.Advance(60000);
  EXPECT_EQ(rig.pipe.opens, 1);
}

TEST(PlayerCoreOperations, VolumeIsClampedAndPositionOnlyWithMedia) {
  Rig rig;
  // Pairs of requested and applied volume: values are clamped to 0..100.
  const std::vector<std::pair<int, int>> volumes = {{150, 100}, {-5, 0}, {37, 37}};
  for (auto [asked, applied] : volumes) {
    rig.core.SetVolume(asked);
    EXPECT_EQ(rig.pipe.volume, applied) << asked;
  }
  // A seek with nothing open is dropped and never reaches the pipeline.
  rig.core.SetCurrentPosition(30);
  EXPECT_TRUE(rig.pipe.calls.empty());  // nothing open: nothing sought
  rig.StartPlaying();
  rig.core.SetCurrentPosition(30);
  EXPECT_EQ(rig.pipe.calls.back(), "seek 30");
  EXPECT_EQ(rig.core.CurrentPosition(), 12.5);
}

// How a lost stream is lost: the three ways, each followed by a failed
// reconnect attempt of the same kind.
struct LossCase {
  const char* name;
  // Drives the rig from playing to a lost stream.
  void (*lose)(Rig&);
};

const std::vector<LossCase>& Losses() {
  static const std::vector<LossCase> cases = {
      {"stall", [](Rig& r) {
         // Buffering drops to 0 and nothing follows, so after kStallMs the attempt counts as
         // stalled.
         r.Feed({{Kind::Buffering, 0}});
         r.timers.Advance(kStallMs);
       }},
      {"end of stream", [](Rig& r) { r.Feed({{Kind::EndOfStream}}); }},
      {"error", [](Rig& r) { r.Feed({{Kind::Error}}); }},
  };
  return cases;
}

TEST(PlayerCoreReconnect, RetriesWithGrowingPauses) {
  for (const LossCase& loss : Losses()) {
    SCOPED_TRACE(loss.name);
    Rig rig;
    rig.StartPlaying();
    loss.lose(rig);
    // Every way of losing a playing stream is reported as buffering (p6 b1), not as stopped, and
    // the pipeline is closed.
    EXPECT_EQ(rig.Events(), "p6 b1");
    EXPECT_EQ(rig.pipe.calls.back(), "close");
    const int opensBefore = rig.pipe.opens;
    int attempt = 0;
    // The wait before each attempt doubles from 1000 ms up to a cap of 30000 ms. Each wait is
    // checked one ms before and at the moment the open is due.
    for (int pause : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
      SCOPED_TRACE(pause);
      rig.timers.Advance(pause - 1);
      EXPECT_EQ(rig.pipe.opens, opensBefore + attempt);
      rig.timers.Advance(1);
      EXPECT_EQ(rig.pipe.opens, opensBefore + attempt + 1);
      ++attempt;
      // The attempt reaches no playing state: a stall (the attempt's own
      // limit), or the same end or error again.
      if (std::string(loss.name) == "stall") {
        rig.timers.Advance(kStallMs);
      } else {
        loss.lose(rig);
      }
    }
    // The listener saw only buffering and connecting meanwhile.
    for (const std::string& e : rig.events) {
      EXPECT_TRUE(e == "o10" || e == "o12" || e == "p6" || e == "b1") << e;
    }
  }
}

TEST(PlayerCoreReconnect, ReconnectedStreamPlaysAndLaterStartsOverWithShortPause) {
  Rig rig;
  rig.StartPlaying();
  rig.Feed({{Kind::EndOfStream}});
  rig.timers.Advance(1000);
  rig.Feed({{Kind::Buffering, 0}, {Kind::StreamStart}, {Kind::Prerolled}, {Kind::Buffering, 100},
            {Kind::Playing}});
  // The reconnected stream reports its open states and b0 p3, with no stopped state in between.
  EXPECT_EQ(rig.Events(), "p6 b1 o10 o12 o13 b0 p3");
  // Lost again at once: the pause has grown.
  rig.Feed({{Kind::Error}});
  // A stream lost soon after reconnecting keeps the grown sequence: the next open comes after 2000
  // ms, not 1000.
  EXPECT_EQ(rig.core.NextRetryMs(), 4000);
  rig.timers.Advance(2000);
  rig.Feed({{Kind::Prerolled}, {Kind::Playing}});
  // Once kSteadyMs of steady sound has passed, the sequence starts over, so the next loss is
  // retried after 1000 ms again.
  RunSound(rig, kSteadyMs / kSoundWatchMs, true);  // ten seconds of sound
  rig.Feed({{Kind::Error}});
  EXPECT_EQ(rig.timers.Period(kTimerRetry), 1000);
}

struct CancelCase {
  const char* name;
  void (*cancel)(PlayerCore&);
  int playState;
};

TEST(PlayerCoreReconnect, StopPauseAndNewMediaEndTheAttempts) {
  const std::vector<CancelCase> cases = {
      {"stop", [](PlayerCore& p) { p.Stop(); }, kPlayStateStopped},
      {"pause", [](PlayerCore& p) { p.Pause(); }, kPlayStatePaused},
      {"another channel", [](PlayerCore& p) { p.SetUrl("http://radio/2"); }, kPlayStateReady},
  };
  for (const CancelCase& c : cases) {
    // waiting cancels before the first retry fires. Otherwise 1000 ms pass first, so the retry has
    // already opened and is under way.
    for (const bool waiting : {true, false}) {  // between attempts / during an attempt
      SCOPED_TRACE(std::string(c.name) + (waiting ? " between attempts" : " during an attempt"));
      Rig rig;
      rig.StartPlaying();
      rig.Feed({{Kind::Error}});
      if (!waiting) rig.timers.Advance(1000);
      const int opens = rig.pipe.opens;
      c.cancel(rig.core);
      // Ten maximum pauses are longer than any retry that could still be pending.
      rig.timers.Advance(10 * kRetryMaxMs);
      EXPECT_EQ(rig.pipe.opens, opens);
      EXPECT_EQ(rig.core.PlayState(), c.playState);
      // The retry and stall timers must actually be stopped, not merely ignored when they fire.
      EXPECT_FALSE(rig.timers.IsActive(kTimerRetry));
      EXPECT_FALSE(rig.timers.IsActive(kTimerStall));
    }
  }
}

TEST(PlayerCoreReconnect, FirstConnectionThatNeverPlaysEndsStopped) {
  // A server that sends a few bytes and stalls: no playing state in time.
  Rig rig;
  rig.core.SetUrl("http://radio/1");
  rig.core.Play();
  // Level 2 shows that bytes arrived, but far too few to start playing.
  rig.Feed({{Kind::Buffering, 0}, {Kind::Buffering, 2}});
  rig.Events();
  // A first connection that never played gets kOpenTimeoutMs and then ends stopped (o6 p1). Unlike
  // a lost stream, it is never retried.
  rig.timers.Advance(kOpenTimeoutMs - 1);
  EXPECT_EQ(rig.Events(), "");
  rig.timers.Advance(1);
  EXPECT_EQ(rig.Events(), "o6 p1");
  rig.timers.Advance(10 * kRetryMaxMs);
  EXPECT_EQ(rig.pipe.opens, 1);
  // Only the open timeout fired, and only once.
  EXPECT_TRUE(rig.timers.fired.size() == 1);
}

TEST(PlayerCoreReconnect, PipelineThatFailsInsideOpenEndsStoppedWithoutTimers) {
  Rig rig;
  // The error is fed back into the core from inside Open itself.
  rig.pipe.failAtOnce = [&](const BusEvent& e) { rig.core.OnBus(e); };
  rig.core.SetUrl("http://radio/1");
  rig.Events();
  rig.core.Play();
  EXPECT_EQ(rig.Events(), "o6 p1");
  EXPECT_EQ(rig.core.OpenState(), kOpenStateNoMedia);
  rig.timers.Advance(10 * kRetryMaxMs);
  // No timer fired, so the failed open left none armed.
  EXPECT_TRUE(rig.timers.fired.empty());
}

TEST(PlayerCoreReconnect, HandlerThatStopsInsideTheEventLeavesNoAttemptBehind) {
  // The player logic restarts or stops the player from inside its event
  // handlers; what the engine did before the event must not carry on.
  Rig rig;
  rig.StartPlaying();
  // The events are replaced: the handler stops the player from inside the p6 notification that
  // reports the loss.
  rig.core.SetEvents({.openStateChange = {},
                      .playStateChange = [&](int s) {
                        if (s == kPlayStateBuffering) rig.core.Stop();
                      },
                      .buffering = {}});
  rig.Feed({{Kind::EndOfStream}});
  EXPECT_EQ(rig.core.PlayState(), kPlayStateStopped);
  rig.timers.Advance(10 * kRetryMaxMs);
  // The reconnect that the loss would have scheduled must not outlive the Stop made inside the
  // handler.
  EXPECT_EQ(rig.pipe.opens, 1);
}

TEST(PlayerSetupTest, AutoStartOffOnBothPlayersAndVersionOfTheMain) {
  test::ManualClock clock;
  test::ManualTimerHost timersA{clock}, timersB{clock};
  FakePipeline pipeA, pipeB;
  PlayerCore mainPlayer{pipeA, timersA, "1.22.0"};
  PlayerCore second{pipeB, timersB, "other"};
  PlayerSetup setup(mainPlayer, second);
  // Disabling applies to both players: neither SetUrl below opens a connection.
  setup.DisableAutoStart();
  mainPlayer.SetUrl("http://radio/1");
  second.SetUrl("http://radio/1");
  EXPECT_EQ(pipeA.opens + pipeB.opens, 0);
  // VersionText returns the main player's version, not the second player's "other".
  EXPECT_EQ(setup.VersionText(), "1.22.0");
}

}  // namespace
}  // namespace brio::player
