/*
 * Tests StartupSequence, which runs the player's start-up as a list of steps with progress
 * percentages over fake ports. Each Run builds a new sequence over the fixture's shared fakes,
 * settings store and MainWindowLogic. The call log, message boxes, logic state and registry
 * therefore carry over between runs within a test unless the test clears them. Checks cover the
 * progress texts, the order of calls in the log, the outcome, the logic's state and timers, and
 * what reaches the settings key.
 */
#include "app/StartupSequence.h"
#include "app/StartupFakes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brio {
namespace {

using namespace mainwnd;
using Outcome = StartupSequence::Outcome;
using test::CallLog;

class StartupSequenceTest : public ::testing::Test {
 protected:
  // The last argument is the program path, which the sequence stores as installpath.
  Outcome Run() {
    StartupSequence sequence({update, skins, login, player, window, server, playback, boxes, store, logic,
                              registry.CurrentUser(), timers, clock, "/opt/brio/brio_v3"});
    return sequence.Run();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& [percent, text] : window.progress) texts.push_back(text);
    return texts;
  }
  bool Called(const std::string& call) const {
    return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end();
  }
  // The status is ignored. 0xDEAD shows when the read sets nothing.
  std::uint32_t Stored(std::string_view name) {
    std::uint32_t v = 0xDEAD;
    key.QueryDword(name, v);
    return v;
  }

  CallLog log;
  test::ManualClock clock;
  test::FakeUpdate update{log};
  test::FakeSkins skins{log};
  test::FakeLogin login{log};
  test::FakePlayerSetup player;
  test::FakeStartupWindow window{log};
  test::FakeServerData server{log, clock};
  test::FakePlayback playback{log};
  test::FakeWindow mainWindow{log};
  test::FakeGadgetHost gadget{log};
  test::RecordingMessageBoxes boxes;
  test::ManualTimerHost timers{clock};
  test::QueuePoster poster;
  test::MarkingScrambler scrambler;
  Registry registry;
  RegistryKey key{&registry.LocalMachine(), std::string(kSettingsKeyPath)};
  SettingsStore store{key, scrambler};
  // The logic starts from what Load(false) gives on the empty key, the defaults, which Load also
  // writes into key.
  MainWindowLogic logic{{server, playback, mainWindow, gadget}, timers, clock, poster, store, store.Load(false),
                        false};
};

// The channel is set both in the key and in the logic's current settings. Progress runs through
// every step, with 6 used twice, and ends with -1 and an empty text. Afterwards the logic is
// initialised and visible, with the programme and refresh timers on. The first layout comes before
// channel 4 plays, which comes before the notice. Opacity 255 and volume 80 are applied, option7
// to option9 are stored as 0, and the presence offset lies in [0, 3600).
TEST_F(StartupSequenceTest, AllStepsInOrderThenTheStoredChannelPlays) {
  key.SetDword("channel", 4);
  logic.CurrentSettings().channel = 4;
  EXPECT_EQ(Run(), Outcome::Completed);
  const std::vector<std::pair<int, std::string>> expected = {
      {4, "BRIO startup ..."},
      {6, "File loading ..."},
      {6, "Updater version check ..."},
      {8, "Update version check ..."},
      {10, "Menu initializing ..."},
      {12, "Icon loading ..."},
      {14, "Skin file reading ..."},
      {16, "Skin update check ..."},
      {18, "Login ..."},
      {20, "Login complete ..."},
      {25, "Tray icon loading..."},
      {30, "Image initializing ..."},
      {35, "Image loading ..."},
      {40, "Media player initializing ..."},
      {45, "Media player version check ..."},
      {50, "Receive server date ..."},
      {55, "Receive schedule ..."},
      {60, "Receive pira schedule ..."},
      {65, "Notice check ..."},
      {70, "Alpha Blanding initializing ..."},
      {75, "Message Box initializing ..."},
      {80, "Volume initializing ..."},
      {85, "Position pix ..."},
      {90, "Timer initializing ..."},
      {95, "Skin image loading ..."},
      {100, "Initialize complete ..."},
      {-1, ""},
  };
  EXPECT_EQ(window.progress, expected);
  EXPECT_TRUE(boxes.shown.empty());
  const auto& s = logic.State();
  EXPECT_TRUE(s.initialised);
  EXPECT_TRUE(s.loggedIn);
  EXPECT_TRUE(s.versionOk);
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.big, 1);
  EXPECT_EQ(s.pendingChannel, 4);
  EXPECT_TRUE(timers.IsActive(kTimerProgramme));
  EXPECT_TRUE(timers.IsActive(kTimerRefresh));
  EXPECT_FALSE(timers.IsActive(kTimerReopenCompose));
  // The first layout, then the channel, then the notice, in that order.
  const auto at = [&](const std::string& call) {
    return std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin();
  };
  EXPECT_LT(at("ApplySkinAndLayout 1 0"), at("RunChannelChange 4 1"));
  EXPECT_LT(at("RunChannelChange 4 1"), at("CheckNotice"));
  EXPECT_TRUE(Called("ApplyLayeredOpacity 255"));
  EXPECT_TRUE(Called("InitialiseSliders 80"));
  EXPECT_TRUE(Called("ApplyVolume 80"));
  std::string path;
  EXPECT_EQ(key.QueryString("installpath", 256, path), RegStatus::Success);
  EXPECT_EQ(path, "/opt/brio/brio_v3");
  for (const char* name : {"option7", "option8", "option9"}) EXPECT_EQ(Stored(name), 0u) << name;
  EXPECT_GE(logic.Presence().Offset(), 0);
  EXPECT_LT(logic.Presence().Offset(), 3600);
}

// option7 equal to 1 starts hidden. option8 equal to 1 picks the small layout (big 0). With
// option7 at 2 and option8 at 1, the window is normal and shown. Each round resets the state and
// clears the log and rewrites both values.
TEST_F(StartupSequenceTest, WindowAppearanceFromTheLastExit) {
  struct Case {
    std::uint32_t option7, option8;
    int big;
    bool hidden;
  } cases[] = {{0, 0, 1, false}, {0, 1, 0, false}, {1, 1, 0, true}, {1, 0, 1, true}, {2, 1, 1, false}};
  for (const auto& c : cases) {
    key.SetDword("option7", c.option7);
    key.SetDword("option8", c.option8);
    logic.State() = MainWindowState{};
    log.calls.clear();
    EXPECT_EQ(Run(), Outcome::Completed);
    EXPECT_EQ(logic.State().big, c.big) << c.option7 << c.option8;
    EXPECT_EQ(logic.State().visible, !c.hidden);
    EXPECT_EQ(Called("StartHidden"), c.hidden);
    EXPECT_TRUE(Called("ApplySkinAndLayout " + std::to_string(c.big) + " " + std::to_string(c.hidden)));
  }
}

// With option4 at 0, the skin update step is left out entirely, progress line included. The saved
// skin is still selected.
TEST_F(StartupSequenceTest, SkinUpdateStepOnlyWithItsOption) {
  logic.CurrentSettings().option4 = 0;
  EXPECT_EQ(Run(), Outcome::Completed);
  const auto texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Skin update check ..."), 0);
  EXPECT_FALSE(Called("CheckSkinUpdates"));
  EXPECT_TRUE(Called("SelectSavedSkin"));
}

// Yes with a successful download records the server's updater version, 3204. A failed download
// after Yes, and a No, both keep 3203. DownloadUpdater is counted twice: once in the first run and
// once in the failed one, so No never downloads.
TEST_F(StartupSequenceTest, NewerUpdaterIsDownloadedOnYes) {
  update.updaterCurrent = false;
  boxes.answers = {MsgResult::Yes};
  EXPECT_EQ(Run(), Outcome::Completed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"새로운 버전의 업데이터가 있습니다.\n지금 다운로드하시겠습니까?",
                                               "업그레이드 확인", MsgIcon::Question, MsgButtons::YesNo, 0, true,
                                               false}));
  EXPECT_EQ(Stored("up_ver_v3"), 3204u);

  // A failed download, or No, leaves the recorded version alone.
  key.SetDword("up_ver_v3", 3203);
  update.downloadOk = false;
  boxes.answers = {MsgResult::Yes};
  Run();
  boxes.answers = {MsgResult::No};
  Run();
  EXPECT_EQ(Stored("up_ver_v3"), 3203u);
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "DownloadUpdater"), 2);
}

// No waits 500 ms and carries on, and versionOk stays true.
TEST_F(StartupSequenceTest, NewerPlayerNoGoesOnAfterHalfASecond) {
  update.programCurrent = false;
  boxes.answers = {MsgResult::No};
  EXPECT_EQ(Run(), Outcome::Completed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "프로그램이 업그레이드되었습니다.\n지금 다운로드하시겠습니까?");
  EXPECT_TRUE(Called("Pause 500"));
  EXPECT_TRUE(logic.State().versionOk);
}

// Yes starts the updater and ends without saving, code 0. Progress stops at the update check, and
// login is never reached. boxes is not cleared between rounds, so the error box is read with
// back(). Without the updater, that box is shown and the start-up ends all the same.
TEST_F(StartupSequenceTest, NewerPlayerYesHandsOverToTheUpdater) {
  update.programCurrent = false;
  boxes.answers = {MsgResult::Yes};
  EXPECT_EQ(Run(), Outcome::Ended);
  EXPECT_TRUE(Called("StartUpdater /image/download_v3/brio_v3.exe"));
  EXPECT_TRUE(Called("EndWithoutSaving 0"));
  EXPECT_FALSE(Called("RunLoginDialog"));
  EXPECT_EQ(Texts().back(), "Update version check ...");

  // Without the updater: the error, and the end all the same.
  log.calls.clear();
  update.updaterExists = false;
  boxes.answers = {MsgResult::Yes};
  EXPECT_EQ(Run(), Outcome::Ended);
  EXPECT_EQ(boxes.shown.back(),
            (MessageBoxRequest{"updeck_v3.exe 파일이 존재하지 않습니다.\n실행 경로를 확인하시거나 프로그램을 "
                               "다시 설치해 주십시요.",
                               "오류", MsgIcon::Exclamation, MsgButtons::Ok, 0, false, false}));
  EXPECT_FALSE(Called("StartUpdater /image/download_v3/brio_v3.exe"));
  EXPECT_TRUE(Called("EndWithoutSaving 0"));
}

// With option2 on, the stored id and password are tried. On failure the reason becomes the box
// text, both are cleared from the current settings, and the dialog opens. In the second run the
// password is still empty from the first, and the fake succeeds anyway.
TEST_F(StartupSequenceTest, FailedAutomaticLoginShowsTheReasonAndOpensTheDialog) {
  logic.CurrentSettings().option2 = 1;
  logic.CurrentSettings().id = "me";
  logic.CurrentSettings().passwd = "pw";
  login.autoResult = {false, "비밀번호가 틀립니다."};
  EXPECT_EQ(Run(), Outcome::Completed);
  EXPECT_TRUE(Called("AutoLogin me pw"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"비밀번호가 틀립니다.", "로그인 실패", MsgIcon::Exclamation,
                                               MsgButtons::Ok, 0, false, false}));
  EXPECT_EQ(logic.CurrentSettings().id, "");
  EXPECT_EQ(logic.CurrentSettings().passwd, "");
  EXPECT_TRUE(Called("RunLoginDialog"));

  // A successful automatic login needs no dialog.
  log.calls.clear();
  logic.CurrentSettings().id = "me";
  login.autoResult = {true, {}};
  Run();
  EXPECT_FALSE(Called("RunLoginDialog"));
}

// Cancel ends before the tray step. Nothing is initialised and option7 is never written.
TEST_F(StartupSequenceTest, LoginCancelEndsWithoutSaving) {
  login.dialogResult = LoginDialogResult::Cancel;
  EXPECT_EQ(Run(), Outcome::Ended);
  EXPECT_TRUE(Called("EndWithoutSaving 0"));
  EXPECT_FALSE(Called("CreateTrayIcon"));
  EXPECT_FALSE(logic.State().initialised);
  std::uint32_t unused;
  EXPECT_EQ(key.QueryDword("option7", unused), RegStatus::NotFound);
}

// Other stops progress after "Login ..." and goes on with an empty text. Tray and layout are
// skipped, but the notice is still checked. The reopen timer is started instead of the programme
// timer.
TEST_F(StartupSequenceTest, OtherLoginResultSkipsToTheNotice) {
  login.dialogResult = LoginDialogResult::Other;
  key.SetDword("option9", 1);
  EXPECT_EQ(Run(), Outcome::LoginOther);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"BRIO startup ...", "File loading ...", "Updater version check ...",
                                               "Update version check ...", "Menu initializing ...",
                                               "Icon loading ...", "Skin file reading ...", "Skin update check ...",
                                               "Login ...", ""}));
  EXPECT_FALSE(Called("CreateTrayIcon"));
  EXPECT_FALSE(Called("ApplySkinAndLayout 1 0"));
  EXPECT_TRUE(Called("CheckNotice"));
  EXPECT_FALSE(timers.IsActive(kTimerProgramme));
  EXPECT_TRUE(timers.IsActive(kTimerReopenCompose));
  EXPECT_TRUE(logic.State().initialised);
}

// A failed tray stops at that step. Unavailable carries on to the end. progress is cleared between
// the runs, so each run's texts are its own.
TEST_F(StartupSequenceTest, TrayFailureStopsButNoTrayAtAllGoesOn) {
  window.tray = TrayResult::Failed;
  EXPECT_EQ(Run(), Outcome::StoppedAtTray);
  EXPECT_EQ(Texts().back(), "Tray icon loading...");
  EXPECT_FALSE(logic.State().initialised);

  window.progress.clear();
  window.tray = TrayResult::Unavailable;
  EXPECT_EQ(Run(), Outcome::Completed);
  EXPECT_TRUE(logic.State().initialised);
}

// This version starts the preference check against registry.CurrentUser(), and its single box is
// shown. No lets the start-up complete.
TEST_F(StartupSequenceTest, ClassicPlayerVersionRunsThePreferenceCheck) {
  player.version = "9.0.0.4503";
  boxes.answers = {MsgResult::No};
  EXPECT_EQ(Run(), Outcome::Completed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "BRIO - Windows Media Player 설정을 최적화 합니다.");
}

// An exit request while the dialog is open stops the start-up there with Exited. The main window
// gets exit code 18 and no tray is created.
TEST_F(StartupSequenceTest, ExitRequestDuringStartUpStopsItThere) {
  login.duringDialog = [&] { logic.OnCopyData(kExitRequestTag, "BRIO_EXIT"); };
  EXPECT_EQ(Run(), Outcome::Exited);
  EXPECT_EQ(Texts().back(), "Login ...");
  EXPECT_EQ(mainWindow.exitCode, 18);
  EXPECT_FALSE(Called("CreateTrayIcon"));
  EXPECT_EQ(Stored("channel"), 1u);  // the stored channel survives an exit before any channel played
}

// An activation during the dialog brings the start-up window to the front at once. Showing the
// window waits until after the notice check, and pendingActivation is cleared afterwards.
TEST_F(StartupSequenceTest, GadgetActivationDuringStartUpIsServedAtTheEnd) {
  login.duringDialog = [&] { logic.HandleMessage(kMsgActivate, 0, 1); };
  EXPECT_EQ(Run(), Outcome::Completed);
  EXPECT_TRUE(Called("BringStartupWindowToFront"));
  const auto at = [&](const std::string& call) {
    return std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin();
  };
  EXPECT_LT(at("CheckNotice"), at("ShowFromActivation"));
  EXPECT_FALSE(logic.State().pendingActivation);
}

}  // namespace
}  // namespace brio
