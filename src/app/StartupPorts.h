// What the start-up sequence asks of the subsystems it brings up, in the
// order it asks. Each interface is served by the subsystem that owns the work.
#pragma once

#include <cstdint>
#include <string>

namespace brio {

// Version checks against the content server and the hand-over to the updater.
class UpdatePort {
 public:
  virtual ~UpdatePort() = default;
  virtual bool CheckUpdaterVersion() = 0;  // true: the installed updater is current
  virtual bool DownloadUpdater() = 0;      // true: the new updater was written whole
  virtual std::int32_t ServerUpdaterVersion() const = 0;  // what the check saw, -1 when nothing
  virtual bool CheckProgramVersion() = 0;  // true: this player is current
  virtual bool UpdaterExists() = 0;        // the updater program is in the program folder
  virtual bool StartUpdater(const std::string& objectPath) = 0;
};

// Skins: the catalogue, the saved skin and its pictures, and the first layout.
class SkinPort {
 public:
  virtual ~SkinPort() = default;
  virtual void BuildSkinCatalogue() = 0;
  virtual void CheckSkinUpdates() = 0;
  virtual void SelectSavedSkin() = 0;
  virtual void PrepareSkinImages() = 0;
  virtual void LoadSkinImages() = 0;
  // Applies the stored skin and lays the window out in the normal (big == 1)
  // or small layout; startHidden lays it out for a start in the tray.
  virtual void ApplySkinAndLayout(int big, bool startHidden) = 0;
};

enum class LoginDialogResult { Ok, Cancel, Other };

struct AutoLoginResult {
  bool ok = false;
  std::string reason;  // the server's text when refused
};

// The account: automatic login, the login dialog and the link catcher.
class LoginPort {
 public:
  virtual ~LoginPort() = default;
  virtual AutoLoginResult AutoLogin(const std::string& id, const std::string& password) = 0;
  virtual LoginDialogResult RunLoginDialog() = 0;
  virtual void CreateLinkCatcher() = 0;
};

// The media player's preparation.
class PlayerSetupPort {
 public:
  virtual ~PlayerSetupPort() = default;
  virtual void DisableAutoStart() = 0;
  virtual std::string VersionText() = 0;
};

enum class TrayResult {
  Created,      // the icon is in the tray
  Unavailable,  // the desktop has no tray: the player goes on without an icon
  Failed,       // the icon could not be made: the start-up stops here
};

// The window side of the start-up.
class StartupWindowPort {
 public:
  virtual ~StartupWindowPort() = default;
  // A percentage 0..100 shows the progress window at that step; a negative
  // one closes it.
  virtual void ShowProgress(int percent, const std::string& text) = 0;
  virtual void PrepareMenus() = 0;
  virtual void SetIcons() = 0;
  virtual TrayResult CreateTrayIcon() = 0;
  // Translucency works (a compositing manager runs).
  virtual bool LayeredWindows() = 0;
  virtual void ApplyLayeredOpacity(std::uint8_t opacity) = 0;
  // Both volume sliders at the volume, the seek sliders at 0 and disabled,
  // the play button with its play face.
  virtual void InitialiseSliders(int volume) = 0;
  // Marks the window visible, above other windows when alwaysOnTop.
  virtual void PlaceInZOrder(bool alwaysOnTop) = 0;
  // The start in the tray: no taskbar button, companions hidden, window hidden.
  virtual void StartHidden() = 0;
  // Waits, keeping the window responsive.
  virtual void Pause(int milliseconds) = 0;
  // Ends the main window's run with this result; nothing is saved.
  virtual void EndWithoutSaving(int exitCode) = 0;
};

}  // namespace brio
