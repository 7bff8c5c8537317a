// The updater program itself, in a temp program folder, against the demo
// broadcaster: the served player replaces the old one and is started.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace brio::updater {
namespace {

namespace fs = std::filesystem;

using brio::test::ReadFile;

using brio::test::WriteScript;

fs::path Dist() {
  // Program folder named by BRIO_DIST_DIR, or an empty path when unset, which SetUp refuses.
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return dist ? fs::path(dist) : fs::path();
}

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

bool WaitForFile(const fs::path& path) {
  // Polls every 50 ms for up to 100 rounds, about five seconds, since the player is started
  // detached and may write its file after the updater has exited.
  for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return fs::exists(path);
}

// A player that records in its working folder that it was started.
std::string RecordingPlayer(const std::string& mark) {
  // The script writes the mark into started.txt in its working directory, so the file's content
  // tells which player ran.
  return "#!/bin/sh\necho " + mark + " > started.txt\n";
}

class UpdaterProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("BRIO_DIST_DIR"), nullptr) << "run through ctest: BRIO_DIST_DIR names the program folder";
    fs::create_directories(runtime_ / "run");
    // Qt expects XDG_RUNTIME_DIR to be private to the user, mode 0700; RunUpdater hands this
    // folder to the updater.
    fs::permissions(runtime_ / "run", fs::perms(0700));
    WriteScript(folder_ / "brio_v3", RecordingPlayer("old"));
    // The broadcaster's answers come from folder-less defaults; the program folder has no brio.ini.
  }

  void TearDown() override {
    // Only a still-running broadcaster is terminated, with up to 5 s to finish.
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(5000);
    }
  }

  // Starts the demo broadcaster on a free port; returns its content server.
  std::string StartServer(const QStringList& extra) {
    // Port 0 lets the broadcaster pick free ports, so its content address must be read from its
    // output.
    QStringList arguments{"--port", "0", "--tls-port", "0"};
    arguments << extra;
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(Q(Dist() / "demo-broadcaster"), arguments);
    if (!server_.waitForStarted(10000)) return {};
    std::string content;
    // Reads output lines for up to 200 waits of 100 ms, keeps what follows the 20-character prefix
    // BRIO_CONTENT_SERVER=, and returns at the first blank line; an empty result means no address
    // was announced.
    for (int i = 0; i < 200; ++i) {
      while (server_.canReadLine()) {
        const std::string line = server_.readLine().trimmed().toStdString();
        if (line.rfind("BRIO_CONTENT_SERVER=", 0) == 0) content = line.substr(20);
        if (line.empty()) return content;
      }
      server_.waitForReadyRead(100);
    }
    return content;
  }

  // Runs updeck_v3 in the program folder; returns its exit code, or -1.
  int RunUpdater(const QStringList& arguments, const std::string& content) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Proxy variables are removed so no proxy from the runner's environment reaches the updater.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      env.remove(name);
    // The offscreen platform lets the updater run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", Q(runtime_ / "run"));
    // The updater's settings land under this folder, where Registry() reads
    // brio/HKEY_LOCAL_MACHINE.reg.
    env.insert("XDG_CONFIG_HOME", Q(config_.Path()));
    env.insert("BRIO_CONTENT_SERVER", QString::fromStdString(content));
    QProcess updater;
    updater.setProcessEnvironment(env);
    updater.setWorkingDirectory(Q(folder_.Path()));
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(Q(Dist() / "updeck_v3"), arguments);
    // After 30 s a hung updater is killed and counts as -1, as does an abnormal exit.
    if (!updater.waitForFinished(30000)) {
      updater.kill();
      updater.waitForFinished();
      return -1;
    }
    return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
  }

  std::string Registry() { return ReadFile(config_ / "brio" / "HKEY_LOCAL_MACHINE.reg"); }

  brio::test::TempDir folder_;
  brio::test::TempDir runtime_;
  brio::test::TempDir config_;
  brio::test::TempDir served_;
  QProcess server_;
};

TEST_F(UpdaterProcessTest, ReplacesThePlayerWithTheServedOneAndStartsIt) {
  std::string newPlayer = RecordingPlayer("new");
  // Over 9000 bytes, so the copy crosses two 4096-byte block boundaries.
  newPlayer += "# " + std::string(9000, 'x') + "\n";  // more than two blocks
  WriteScript(served_ / "player", newPlayer);
  const std::string content = StartServer({"--player-file", Q(served_ / "player")});
  ASSERT_FALSE(content.empty()) << "the broadcaster did not start";

  EXPECT_EQ(RunUpdater({"/image/download_v3/brio_v3.exe"}, content), 0);
  EXPECT_EQ(ReadFile(folder_ / "brio_v3"), newPlayer);
  // The new file must stay executable, since it is started as a script.
  EXPECT_EQ(::access((folder_ / "brio_v3").c_str(), X_OK), 0);
  EXPECT_FALSE(fs::exists(folder_ / "brio_v3~"));
  EXPECT_FALSE(fs::exists(folder_ / "brio_v3_"));
  ASSERT_TRUE(WaitForFile(folder_ / "started.txt")) << "the new player was not started";
  EXPECT_EQ(ReadFile(folder_ / "started.txt"), "new\n");
  // Hex 00000c83 is 3203, the version DWORD the logic tests expect.
  EXPECT_NE(Registry().find("\"up_ver_v3\"=dword:00000c83"), std::string::npos) << Registry();
}

TEST_F(UpdaterProcessTest, FirstRunRegistersTheFolderAndStartsThePlayer) {
  // A first run sends no request, as the logic tests check, so port 1 on loopback only fills the
  // address.
  EXPECT_EQ(RunUpdater({"first_run_ndw"}, "127.0.0.1:1"), 0);
  ASSERT_TRUE(WaitForFile(folder_ / "started.txt"));
  EXPECT_EQ(ReadFile(folder_ / "started.txt"), "old\n");
  const std::string registry = Registry();
  EXPECT_NE(registry.find("\"option11\"=dword:00000001"), std::string::npos) << registry;
  EXPECT_NE(registry.find("\"up_ver_v3\"=dword:00000c83"), std::string::npos) << registry;
  // The install path value ends with brio_v3.
  EXPECT_NE(registry.find("brio_v3\""), std::string::npos) << registry;
}

TEST_F(UpdaterProcessTest, RepairsAnInterruptedSwapBeforeAnythingElse) {
  // A run killed after moving the player aside the old way: no brio_v3 at all.
  fs::rename(folder_ / "brio_v3", folder_ / "brio_v3_");
  // The ~ file holds a partial download; the run must move the _ file back to brio_v3 and delete
  // both before registering.
  WriteScript(folder_ / "brio_v3~", "partial");
  EXPECT_EQ(RunUpdater({"first_run"}, "127.0.0.1:1"), 0);
  EXPECT_EQ(ReadFile(folder_ / "brio_v3"), RecordingPlayer("old"));
  EXPECT_FALSE(fs::exists(folder_ / "brio_v3~"));
  EXPECT_FALSE(fs::exists(folder_ / "brio_v3_"));
  // The restored player is then started.
  ASSERT_TRUE(WaitForFile(folder_ / "started.txt"));
}

}  // namespace
}  // namespace brio::updater
