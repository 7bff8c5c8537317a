// Recording fakes of the start-up's ports.
#pragma once

#include "app/StartupPorts.h"
#include "mainwnd/PortFakes.h"

#include <functional>
#include <utility>
#include <vector>

namespace brio::test {

// The answers are public fields set by each test. For logged calls, the comma operator adds the
// log entry first and then returns the field. ServerUpdaterVersion and UpdaterExists are not
// logged.
class FakeUpdate final : public UpdatePort {
 public:
  explicit FakeUpdate(CallLog& log) : log_(log) {}
  bool CheckUpdaterVersion() override { return log_.Add("CheckUpdaterVersion"), updaterCurrent; }
  bool DownloadUpdater() override { return log_.Add("DownloadUpdater"), downloadOk; }
  std::int32_t ServerUpdaterVersion() const override { return serverUpdater; }
  bool CheckProgramVersion() override { return log_.Add("CheckProgramVersion"), programCurrent; }
  bool UpdaterExists() override { return updaterExists; }
  // Logs the path it was given and always reports success.
  bool StartUpdater(const std::string& path) override { return log_.Add("StartUpdater " + path), true; }

  bool updaterCurrent = true, downloadOk = true, programCurrent = true, updaterExists = true;
  std::int32_t serverUpdater = 3204;

 private:
  CallLog& log_;
};

// Only logs, so tests check order and arguments through the log. ApplySkinAndLayout prints big and
// hidden as numbers, for example "ApplySkinAndLayout 1 0".
class FakeSkins final : public SkinPort {
 public:
  explicit FakeSkins(CallLog& log) : log_(log) {}
  void BuildSkinCatalogue() override { log_.Add("BuildSkinCatalogue"); }
  void CheckSkinUpdates() override { log_.Add("CheckSkinUpdates"); }
  void SelectSavedSkin() override { log_.Add("SelectSavedSkin"); }
  void PrepareSkinImages() override { log_.Add("PrepareSkinImages"); }
  void LoadSkinImages() override { log_.Add("LoadSkinImages"); }
  void ApplySkinAndLayout(int big, bool hidden) override {
    log_.Add("ApplySkinAndLayout " + std::to_string(big) + " " + std::to_string(hidden));
  }

 private:
  CallLog& log_;
};

class FakeLogin final : public LoginPort {
 public:
  explicit FakeLogin(CallLog& log) : log_(log) {}
  AutoLoginResult AutoLogin(const std::string& id, const std::string& pw) override {
    log_.Add("AutoLogin " + id + " " + pw);
    return autoResult;
  }
  // duringDialog, when set, runs while the dialog would be open. A test can thus send messages to
  // the logic in the middle of the start-up before dialogResult is returned.
  LoginDialogResult RunLoginDialog() override {
    log_.Add("RunLoginDialog");
    if (duringDialog) duringDialog();
    return dialogResult;
  }
  void CreateLinkCatcher() override { log_.Add("CreateLinkCatcher"); }

  // By default automatic login succeeds with an empty reason.
  AutoLoginResult autoResult{true, {}};
  LoginDialogResult dialogResult = LoginDialogResult::Ok;
  std::function<void()> duringDialog;

 private:
  CallLog& log_;
};

// Nothing here is logged. version is the text the preference check decides on, and its default
// does not start the check.
class FakePlayerSetup final : public PlayerSetupPort {
 public:
  void DisableAutoStart() override {}
  std::string VersionText() override { return version; }
  std::string version = "GStreamer 1.22.0";
};

// Progress is kept apart from the log, as (percent, text) pairs in call order. The other calls are
// logged with their arguments. tray and layered choose the answers.
class FakeStartupWindow final : public StartupWindowPort {
 public:
  explicit FakeStartupWindow(CallLog& log) : log_(log) {}
  void ShowProgress(int percent, const std::string& text) override { progress.emplace_back(percent, text); }
  void PrepareMenus() override {}
  void SetIcons() override {}
  TrayResult CreateTrayIcon() override { return log_.Add("CreateTrayIcon"), tray; }
  bool LayeredWindows() override { return layered; }
  // std::to_string takes the byte as a number, so 255 is logged as "255".
  void ApplyLayeredOpacity(std::uint8_t o) override { log_.Add("ApplyLayeredOpacity " + std::to_string(o)); }
  void InitialiseSliders(int volume) override { log_.Add("InitialiseSliders " + std::to_string(volume)); }
  void PlaceInZOrder(bool top) override { log_.Add("PlaceInZOrder " + std::to_string(top)); }
  void StartHidden() override { log_.Add("StartHidden"); }
  void Pause(int ms) override { log_.Add("Pause " + std::to_string(ms)); }
  void EndWithoutSaving(int code) override { log_.Add("EndWithoutSaving " + std::to_string(code)); }

  std::vector<std::pair<int, std::string>> progress;
  TrayResult tray = TrayResult::Created;
  bool layered = true;

 private:
  CallLog& log_;
};

}  // namespace brio::test
