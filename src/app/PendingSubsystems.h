// Stand-ins for the subsystems, for running one part of the player without
// the others (benchmarks, experiments): each does the least that lets the
// start-up go on and claims nothing it did not do — no server is asked, no
// stream plays, no password is stored. The player itself uses the real ones.
#pragma once

#include "app/Settings.h"
#include "app/StartupPorts.h"
#include "mainwnd/MainWindowPorts.h"

namespace brio {

class PendingSubsystems final : public UpdatePort,
                                public SkinPort,
                                public LoginPort,
                                public PlayerSetupPort,
                                public ServerDataPort,
                                public PlaybackPort,
                                public CredentialScrambler {
 public:
  // No server: both versions count as current, as when the server cannot be reached.
  bool CheckUpdaterVersion() override { return true; }
  bool DownloadUpdater() override { return false; }
  std::int32_t ServerUpdaterVersion() const override { return -1; }
  bool CheckProgramVersion() override { return true; }
  bool UpdaterExists() override { return false; }
  bool StartUpdater(const std::string&) override { return false; }

  // No skins: the window keeps its plain look.
  void BuildSkinCatalogue() override {}
  void CheckSkinUpdates() override {}
  void SelectSavedSkin() override {}
  void PrepareSkinImages() override {}
  void LoadSkinImages() override {}
  void ApplySkinAndLayout(int, bool) override {}

  // No account module: the start-up goes on without a login dialog.
  AutoLoginResult AutoLogin(const std::string&, const std::string&) override { return {true, {}}; }
  LoginDialogResult RunLoginDialog() override { return LoginDialogResult::Ok; }
  void CreateLinkCatcher() override {}

  // No engine: nothing plays, and the version text names no classic player.
  void DisableAutoStart() override {}
  std::string VersionText() override { return {}; }

  // No server: nothing changes, no programme is found.
  bool RequestServerDate(ServerClock&) override { return false; }
  void LoadSchedule() override {}
  void FetchPiraSchedule() override {}
  int FindProgramme(int, int, int) override { return -1; }
  int FindPiraProgramme(int, int, int) override { return -1; }
  void RegisterPresence() override {}
  void UnregisterPresence() override {}
  void CheckNotice() override {}

  void RunChannelChange(int, bool) override {}
  bool IsPlaying() const override { return false; }
  void MarkChannelSelected(int) override {}
  void UpdatePiraButtons(int) override {}
  void NextTickerText(std::intptr_t, std::intptr_t) override {}
  void SetMuted(bool) override {}
  void ApplyVolume(int) override {}
  void Silence() override {}
  double VodPositionSeconds() override { return 0; }
  void SeekVod(double) override {}
  void ShowPlayFace() override {}

  // No scrambler: a password is never written in plain text, so none is kept.
  std::string Scramble(std::string_view) override { return {}; }
  std::string Unscramble(std::string_view) override { return {}; }
};

// There is no desktop-gadget host on this desktop: gadget mode is never entered.
class NoGadgetHost final : public GadgetHostPort {
 public:
  bool CreateHostObject() override { return false; }
  void ReleaseHostObject() override {}
  bool HostRunning() override { return false; }
  void RegisterPlayer() override {}
  void PlayerLeaves() override {}
};

}  // namespace brio
