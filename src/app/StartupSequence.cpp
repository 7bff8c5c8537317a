/*
 * Runs the player's start-up as a table of steps built by Steps(). Each step pairs a progress
 * percentage and text with an action that returns a Flow. Run walks the table in order, shows the
 * progress before each action and checks after every action whether a save-and-exit happened
 * meanwhile. The Flow decides whether to go on, stop at the tray, end the program or jump to the
 * closing part. Finish then chooses the first layout, starts the stored channel, checks the notice
 * and tells the logic that the start-up is done. All state is shared through MainWindowLogic's
 * State and CurrentSettings.
 */
#include "app/StartupSequence.h"

#include "app/PreferenceCheck.h"

#include <random>
#include <system_error>

namespace brio {

using namespace mainwnd;

namespace {

// One question box with the same caption and Yes/No buttons serves both upgrade questions.
MessageBoxRequest UpgradeQuestion(const char* text) {
  return {text, "업그레이드 확인", MsgIcon::Question, MsgButtons::YesNo, 0, true, false};
}

}  // namespace

std::vector<StartupSequence::Step> StartupSequence::Steps() {
  // Steps that only show their progress text use this action.
  auto nothing = [] { return Flow::Next; };
  // The lambdas capture this reference, not a copy, so they act on the logic's live state at the
  // moment they run.
  auto& s = c_.logic.State();
  return {
      {4, "BRIO startup ...", [this] { return StartupBasics(); }, {}},
      {6, "File loading ...", [this] { layered_ = c_.window.LayeredWindows(); return Flow::Next; }, {}},
      {6, "Updater version check ...", [this] { return UpdaterCheck(); }, {}},
      {8, "Update version check ...", [this] { return ProgramCheck(); }, {}},
      {10, "Menu initializing ...", [this] { c_.window.PrepareMenus(); return Flow::Next; }, {}},
      {12, "Icon loading ...", [this] { c_.window.SetIcons(); return Flow::Next; }, {}},
      {14, "Skin file reading ...", [this] { c_.skins.BuildSkinCatalogue(); return Flow::Next; }, {}},
      {16, "Skin update check ...", [this] { return SkinUpdateAndSelect(); },
       [this] { return c_.logic.CurrentSettings().option4 != 0; }},
      {18, "Login ...", [this] { return LoginStep(); }, {}},
      {20, "Login complete ...",
       [this, &s] {
         // Set before the link catcher is created, so the state reads as logged in from this step
         // on.
         s.loggedIn = true;
         c_.login.CreateLinkCatcher();
         return Flow::Next;
       },
       {}},
      {25, "Tray icon loading...", [this] { return TrayStep(); }, {}},
      {30, "Image initializing ...", [this] { c_.skins.PrepareSkinImages(); return Flow::Next; }, {}},
      {35, "Image loading ...", [this] { c_.skins.LoadSkinImages(); return Flow::Next; }, {}},
      {40, "Media player initializing ...", [this] { return PlayerSetup(); }, {}},
      {45, "Media player version check ...", [this] { return PreferenceStep(); }, {}},
      {50, "Receive server date ...", [this] { c_.logic.FetchServerDate(); return Flow::Next; }, {}},
      {55, "Receive schedule ...", [this] { c_.server.LoadSchedule(); return Flow::Next; }, {}},
      {60, "Receive pira schedule ...", [this] { c_.server.FetchPiraSchedule(); return Flow::Next; }, {}},
      {65, "Notice check ...", nothing, {}},
      {70, "Alpha Blanding initializing ...",
       [this, &s] {
         // layered_ was recorded at the second step. Without a compositor the stored opacity is
         // not applied here.
         if (layered_) c_.window.ApplyLayeredOpacity(s.opacity);
         return Flow::Next;
       },
       {}},
      {75, "Message Box initializing ...", nothing, {}},
      {80, "Volume initializing ...", [this] { return VolumeStep(); }, {}},
      {85, "Position pix ...",
       [this, &s] {
         // Marked visible here even when ChooseAppearance later starts the window hidden and
         // clears the flag again.
         s.visible = true;
         c_.window.PlaceInZOrder(c_.logic.CurrentSettings().option3 != 0);
         return Flow::Next;
       },
       {}},
      {90, "Timer initializing ...",
       [this] {
         // Both periodic timers start only after the window is placed and the sliders are set.
         c_.timers.Start(kTimerProgramme, kProgrammePeriodMs);
         c_.timers.Start(kTimerRefresh, kRefreshPeriodMs);
         return Flow::Next;
       },
       {}},
      {95, "Skin image loading ...", nothing, {}},
      {100, "Initialize complete ...", nothing, {}},
  };
}

StartupSequence::Outcome StartupSequence::Run() {
  for (const Step& step : Steps()) {
    // A step that is not shown still runs its part that applies in every case.
    if (!step.shown || step.shown()) c_.window.ShowProgress(step.percent, step.text);
    // The exit check comes before the flow. A save-and-exit during any action, such as a message
    // box or the login dialog, ends the run as Exited whatever the action returned.
    const Flow flow = step.action();
    if (c_.logic.Exited()) return Outcome::Exited;
    switch (flow) {
      case Flow::Next: break;
      case Flow::StopSequence: return Outcome::StoppedAtTray;
      case Flow::EndProgram: return Outcome::Ended;
      // The progress window closes and Finish runs without the appearance choice, so no first
      // layout is chosen and the stored channel is not started by the start-up.
      case Flow::SkipToNotice:
        c_.window.ShowProgress(-1, {});
        Finish(false);
        return c_.logic.Exited() ? Outcome::Exited : Outcome::LoginOther;
    }
  }
  // Every step returned Next: the progress window closes before the first layout appears.
  c_.window.ShowProgress(-1, {});
  return Finish(true);
}

StartupSequence::Flow StartupSequence::StartupBasics() {
  // Records the executable's path in the settings key. Its folder then becomes the working
  // directory, so relative paths resolve there; a failure to change it is swallowed by the error
  // code.
  c_.store.WriteInstallPath(c_.programPath.string());
  std::error_code ec;
  if (c_.programPath.has_parent_path()) std::filesystem::current_path(c_.programPath.parent_path(), ec);
  return Flow::Next;
}

StartupSequence::Flow StartupSequence::UpdaterCheck() {
  // The hourly presence moment: a random second of the hour.
  std::minstd_rand random(c_.clock.Now());
  // Seeded from the clock, so each start picks its own offset in the range 0..3599 seconds.
  c_.logic.Presence().SetOffset(static_cast<int>(random() % 3600));

  // A current updater, a refused download or a failed download all let the start-up go on; this
  // question never stops it.
  if (c_.update.CheckUpdaterVersion()) return Flow::Next;
  const auto answer = c_.boxes.Show(
      UpgradeQuestion("새로운 버전의 업데이터가 있습니다.\n지금 다운로드하시겠습니까?"));
  if (answer == MsgResult::Yes && c_.update.DownloadUpdater()) {
    // The new version goes both to the key and to the in-memory settings, so the save at exit
    // writes the same value.
    c_.store.WriteUpdaterVersion(c_.update.ServerUpdaterVersion());
    c_.logic.CurrentSettings().updaterVersion = c_.update.ServerUpdaterVersion();
  }
  return Flow::Next;
}

StartupSequence::Flow StartupSequence::ProgramCheck() {
  auto& s = c_.logic.State();
  s.versionOk = c_.update.CheckProgramVersion();
  if (s.versionOk) return Flow::Next;
  const auto answer =
      c_.boxes.Show(UpgradeQuestion("프로그램이 업그레이드되었습니다.\n지금 다운로드하시겠습니까?"));
  // Declining the program update still lets the start-up continue. versionOk is forced true so the
  // window will paint, after a half-second pause.
  if (answer != MsgResult::Yes) {
    s.versionOk = true;
    c_.window.Pause(500);
    return Flow::Next;
  }
  // Accepting always ends the program without saving, whether the updater was started or found
  // missing.
  if (c_.update.UpdaterExists()) {
    c_.update.StartUpdater(kPlayerDownloadPath);
  } else {
    c_.boxes.Show({"updeck_v3.exe 파일이 존재하지 않습니다.\n실행 경로를 확인하시거나 프로그램을 다시 "
                   "설치해 주십시요.",
                   "오류", MsgIcon::Exclamation, MsgButtons::Ok, 0, false, false});
  }
  c_.window.EndWithoutSaving(0);
  return Flow::EndProgram;
}

StartupSequence::Flow StartupSequence::SkinUpdateAndSelect() {
  // The step's progress text shows only when option4 is set, but the saved skin is selected in
  // every case.
  if (c_.logic.CurrentSettings().option4) c_.skins.CheckSkinUpdates();
  c_.skins.SelectSavedSkin();
  return Flow::Next;
}

StartupSequence::Flow StartupSequence::LoginStep() {
  Settings& settings = c_.logic.CurrentSettings();
  LoginDialogResult result;
  // Automatic login comes first. On refusal the server's reason is shown and the id and password
  // are cleared from the in-memory settings; the dialog then follows as if there were no automatic
  // login.
  if (settings.option2) {
    const AutoLoginResult login = c_.login.AutoLogin(settings.id, settings.passwd);
    if (login.ok) return Flow::Next;
    c_.boxes.Show({login.reason, "로그인 실패", MsgIcon::Exclamation, MsgButtons::Ok, 0, false, false});
    settings.id.clear();
    settings.passwd.clear();
  }
  // A save-and-exit during the failure box skips the dialog, and Run then reports Exited.
  if (c_.logic.Exited()) return Flow::Next;
  result = c_.login.RunLoginDialog();
  switch (result) {
    case LoginDialogResult::Ok: return Flow::Next;
    case LoginDialogResult::Cancel:
      c_.window.EndWithoutSaving(0);
      return Flow::EndProgram;
    case LoginDialogResult::Other: break;
  }
  return Flow::SkipToNotice;
}

StartupSequence::Flow StartupSequence::TrayStep() {
  // A desktop without a tray does not stop the player: it runs without an icon.
  return c_.window.CreateTrayIcon() == TrayResult::Failed ? Flow::StopSequence : Flow::Next;
}

StartupSequence::Flow StartupSequence::PlayerSetup() {
  c_.player.DisableAutoStart();
  // Kept for the next step, which decides from this text whether the preference check runs.
  playerVersion_ = c_.player.VersionText();
  return Flow::Next;
}

StartupSequence::Flow StartupSequence::PreferenceStep() {
  if (NeedsPreferenceCheck(playerVersion_)) {
    PreferenceCheck(c_.currentUser, c_.boxes).Run();
  }
  return Flow::Next;
}

StartupSequence::Flow StartupSequence::VolumeStep() {
  // The same volume goes to the slider positions and to playback.
  const int volume = c_.logic.State().volume;
  c_.window.InitialiseSliders(volume);
  c_.playback.ApplyVolume(volume);
  return Flow::Next;
}

void StartupSequence::ChooseAppearance() {
  auto& s = c_.logic.State();
  // option7 and option8 are read from the key only here, not by Load. In gadget mode their _naver
  // twins are read, or created with 0, but their values are not used.
  const std::int32_t option7 = c_.store.ReadOrCreate(setting::kOption7);
  const std::int32_t option8 = c_.store.ReadOrCreate(setting::kOption8);
  if (s.gadgetMode) {
    c_.store.ReadOrCreate(std::string(setting::kOption7) + std::string(setting::kNaverSuffix));
    c_.store.ReadOrCreate(std::string(setting::kOption8) + std::string(setting::kNaverSuffix));
  }
  c_.logic.CurrentSettings().option7 = option7;
  c_.logic.CurrentSettings().option8 = option8;
  const bool hidden = option7 == 1;
  // The small layout (0) is chosen only when option8 is 1 and option7 is 0 or 1. For example,
  // option7 = 2 with option8 = 1 gives the normal layout (1), and so does any option8 other than
  // 1.
  s.big = (option7 == 0 || hidden) && option8 == 1 ? 0 : 1;
  c_.skins.ApplySkinAndLayout(s.big, hidden);
  // A start in the tray hides the window and clears visible after the layout has been applied.
  if (hidden) {
    c_.window.StartHidden();
    s.visible = false;
  }
  // The first layout finds no channel chosen yet: the channel played last
  // plays again, chosen as a click on its button would choose it.
  if (s.currentChannel == kNoChannel) {
    s.pendingChannel = c_.logic.CurrentSettings().channel;
    c_.playback.MarkChannelSelected(s.pendingChannel);
    c_.playback.RunChannelChange(s.pendingChannel, true);
  }
}

// Shared ending for the full run and for the login-other jump. Each exit check stops it if a
// save-and-exit happened during the appearance choice or the notice check.
StartupSequence::Outcome StartupSequence::Finish(bool appearance) {
  auto& s = c_.logic.State();
  if (appearance) {
    ChooseAppearance();
    if (c_.logic.Exited()) return Outcome::Exited;
  }
  c_.server.CheckNotice();
  if (c_.logic.Exited()) return Outcome::Exited;
  if (s.gadgetMode) c_.timers.Start(kTimerGadgetRegister, kGadgetRegisterMs);
  // option9 is read here, or created with 0. A nonzero value reopens the compose window through a
  // timer.
  if (c_.store.ReadOrCreate(setting::kOption9) != 0) {
    c_.timers.Start(kTimerReopenCompose, kReopenComposeMs);
  }
  // Called only when no exit happened, as the last act of a completed start-up.
  c_.logic.FinishStartup();
  return Outcome::Completed;
}

}  // namespace brio
