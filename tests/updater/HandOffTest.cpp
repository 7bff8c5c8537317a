// The self-update hand-off across both programs, against the demo
// broadcaster: the player finds a newer updater and downloads it, finds a
// newer player (3220) and, the listener having answered Yes, starts the
// updater, which replaces the player with the served file and starts it.
#include "support/Fakes.h"
#include "support/TempDir.h"

#include "net/DesktopLaunchers.h"
#include "net/NetServices.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace brio::updater {
namespace {

namespace fs = std::filesystem;

using brio::test::ReadFile;

using brio::test::WriteScript;

// Converts a path for QProcess's program and argument strings.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// Sets environment variables for the test's lifetime and puts the old values back.
class ScopedEnv {
 public:
  // Puts back each variable's value from before its first Set, and unsets those that had none.
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first Set of a name saves the old value, so setting the same name twice still
    // restores the original.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Fixed answers for the player's state: no user id, channel 0, time key 500.
struct Player final : net::PlayerContext {
  std::string UserId() const override { return {}; }
  int CurrentChannel() const override { return 0; }
  int PiraViewChannel() const override { return 0; }
  int BroadcastWeekday() const override { return 0; }
  int BroadcastTimeKey() const override { return 500; }
  std::string SkinServerDir() const override { return {}; }
  bool OnDemandMode() const override { return false; }
  bool TickerTestSource() const override { return false; }
};

struct NoBrowser final : net::BrowserLauncher {
  // The browser launcher always fails.
  bool Open(const std::string&) override { return false; }
};

TEST(HandOffTest, ThePlayerHandsOverAndTheUpdaterInstallsTheServedPlayer) {
  // The broadcaster and the updater binary are both taken from BRIO_DIST_DIR.
  const char* dist = std::getenv("BRIO_DIST_DIR");
  ASSERT_NE(dist, nullptr);
  brio::test::TempDir folder, served, runtime, config;
  // A private run folder with mode 0700, used as XDG_RUNTIME_DIR below.
  fs::create_directories(runtime / "run");
  fs::permissions(runtime / "run", fs::perms(0700));
  // Each player script writes its own word into started.txt in its working directory; the test
  // looks for that file in folder.
  WriteScript(folder / "brio_v3", "#!/bin/sh\necho old > started.txt\n");
  // The served player is padded with a 5000-byte comment line, so it differs from the installed
  // one in length as well as content.
  const std::string newPlayer = "#!/bin/sh\necho new > started.txt\n# " + std::string(5000, 'n') + "\n";
  WriteScript(served / "player", newPlayer);

  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Port 0 for both servers. The served versions 3220 and 3204 are above the 3203 given to
  // NetServices below, so both checks find something newer.
  server.start(Q(fs::path(dist) / "demo-broadcaster"),
               {"--port", "0", "--tls-port", "0", "--player-version", "3220", "--updater-version", "3204",
                "--player-file", Q(served / "player"), "--updater-file", Q(fs::path(dist) / "updeck_v3")});
  ASSERT_TRUE(server.waitForStarted(10000));
  std::string content;
  // Up to 200 waits of 100 ms for the BRIO_CONTENT_SERVER= line; substr(20) drops that
  // 20-character prefix.
  for (int i = 0; i < 200 && content.empty(); ++i) {
    server.waitForReadyRead(100);
    while (server.canReadLine()) {
      const std::string line = server.readLine().trimmed().toStdString();
      if (line.rfind("BRIO_CONTENT_SERVER=", 0) == 0) content = line.substr(20);
    }
  }
  ASSERT_FALSE(content.empty()) << "the broadcaster did not start";

  // The updater inherits this environment from the player.
  ScopedEnv env;
  // Proxy variables are cleared so requests from this test and from the updater go straight to the
  // local broadcaster.
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    env.Set(name, std::nullopt);
  env.Set("BRIO_CONTENT_SERVER", content);
  env.Set("XDG_RUNTIME_DIR", (runtime / "run").string());
  env.Set("XDG_CONFIG_HOME", config.Path().string());
  // The offscreen platform lets the updater's Qt window run without a display.
  env.Set("QT_QPA_PLATFORM", "offscreen");

  brio::test::RecordingMessageBoxes boxes;
  brio::test::ManualClock clock;
  Player player;
  NoBrowser browser;
  net::DetachedProcessStarter starter;
  net::ServerConfig serverConfig;
  ASSERT_TRUE(net::ParseHostPort(content, serverConfig.content));
  // 3203 is the version of the player as installed in folder.
  net::NetServices services({net::MakeCurlTransport(serverConfig), serverConfig, boxes, clock, player, browser,
                             starter, folder.Path(), 3203});

  // A newer updater: the player downloads it into its folder.
  EXPECT_FALSE(services.CheckUpdaterVersion());
  // On failure the first box's text is shown.
  ASSERT_TRUE(services.DownloadUpdater()) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
  EXPECT_EQ(ReadFile(folder / "updeck_v3"), ReadFile(fs::path(dist) / "updeck_v3"));
  EXPECT_EQ(::access((folder / "updeck_v3").c_str(), X_OK), 0);

  // A newer player: Yes starts the updater with the player's object path.
  EXPECT_FALSE(services.CheckProgramVersion());
  ASSERT_TRUE(services.UpdaterExists());
  // The updater is started detached; the rest of the test only watches the folder.
  ASSERT_TRUE(services.StartUpdater("/image/download_v3/brio_v3.exe"));

  // Waits up to 300 × 50 ms for the started player to write started.txt.
  for (int i = 0; i < 300 && !fs::exists(folder / "started.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(folder / "started.txt")) << "no player was started";
  EXPECT_EQ(ReadFile(folder / "started.txt"), "new\n");
  EXPECT_EQ(ReadFile(folder / "brio_v3"), newPlayer);
  // Neither the download (brio_v3~) nor the moved-aside old player (brio_v3_) is left, and no box
  // was shown along the way.
  EXPECT_FALSE(fs::exists(folder / "brio_v3~"));
  EXPECT_FALSE(fs::exists(folder / "brio_v3_"));
  EXPECT_TRUE(boxes.shown.empty());

  // Stops the broadcaster started at the beginning.
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
}  // namespace brio::updater
