// The program folder through an update: repair of interrupted runs, and the
// process killed at every step of the download and the swap.
#include "UpdaterFakes.h"

#include "support/Fakes.h"
#include "support/TempDir.h"
#include "updater/ProgramFiles.h"
#include "updater/UpdaterIds.h"
#include "updater/UpdaterLogic.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace brio::updater::test {
namespace {

namespace fs = std::filesystem;

using brio::test::ReadFile;

// Writes bytes as an executable file (mode 0755).
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(path, fs::perms(0755));
}

// The names of the folder's direct entries.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

bool Executable(const fs::path& path) { return ::access(path.c_str(), X_OK) == 0; }

TEST(ProgramFilesTest, RecoverRepairsWhatAnInterruptedRunLeft) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> before;
    std::string player;  // the content of brio_v3 afterwards
  };
  // brio_v3_ is the old player moved aside and brio_v3~ the partial download. Without a player in
  // place the moved-aside copy comes back; with one in place it wins and the leftovers go.
  const Case cases[] = {
      {"clean folder", {{"brio_v3", "old"}}, "old"},
      {"player moved aside, none in place", {{"brio_v3_", "old"}}, "old"},
      {"player moved aside, download left", {{"brio_v3_", "old"}, {"brio_v3~", "new, part"}}, "old"},
      {"download left", {{"brio_v3", "old"}, {"brio_v3~", "new, part"}}, "old"},
      {"swapped, old copy left", {{"brio_v3", "new"}, {"brio_v3_", "old"}}, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brio::test::TempDir dir;
    // brio.ini is an unrelated file that must survive Recover.
    WriteFile(dir / "brio.ini", "[Servers]\n");
    for (const auto& [name, bytes] : c.before) WriteFile(dir / name, bytes);
    ProgramFiles(dir.Path()).Recover();
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"brio.ini", "brio_v3"}));
    EXPECT_EQ(ReadFile(dir / "brio_v3"), c.player);
    EXPECT_TRUE(Executable(dir / "brio_v3"));
  }
}

TEST(ProgramFilesTest, SwapKeepsTheOldPlayerWhenTheNewOneCannotMoveIn) {
  brio::test::TempDir dir;
  WriteFile(dir / "brio_v3", "old");
  ProgramFiles files(dir.Path());
  // No sealed download to move in.
  EXPECT_FALSE(files.Swap());
  EXPECT_EQ(ReadFile(dir / "brio_v3"), "old");
  files.RemoveLeftovers();
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"brio_v3"}));
}

// Runs a whole replacement in a child process that kills itself with SIGKILL
// at the given step (the nth time it is reached). Returns false when the
// child was not killed there.
bool RunKilledAt(const fs::path& folder, const std::string& body, UpdateStep killAt, int nth) {
  // The SIGKILL ends only the forked child; the parent judges the run from its wait status.
  const pid_t child = ::fork();
  if (child == 0) {
    int seen = 0;
    brio::test::ManualClock clock;
    brio::test::ManualTimerHost timers(clock);
    brio::test::RecordingMessageBoxes boxes;
    RecordingView view;
    RecordingStarter starter;
    ScriptedTransport transport;
    // The served body comes with a matching Content-Length.
    transport.answer = FileAnswer(body);
    Registry registry;
    UpdaterLogic logic({view, timers, boxes, starter, transport, {"h", 80, false},
                        RegistryKey(&registry.LocalMachine(), "SOFTWARE\\miniQIV"), folder,
                        [&](UpdateStep step) {
                          // Kills the child the nth time the logic reports killAt; other steps and
                          // earlier reports pass.
                          if (step == killAt && ++seen == nth) ::kill(::getpid(), SIGKILL);
                        }});
    logic.Start("/image/download_v3/brio_v3.exe");
    // Advancing the manual timers by 500 ms drives the whole replacement. If the kill step is
    // never reached, the child exits with 0 and RunKilledAt returns false.
    timers.Advance(500);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(ProgramFilesTest, AKillAtAnyStepLeavesARunnablePlayerAndTheNextRunLeavesNoStrayFiles) {
  const std::string oldPlayer = "#!/bin/sh\necho old\n";
  std::string newPlayer = "#!/bin/sh\necho new\n";
  // Three full blocks plus 100 bytes need four block writes, so BlockWritten #4 is a kill at the
  // last, partial block.
  newPlayer.resize(3 * kDownloadBlockBytes + 100, '#');
  struct Case {
    UpdateStep step;
    int nth;
    bool newInPlace;
  };
  // A kill up to OldKept leaves the old player in place; from NewMovedIn on, the new one.
  const Case cases[] = {
      {UpdateStep::DownloadCreated, 1, false}, {UpdateStep::BlockWritten, 1, false},
      {UpdateStep::BlockWritten, 4, false},    {UpdateStep::DownloadSealed, 1, false},
      {UpdateStep::OldKept, 1, false},         {UpdateStep::NewMovedIn, 1, true},
      {UpdateStep::FolderSynced, 1, true},     {UpdateStep::LeftoversRemoved, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " #" << c.nth);
    brio::test::TempDir dir;
    WriteFile(dir / "brio_v3", oldPlayer);
    ASSERT_TRUE(RunKilledAt(dir.Path(), newPlayer, c.step, c.nth));

    ASSERT_TRUE(fs::is_regular_file(dir / "brio_v3"));
    EXPECT_TRUE(Executable(dir / "brio_v3"));
    EXPECT_EQ(ReadFile(dir / "brio_v3"), c.newInPlace ? newPlayer : oldPlayer);

    // The next run's Recover keeps whichever player was in place and removes every other file.
    ProgramFiles(dir.Path()).Recover();
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"brio_v3"}));
    EXPECT_EQ(ReadFile(dir / "brio_v3"), c.newInPlace ? newPlayer : oldPlayer);
    EXPECT_TRUE(Executable(dir / "brio_v3"));
  }
}

}  // namespace
}  // namespace brio::updater::test
