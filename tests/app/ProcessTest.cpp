// The real player program: one instance, the hand-over of a second start, the
// exit request and what it leaves in the settings file.
#include "account/CredentialScrambler.h"
#include "app/ProcessEntry.h"
#include "platform/SingleInstance.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace brio {
namespace {

// Only a whole command line equal to nwgmod counts as a gadget start, in any letter case. A
// trailing space, extra characters, an empty line or a path in front all fail. CommandLineOf joins
// every argv entry, the program included, with single spaces. So a real start with the argument
// gives "/opt/brio/brio_v3 nwgmod", which is not itself a gadget line.
TEST(CommandLine, OnlyTheWholeLineNwgmodIsAGadgetStart) {
  const std::pair<const char*, bool> cases[] = {
      {"nwgmod", true},  {"NWGMOD", true},   {"NwGmOd", true}, {"/path/brio_v3 nwgmod", false},
      {"nwgmod ", false}, {"nwgmodx", false}, {"", false},
  };
  for (const auto& [line, gadget] : cases) EXPECT_EQ(IsGadgetCommandLine(line), gadget) << line;
  char program[] = "/opt/brio/brio_v3";
  char argument[] = "nwgmod";
  char* argv[] = {program, argument};
  EXPECT_EQ(CommandLineOf(2, argv), "/opt/brio/brio_v3 nwgmod");
}

// MediaArgumentOf skips argv[0] and returns the first argument that is either an absolute path or
// a scheme followed by "://". The scheme must start with a letter and contain no space. After the
// first letter, digits, '+', '-' and '.' are allowed. With no match the result is empty.
// "--verbose" and "nwgmod" are passed over, and in the fifth case the file wins because it comes
// first.
TEST(CommandLine, MediaArgumentIsTheFirstAddressOrAbsoluteFile) {
  struct Case {
    std::vector<std::string> arguments;
    const char* media;
  } cases[] = {
      {{}, ""},
      {{"nwgmod"}, ""},
      {{"mms://vod.example/aod/ch1.mp3"}, "mms://vod.example/aod/ch1.mp3"},
      {{"--verbose", "http://radio.example/live"}, "http://radio.example/live"},
      {{"/home/listener/clip.ogg", "mms://x/y"}, "/home/listener/clip.ogg"},
      {{"://no-scheme", "1http://digits-first", "a b://space", "relative/file.mp3"}, ""},
      {{"x-scheme+v1.2://ok"}, "x-scheme+v1.2://ok"},
  };
  for (const Case& c : cases) {
    // storage owns the texts and puts the program path at argv[0], as a real start does.
    std::vector<std::string> storage = {"/opt/brio/brio_v3"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only after every insert, so no reallocation of storage can leave them
    // dangling. std::string::data() gives a writable char* for argv.
    for (std::string& a : storage) argv.push_back(a.data());
    EXPECT_EQ(MediaArgumentOf(static_cast<int>(argv.size()), argv.data()), c.media) << storage.back();
  }
}

using brio::test::ReadFile;

// Polls done every 20 ms until it holds or the deadline passes, then checks once more. A condition
// that became true during the last sleep still counts. The default limit is 15 s.
template <typename Predicate>
bool WaitFor(Predicate done, int milliseconds = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

class PlayerProcess : public ::testing::Test {
 protected:
  // The player's config and runtime folders point into the temporary home. Each test then gets its
  // own settings file and instance lock. The runtime folder must exist before a start, and the
  // config folder before StoreSettings writes the file. Qt runs without a display, and the audio
  // sink variable names a sink that plays nothing.
  PlayerProcess() {
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRIO_AUDIO_SINK"), QStringLiteral("fakesink sync=true"));
    std::filesystem::create_directories(home / "run");
    std::filesystem::create_directories(Settings().parent_path());
  }

  // The demo broadcaster on free ports, the player pointed at it, and a
  // stored automatic login, so the start-up runs through without a dialog.
  void StartBroadcaster() {
    // Port 0 lets the broadcaster choose free ports. Its output is read until a blank line
    // ("\n\n") appears or 10 s pass with nothing new. Each line with '=' after at least one
    // character becomes a variable in env, so later player starts find the broadcaster. The
    // content server address must be among them.
    demo.setProgram(Program("BRIO_DIST_DIR", "demo-broadcaster"));
    demo.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tls-port"), QStringLiteral("0")});
    demo.start();
    ASSERT_TRUE(demo.waitForStarted(5000));
    QByteArray printed;
    while (!printed.contains("\n\n") && demo.waitForReadyRead(10000)) printed += demo.readAllStandardOutput();
    for (const QByteArray& line : printed.split('\n')) {
      const int eq = line.indexOf('=');
      if (eq > 0) env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    ASSERT_TRUE(env.contains(QStringLiteral("BRIO_CONTENT_SERVER"))) << printed.toStdString();
  }
  // The file holds an id, a password scrambled with seed 7, option1 and option2 both at 1, and an
  // updater version. Any extra lines are appended inside the same key.
  void StoreSettings(const std::string& extra = {}) {
    // A text value of the export format escapes backslashes and quotes.
    std::string scrambled;
    for (const char c : account::CredentialScrambler::ScrambleWithSeed("brio1234", 7)) {
      if (c == '\\' || c == '"') scrambled += '\\';
      scrambled += c;
    }
    std::ofstream out(Settings());
    out << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"
           "\"id\"=\"listener\"\n\"passwd\"=\""
        << scrambled
        << "\"\n\"option1\"=dword:00000001\n\"option2\"=dword:00000001\n\"up_ver_v3\"=dword:00000c83\n"
        << extra;
  }

  // Kills whichever of the three processes is still running, waiting up to 5 s for each. A failed
  // assertion then leaves no player or broadcaster behind.
  ~PlayerProcess() override {
    for (QProcess* p : {&first, &second, &demo}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }
  // Looks in the folder named by the given variable, or in the current folder when it is unset.
  static QString Program(const char* dirVariable, const char* name) {
    const char* dir = std::getenv(dirVariable);
    return QString::fromStdString((std::filesystem::path(dir ? dir : ".") / name).string());
  }
  void Start(QProcess& process, const QStringList& arguments = {}) {
    process.setProcessEnvironment(env);
    process.setProgram(Program("BRIO_DIST_DIR", "brio_v3"));
    process.setArguments(arguments);
    process.start();
    ASSERT_TRUE(process.waitForStarted(5000));
  }
  // brio-send gets the same environment, so it addresses the player in this test's runtime folder.
  // The tests read its exit code: 0 while a player receives the message, 1 once none is running.
  int Send(const QStringList& arguments) {
    QProcess send;
    send.setProcessEnvironment(env);
    send.start(Program("BRIO_TOOLS_DIR", "brio-send"), arguments);
    EXPECT_TRUE(send.waitForFinished(10000));
    return send.exitCode();
  }
  std::filesystem::path Settings() const { return home / "config" / "brio" / "HKEY_LOCAL_MACHINE.reg"; }
  std::filesystem::path RuntimeDir() const { return home / "run" / "brio"; }
  // The start-up has run its last step once option9 is in the settings file.
  bool StartedUp() const { return ReadFile(Settings()).find("\"option9\"") != std::string::npos; }

  test::TempDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QProcess first, second, demo;
};

TEST_F(PlayerProcess, SecondStartHandsOverAndExitRequestSaves) {
  StartBroadcaster();
  StoreSettings();
  Start(first);
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << first.readAllStandardError().toStdString();
  // Once started, the player holds the v3 instance lock, and the lock can be seen from outside the
  // process.
  EXPECT_TRUE(InstanceLock::HeldByAnother(RuntimeDir(), InstanceName("v3")));

  // A second start, plain or as a gadget, ends at once and leaves the first running.
  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("nwgmod")}}) {
    // The same QProcess is reused for both rounds. The first round has finished before the second
    // starts.
    Start(second, args);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
  }
  EXPECT_EQ(first.state(), QProcess::Running);

  // Other copy data is ignored; the exit request saves and ends with 18.
  EXPECT_EQ(Send({QStringLiteral("copydata"), QStringLiteral("1216"), QStringLiteral("BRIO_EXIT")}), 0);
  // A different tag with a 300-character payload must also be ignored. The player is still running
  // 700 ms later.
  EXPECT_EQ(Send({QStringLiteral("copydata"), QStringLiteral("1217"), QString(300, QLatin1Char('x'))}), 0);
  EXPECT_FALSE(first.waitForFinished(700));
  EXPECT_EQ(Send({QStringLiteral("exit")}), 0);
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 18);

  // The file now holds the defaults the start-up filled in: volume 80 (0x50), channel 1, option7
  // 0, option10 255 (0xff) and skin aqua. It also holds the window position and install path
  // written by the running player. The stored id and option2 are still there.
  const std::string saved = ReadFile(Settings());
  for (const char* line : {"\"volume\"=dword:00000050", "\"channel\"=dword:00000001", "\"option7\"=dword:00000000",
                           "\"option10\"=dword:000000ff", "\"posx\"=dword:", "\"skin_name_v3\"=\"aqua\"",
                           "\"installpath\"=", "\"id\"=\"listener\"", "\"option2\"=dword:00000001"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  }
  // Nobody listens any more.
  EXPECT_EQ(Send({QStringLiteral("exit")}), 1);
}

// A terminate signal gives the same exit code 18. The values saved are the ones read at start,
// here channel 5 and volume 42 (0x2a), not the defaults.
TEST_F(PlayerProcess, TerminationSavesLikeAnExitRequest) {
  StartBroadcaster();
  StoreSettings("\"channel\"=dword:00000005\n\"volume\"=dword:0000002a\n");
  Start(first);
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); }));
  first.terminate();
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_EQ(first.exitCode(), 18);
  const std::string saved = ReadFile(Settings());
  EXPECT_NE(saved.find("\"channel\"=dword:00000005"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"volume\"=dword:0000002a"), std::string::npos) << saved;
}

// The exclusive flock is taken on the v2 lock file in the same runtime folder. LOCK_NB makes the
// assertion fail at once instead of blocking. The player is still running after 1.5 s. Closing the
// descriptor releases the lock, and the fixture destructor kills the waiting player.
TEST_F(PlayerProcess, RunningOlderVersionRefusesTheStart) {
  // Hold the older version's lock as it would.
  std::filesystem::create_directories(RuntimeDir());
  const auto lockPath = RuntimeDir() / (InstanceName("v2") + ".lock");
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  Start(first);
  // The player stops at its information box: it never takes its own lock or
  // writes its settings.
  EXPECT_FALSE(first.waitForFinished(1500));
  EXPECT_FALSE(InstanceLock::HeldByAnother(RuntimeDir(), InstanceName("v3")));
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  close(fd);
}

}  // namespace
}  // namespace brio
