// The real engine and probe on GStreamer, against the small server in
// StreamServer.h on 127.0.0.1. Sound goes to a synchronised fakesink.
#include "player/GstMediaPlayer.h"
#include "player/GstMediaProbe.h"
#include "player/PlayerIds.h"

#include "StreamServer.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace brio::player {
namespace {

// Runs the event loop until `done` or the deadline; true when done. Looks
// every 10 ms and sleeps in the event loop meanwhile.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done() || clock.elapsed() > deadlineMs) loop.quit();
  });
  tick.start(10);
  if (!done()) loop.exec();
  return done();
}

void RunEventsFor(int ms) {
  WaitUntil([] { return false; }, ms);
}

class GstEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("BRIO_AUDIO_SINK", "fakesink sync=true", 0);
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    dir_ = new test::TempDir();  // lives for the suite; removed in TearDownTestSuite
    ASSERT_TRUE(test::WriteOggTone(Ogg(), 3));
    server_ = new test::StreamServer(Ogg(), 3.0, /*realTime=*/true, /*burstMs=*/1000);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
    server_ = nullptr;
    dir_ = nullptr;
  }
  static std::filesystem::path Ogg() { return *dir_ / "tone.ogg"; }

  void SetUp() override {
    player_.SetAutoStart(false);
    player_.SetEvents({
        .openStateChange = [this](int s) { opens_.push_back(s); },
        .playStateChange = [this](int s) { plays_.push_back(s); },
        .buffering = {},
    });
  }

  static test::TempDir* dir_;
  static test::StreamServer* server_;
  GstMediaPlayer player_;
  std::vector<int> opens_, plays_;
};

test::TempDir* GstEngineTest::dir_ = nullptr;
test::StreamServer* GstEngineTest::server_ = nullptr;

TEST_F(GstEngineTest, LiveStreamPlaysAndStops) {
  ASSERT_TRUE(player_.Valid());
  EXPECT_FALSE(player_.VersionInfo().empty());
  player_.SetVolume(40);
  player_.SetUrl(server_->Url("/live"));
  player_.Play();
  ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStatePlaying; }, 10000));
  EXPECT_EQ(player_.OpenState(), kOpenStateMediaOpen);
  // Media opening came before media open, as the status texts expect.
  const auto opening = std::find(opens_.begin(), opens_.end(), kOpenStateMediaOpening);
  const auto open = std::find(opens_.begin(), opens_.end(), kOpenStateMediaOpen);
  EXPECT_LT(opening, open);
  ASSERT_TRUE(WaitUntil([&] { return player_.CurrentPosition() > 0.2; }, 5000));
  player_.Stop();
  EXPECT_EQ(player_.PlayState(), kPlayStateStopped);
  EXPECT_EQ(player_.CurrentPosition(), 0);
}

TEST_F(GstEngineTest, StreamCutByTheServerComesBackByItself) {
  player_.SetUrl(server_->Url("/cut"));
  player_.Play();
  ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStatePlaying; }, 10000));
  plays_.clear();
  // The first answer ends after two seconds of sound; the player buffers and
  // plays again on a second request without being told.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return server_->Requests("/cut") >= 2 && player_.PlayState() == kPlayStatePlaying;
      },
      15000));
  EXPECT_NE(std::find(plays_.begin(), plays_.end(), kPlayStateBuffering), plays_.end());
  EXPECT_EQ(std::find(plays_.begin(), plays_.end(), kPlayStateStopped), plays_.end());
  player_.Stop();
}

TEST_F(GstEngineTest, ShortStallIsWaitedOutOnTheSameConnection) {
  std::vector<bool> buffering;
  player_.SetEvents({.openStateChange = {},
                     .playStateChange = [this](int s) { plays_.push_back(s); },
                     .buffering = [&](bool start) { buffering.push_back(start); }});
  player_.SetUrl(server_->Url("/gap"));
  player_.Play();
  ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStatePlaying; }, 10000));
  // The sound runs out during the gap: the player says it buffers and holds
  // the stream instead of running on without sound...
  ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStateBuffering; }, 10000));
  const double heldAt = player_.CurrentPosition();
  RunEventsFor(500);
  EXPECT_NEAR(player_.CurrentPosition(), heldAt, 0.1);
  // ...and plays on when the data comes back, without a new connection.
  ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStatePlaying; }, 10000));
  EXPECT_EQ(server_->Requests("/gap"), 1);
  EXPECT_EQ(buffering, (std::vector<bool>{true, false}));
  player_.Stop();
}

TEST_F(GstEngineTest, AddressesThatCannotPlayEndStopped) {
  const std::vector<std::string> addresses = {
      server_->Url("/missing"),
      server_->Url("/html"),
      "http://127.0.0.1:1/refused",
      "not an address at all",
      server_->Url("/stall"),  // gives up when nothing plays within the open limit
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    player_.SetUrl(address);
    player_.Play();
    ASSERT_TRUE(WaitUntil([&] { return player_.PlayState() == kPlayStateStopped; },
                          kOpenTimeoutMs + 10000));
    EXPECT_EQ(player_.OpenState(), kOpenStateNoMedia);
  }
  // Nothing is retried for a stream that never played.
  const int missing = server_->Requests("/missing");
  RunEventsFor(1500);
  EXPECT_EQ(server_->Requests("/missing"), missing);
  EXPECT_EQ(player_.PlayState(), kPlayStateStopped);
}

// What the engine and the probe open for an address.
TEST(EngineAddresses, StreamingMediaLinksAreReadOverHttpAndFilesBecomeUris) {
  ASSERT_TRUE(EnsureGstreamer());
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"mms://vod.example/aod/ch1.mp3", "http://vod.example/aod/ch1.mp3"},
      {"MMSH://vod.example:8080/a?x=1", "http://vod.example:8080/a?x=1"},
      {"http://radio.example/live", "http://radio.example/live"},
      {"https://radio.example/live", "https://radio.example/live"},
      {"/music/a b.ogg", "file:///music/a%20b.ogg"},
      {"not an address", "not an address"},  // opening it fails cleanly
  };
  for (const auto& [address, uri] : cases) EXPECT_EQ(ToUri(address), uri) << address;
}

TEST_F(GstEngineTest, ProbeReadsDurationAndFailsCleanlyOnGarbage) {
  test::RecordingMessageBoxes boxes;
  GstMediaProbe probe(boxes);
  double duration = -1;

  ASSERT_TRUE(ProbeMedia(probe, boxes, Ogg().string(), duration));
  EXPECT_NEAR(duration, 3.0, 0.05);
  EXPECT_FALSE(probe.Header().hasVideo);
  EXPECT_TRUE(probe.Header().seekable);
  EXPECT_TRUE(boxes.shown.empty());

  // A live stream has no duration: it reads as 0. Its streaming-media link
  // ("mms://") is read over HTTP.
  const int before = server_->Requests("/live");
  std::string mms = server_->Url("/live");
  mms.replace(0, 4, "mms");
  duration = 5;
  ASSERT_TRUE(ProbeMedia(probe, boxes, mms, duration));
  EXPECT_EQ(duration, 0.0);
  EXPECT_EQ(server_->Requests("/live"), before + 1);

  const std::filesystem::path garbage = *dir_ / "garbage.wma";
  {
    std::ofstream out(garbage, std::ios::binary);
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
  }
  const std::vector<std::string> bad = {garbage.string(), server_->Url("/missing")};
  for (const std::string& address : bad) {
    SCOPED_TRACE(address);
    boxes.shown.clear();
    duration = 61.5;
    EXPECT_FALSE(ProbeMedia(probe, boxes, address, duration));
    EXPECT_EQ(duration, 61.5);  // the previous duration stays
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, kProbeCaption);
    EXPECT_TRUE(boxes.shown[0].withoutOwner);
    EXPECT_EQ(boxes.shown[0].text, "Could not open the specified file... (hr=0X80004005)");
    EXPECT_EQ(boxes.shown[1].text, kMediaErrorText);
    EXPECT_EQ(boxes.shown[1].caption, kMediaErrorCaption);
  }
}

TEST_F(GstEngineTest, ProbeOfAStalledServerEndsAtItsBound) {
  test::RecordingMessageBoxes boxes;
  GstMediaProbe probe(boxes, /*timeoutMs=*/1000);
  // Ends by the timeout, not by the server: the status says so.
  EXPECT_LT(probe.Open(server_->Url("/stall")), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Could not open the specified file... (hr=0X800705B4)");
}

}  // namespace
}  // namespace brio::player
