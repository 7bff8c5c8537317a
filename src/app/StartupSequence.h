// The player's start-up: one ordered table of steps, each shown with its
// percentage and text in the progress window before it runs, and the
// decisions between them. It ends with the first layout, the stored channel
// playing and the initialised flag set — or earlier, when an update takes
// over, the login is cancelled, the tray icon cannot be made or an exit
// request arrives meanwhile.
#pragma once

#include "app/Settings.h"
#include "app/StartupPorts.h"
#include "mainwnd/MainWindowLogic.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brio {

struct StartupContext {
  UpdatePort& update;
  SkinPort& skins;
  LoginPort& login;
  PlayerSetupPort& player;
  StartupWindowPort& window;
  ServerDataPort& server;
  PlaybackPort& playback;
  MessageBoxes& boxes;
  SettingsStore& store;
  MainWindowLogic& logic;
  RegistryHive& currentUser;
  TimerHost& timers;
  const TickClock& clock;
  std::filesystem::path programPath;  // the running executable
};

// The object path of the new player that the updater is given.
inline constexpr char kPlayerDownloadPath[] = "/image/download_v3/brio_v3.exe";

class StartupSequence {
 public:
  enum class Outcome {
    Completed,      // every step ran; the player is running
    StoppedAtTray,  // the tray icon could not be made; the later steps were skipped
    LoginOther,     // the login gave neither OK nor cancel: the window appears without the middle steps
    Ended,          // the program ends without saving (update hand-off, login cancelled)
    Exited,         // a save-and-exit happened during the start-up
  };

  explicit StartupSequence(StartupContext context) : c_(context) {}
  Outcome Run();

 private:
  enum class Flow { Next, StopSequence, SkipToNotice, EndProgram };
  struct Step {
    int percent;
    const char* text;
    std::function<Flow()> action;
    std::function<bool()> shown;  // empty: always shown
  };
  std::vector<Step> Steps();

  Flow StartupBasics();
  Flow UpdaterCheck();
  Flow ProgramCheck();
  Flow SkinUpdateAndSelect();
  Flow LoginStep();
  Flow TrayStep();
  Flow PlayerSetup();
  Flow PreferenceStep();
  Flow VolumeStep();
  Outcome Finish(bool appearance);
  void ChooseAppearance();

  StartupContext c_;
  bool layered_ = false;
  std::string playerVersion_;
};

}  // namespace brio
