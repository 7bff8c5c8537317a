// The updater's jobs on fakes: the command line, the replacement with its
// outcomes, the cancel button, and a real program folder in a temp dir.
#include "UpdaterFakes.h"

#include "app/Settings.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "updater/UpdaterIds.h"
#include "updater/UpdaterLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace brio::updater::test {
namespace {

namespace fs = std::filesystem;

// Passed as the whole command line; the replacement test expects this exact string to be sent as
// the requested object.
constexpr char kObject[] = "/image/download_v3/brio_v3.exe";
// The unreachable-server box is matched on this whole caption, while its text is checked only by a
// prefix and one fragment.
constexpr char kUnreachableCaption[] = "BRIO Updater - 서버에 접속할 수 없습니다.";

using brio::test::ReadFile;

// Overwrites any existing file, then sets its mode, 0755 by default, so the old player starts out
// executable like the one the replacement must leave behind.
void WriteFile(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0755)) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(path, mode);
}

// A body that is not the same block repeated, so a misplaced block shows.
std::string NewPlayer(std::size_t size) {
  std::string body(size, '\0');
  // Byte i is (7i + i/4096) mod 256, so each 4096-byte block is shifted by its block number: byte
  // 0 is 0 but byte 4096 is (28672 + 1) mod 256 = 1, so a repeated or swapped block no longer
  // compares equal.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  return body;
}

// Each test gets a temp program folder holding the old player script, a manual clock and timer
// host, recording fakes and an in-memory registry, all wired into one UpdaterLogic that is built
// but not yet started.
class UpdaterLogicTest : public ::testing::Test {
 protected:
  UpdaterLogicTest() {
    WriteFile(dir_ / "brio_v3", oldPlayer_);
    // Built after the old player is written and from Ports(), so logic_ shares the fixture's
    // fakes, which the tests then inspect.
    logic_ = std::make_unique<UpdaterLogic>(Ports());
  }

  UpdaterPorts Ports() {
    // Port order is view, timers, message boxes, starter, transport, content endpoint, the
    // settings key in the local-machine hive, the program folder and an empty step hook; tests
    // needing their own fakes build the same aggregate by hand.
    return UpdaterPorts{view_, timers_, boxes_, starter_, transport_,
                        net::Endpoint{"content.example", 8080, false},
                        RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)),
                        dir_.Path(), {}};
  }

  std::optional<std::uint32_t> Dword(const char* name) {
    // Yields nothing when the value is absent or has any type other than DWORD, so a value of the
    // wrong type fails a comparison with a number.
    const auto value = registry_.LocalMachine().Get(kSettingsKeyPath, name);
    if (!value || value->type != RegType::Dword) return std::nullopt;
    return value->dword;
  }

  // After every ending neither temp name may remain; the process test's interrupted swap shows ~
  // holding a partial download and _ the player moved aside.
  void ExpectOnlyPlayerInFolder() {
    EXPECT_FALSE(fs::exists(dir_ / "brio_v3~"));
    EXPECT_FALSE(fs::exists(dir_ / "brio_v3_"));
    EXPECT_TRUE(fs::exists(dir_ / "brio_v3"));
  }

  void ExpectOldPlayerStarted() {
    // Exactly one detached start, of brio_v3 with no arguments and the program folder as working
    // directory.
    ASSERT_EQ(starter_.started.size(), 1u);
    EXPECT_EQ(starter_.started[0].program, dir_ / "brio_v3");
    EXPECT_TRUE(starter_.started[0].arguments.empty());
    EXPECT_EQ(starter_.started[0].workingDir, dir_.Path());
  }

  brio::test::TempDir dir_;
  const std::string oldPlayer_ = "#!/bin/sh\necho old player\n";
  brio::test::ManualClock clock_;
  // clock_ must stay declared before timers_, which is constructed from it.
  brio::test::ManualTimerHost timers_{clock_};
  brio::test::RecordingMessageBoxes boxes_;
  RecordingView view_;
  RecordingStarter starter_;
  ScriptedTransport transport_;
  Registry registry_;
  // Declared last, so logic_ is destroyed first, before the fakes its ports refer to.
  std::unique_ptr<UpdaterLogic> logic_;
};

TEST_F(UpdaterLogicTest, WithoutCommandLineOnlyRefusesButStillWritesItsVersion) {
  logic_->Start("");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0],
            (MessageBoxRequest{"이 프로그램은 직접 실행할 수 없습니다.", "오류", MsgIcon::Stop}));
  // The version DWORD is written even when the run is refused, while no install path is.
  EXPECT_EQ(Dword("up_ver_v3"), 3203u);
  EXPECT_TRUE(view_.closed);
  EXPECT_FALSE(view_.visuals);
  EXPECT_TRUE(starter_.started.empty());
  // No replacement timer is armed; advancing 5 s below confirms no request is ever sent.
  EXPECT_FALSE(timers_.IsActive(kReplaceTimerId));
  timers_.Advance(5000);
  EXPECT_TRUE(transport_.sent.empty());
  EXPECT_FALSE(registry_.LocalMachine().Get(kSettingsKeyPath, "installpath"));
}

TEST_F(UpdaterLogicTest, FirstRunRegistersTheInstallPathAndStartsThePlayer) {
  struct Case {
    const char* commandLine;
    bool autoLoginOnce;
  };
  // The switch is matched case-insensitively and the _ndw form also sets option11 to 1; each case
  // has its own registry, view and starter but shares timers_, boxes_ and transport_, so the
  // checks after the loop cover all four runs.
  for (const Case c : {Case{"first_run", false}, Case{"FIRST_RUN", false}, Case{"first_run_ndw", true},
                       Case{"First_Run_NDW", true}}) {
    SCOPED_TRACE(c.commandLine);
    Registry registry;
    RecordingView view;
    RecordingStarter starter;
    UpdaterLogic logic({view, timers_, boxes_, starter, transport_, {"h", 80, false},
                        RegistryKey(&registry.LocalMachine(), std::string(kSettingsKeyPath)),
                        dir_.Path(), {}});
    logic.Start(c.commandLine);

    const auto path = registry.LocalMachine().Get(kSettingsKeyPath, "installpath");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->type, RegType::Sz);
    EXPECT_EQ(path->text, (dir_ / "brio_v3").string());
    const auto option = registry.LocalMachine().Get(kSettingsKeyPath, "option11");
    EXPECT_EQ(option.has_value(), c.autoLoginOnce);
    if (option) {
      EXPECT_EQ(option->dword, 1u);
    }
    EXPECT_EQ(registry.LocalMachine().Get(kSettingsKeyPath, "up_ver_v3")->dword, 3203u);
    EXPECT_EQ(view.status, "프로그램을 등록하는 중입니다.");
    // Registration reports three fixed steps, 25, 75 and 100, and never touches the transport.
    EXPECT_EQ(view.positions, (std::vector<long long>{25, 75, 100}));
    EXPECT_TRUE(view.closed);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, dir_ / "brio_v3");
  }
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(transport_.sent.empty());
}

TEST_F(UpdaterLogicTest, ReplacesThePlayerAfterHalfASecondAndStartsTheNewOne) {
  const std::string body = NewPlayer(10000);
  transport_.answer = FileAnswer(body);
  logic_->Start(kObject);
  EXPECT_TRUE(view_.visuals);
  EXPECT_EQ(view_.status, "프로그램 업그레이드 중입니다.");
  // The download starts on the replacement timer exactly 500 ms after Start: nothing at 499 ms,
  // one more millisecond fires it.
  timers_.Advance(499);
  EXPECT_TRUE(transport_.sent.empty());
  timers_.Advance(1);

  ASSERT_EQ(transport_.sent.size(), 1u);
  EXPECT_EQ(transport_.sent[0].object, kObject);
  EXPECT_EQ(transport_.sent[0].agent, "updeck_v3");
  EXPECT_EQ(transport_.sent[0].proxy, net::ProxyMode::Preconfigured);
  EXPECT_EQ(transport_.sent[0].host, "content.example");
  EXPECT_TRUE(transport_.sent[0].download);

  // The range comes from the announced length and the position moves once per 4096-byte block:
  // 4096, 8192, then the last 1808 bytes reach 10000.
  EXPECT_EQ(view_.range, (std::pair<long long, long long>{0, 10000}));
  EXPECT_EQ(view_.positions, (std::vector<long long>{4096, 8192, 10000}));
  EXPECT_EQ(ReadFile(dir_ / "brio_v3"), body);
  // The replaced file keeps mode 0755.
  EXPECT_EQ(fs::status(dir_ / "brio_v3").permissions() & fs::perms::all, fs::perms(0755));
  ExpectOnlyPlayerInFolder();
  EXPECT_TRUE(logic_->DownloadSucceeded());
  EXPECT_EQ(view_.status, "업그레이드를 완료하였습니다.");
  EXPECT_EQ(view_.buttonText, "종료");
  EXPECT_TRUE(view_.closed);
  ExpectOldPlayerStarted();  // the same path, now holding the new player
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(UpdaterLogicTest, NeverWritesMoreThanAnnounced) {
  ScriptedAnswer answer = FileAnswer(NewPlayer(9000));
  // The announced 5000 wins over the 9000 bytes sent: the file is cut at 5000 and the bar ends
  // there.
  answer.headers["Content-Length"] = "5000";
  transport_.answer = answer;
  logic_->Start(kObject);
  timers_.Advance(500);
  EXPECT_EQ(ReadFile(dir_ / "brio_v3"), NewPlayer(9000).substr(0, 5000));
  EXPECT_EQ(view_.positions.back(), 5000);
}

TEST_F(UpdaterLogicTest, AFailedDownloadKeepsTheOldPlayerAndTheButtonStartsIt) {
  struct Case {
    const char* name;
    ScriptedAnswer answer;
    // Expected ErrorKind: 2 when there is nothing usable to download (missing, zero, non-numeric
    // or negative length, or an error status), 1 when the body breaks off or ends short of its
    // announced length.
    int kind;
  };
  const std::string body = NewPlayer(10000);
  ScriptedAnswer noLength = FileAnswer(body);
  noLength.headers.clear();
  ScriptedAnswer zeroLength = FileAnswer(body);
  zeroLength.headers["Content-Length"] = "0";
  ScriptedAnswer textLength = FileAnswer(body);
  textLength.headers["Content-Length"] = "abc";
  ScriptedAnswer negativeLength = FileAnswer(body);
  negativeLength.headers["Content-Length"] = "-5";
  ScriptedAnswer notFound = FileAnswer("<html>not found</html>");
  notFound.status = 404;
  ScriptedAnswer brokenOff = FileAnswer(body);
  // The body stops after 6000 of its 10000 bytes.
  brokenOff.breakAfter = 6000;
  ScriptedAnswer endsEarly = FileAnswer(body);
  // Announces 12000 while only 10000 bytes follow, so the stream ends 2000 bytes early.
  endsEarly.headers["Content-Length"] = "12000";
  ScriptedAnswer brokenBeforeBody = FileAnswer(body);
  // Breaking before any body byte still counts as kind 1, since a valid length was announced.
  brokenBeforeBody.breakAfter = 0;

  const Case cases[] = {
      {"no length", noLength, 2},       {"zero length", zeroLength, 2},
      {"length not a number", textLength, 2}, {"negative length", negativeLength, 2},
      {"error page", notFound, 2},      {"broken off", brokenOff, 1},
      {"ends early", endsEarly, 1},     {"broken before the body", brokenBeforeBody, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round rewrites the old player and gets fresh fakes and timers on the shared clock; only
    // registry_ and dir_ carry over between rounds.
    WriteFile(dir_ / "brio_v3", oldPlayer_);
    RecordingView view;
    RecordingStarter starter;
    brio::test::RecordingMessageBoxes boxes;
    brio::test::ManualTimerHost timers(clock_);
    ScriptedTransport transport;
    transport.answer = c.answer;
    UpdaterLogic logic({view, timers, boxes, starter, transport, {"h", 80, false},
                        RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)),
                        dir_.Path(), {}});
    logic.Start(kObject);
    timers.Advance(500);

    EXPECT_EQ(logic.ErrorKind(), c.kind);
    EXPECT_FALSE(logic.DownloadSucceeded());
    // The status text is chosen by the kind alone.
    EXPECT_EQ(view.status, c.kind == 1 ? "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다."
                                       : "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.");
    EXPECT_EQ(view.buttonText, "종료");
    EXPECT_TRUE(view.buttonEnabled);
    // On failure the dialog stays open with an enabled button and nothing is started until the
    // user presses it.
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(ReadFile(dir_ / "brio_v3"), oldPlayer_);
    ExpectOnlyPlayerInFolder();
    EXPECT_TRUE(starter.started.empty());
    EXPECT_TRUE(boxes.shown.empty());

    // Timer 2 empties the bar after 800 ms.
    view.positions.clear();
    timers.Advance(799);
    EXPECT_TRUE(view.positions.empty());
    timers.Advance(1);
    EXPECT_EQ(view.positions, (std::vector<long long>{0}));

    // Pressing the button after a failure shows the cancelled box, starts the unchanged old player
    // and closes the view.
    logic.OnButton();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "업그레이드가 취소되었습니다.");
    EXPECT_EQ(boxes.shown[0].caption, "확인");
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, dir_ / "brio_v3");
    EXPECT_EQ(ReadFile(starter.started[0].program), oldPlayer_);
    EXPECT_TRUE(view.closed);
  }
}

TEST_F(UpdaterLogicTest, AnUnreachableServerEndsWithoutStartingThePlayer) {
  // The request itself fails, so no status or body ever arrives.
  transport_.answer.failSend = true;
  logic_->Start(kObject);
  timers_.Advance(500);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, kUnreachableCaption);
  EXPECT_EQ(boxes_.shown[0].icon, MsgIcon::Information);
  // rfind at position 0 checks a prefix.
  EXPECT_EQ(boxes_.shown[0].text.rfind("서버 접속에 실패하여 브리오을 실행할 수 없습니다.\n\n", 0), 0u);
  EXPECT_NE(boxes_.shown[0].text.find("\n\n\t방화벽 프로그램이나 인터넷 공유기의 설정을 확인해보세요."),
            std::string::npos);
  // The run ends through Exit(0), and no player is started.
  EXPECT_EQ(view_.exitCode, 0);
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_EQ(ReadFile(dir_ / "brio_v3"), oldPlayer_);
  ExpectOnlyPlayerInFolder();
}

TEST_F(UpdaterLogicTest, CancelBeforeTheDownloadStartsTheOldPlayerAndDownloadsNothing) {
  transport_.answer = FileAnswer(NewPlayer(100));
  // A leftover download from an earlier run, which ExpectOnlyPlayerInFolder later shows removed.
  WriteFile(dir_ / "brio_v3~", "left over");
  logic_->Start(kObject);
  // The button is pressed at 200 ms, before the 500 ms replacement timer fires.
  timers_.Advance(200);
  logic_->OnButton();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "업그레이드가 취소되었습니다.");
  ExpectOldPlayerStarted();
  ExpectOnlyPlayerInFolder();
  EXPECT_TRUE(view_.closed);
  // Advancing well past 500 ms sends nothing, so the cancel disarmed the timer.
  timers_.Advance(2000);
  EXPECT_TRUE(transport_.sent.empty());
  EXPECT_EQ(ReadFile(dir_ / "brio_v3"), oldPlayer_);
}

TEST_F(UpdaterLogicTest, TheButtonIsDisabledWhileDownloading) {
  ScriptedAnswer answer = FileAnswer(NewPlayer(9000));
  transport_.answer = answer;
  std::vector<bool> enabledDuringDownload;
  UpdaterPorts ports = Ports();
  // The hook runs at each BlockWritten and reads the fixture's view_, which Ports() wires in; 9000
  // bytes make three blocks of 4096, 4096 and 808.
  ports.stepHook = [&](UpdateStep step) {
    if (step == UpdateStep::BlockWritten) enabledDuringDownload.push_back(view_.buttonEnabled);
  };
  // A second logic on the same ports; the fixture's logic_ is never started in this test.
  UpdaterLogic logic(ports);
  logic.Start(kObject);
  timers_.Advance(500);
  EXPECT_EQ(enabledDuringDownload, (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace brio::updater::test
