// updeck_v3: replaces the player with a newer one, or registers a fresh
// installation, and starts the player again.
#include "app/Settings.h"
#include "net/DesktopLaunchers.h"
#include "net/NetServices.h"
#include "net/ServerConfig.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TimerHost.h"
#include "updater/PlayerWait.h"
#include "updater/ProgramFiles.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterLogic.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The whole command line after the program name, as one text.
std::string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brio;
  using namespace brio::updater;
  const std::string commandLine = CommandLineText(argc, argv);
  QApplication app(argc, argv);

  // The program folder is the folder the updater was started in.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  ProgramFiles(folder).Recover();

  QtMessageBoxes boxes;
  LockFileWatch watch(InstanceRuntimeDir());
  WaitForPlayers(watch, boxes);

  Registry registry(ConfigDir());
  const net::ServerConfig config = net::LoadServerConfig(
      folder / net::kConfigFileName, [](const char* name) { return std::getenv(name); });
  const std::unique_ptr<net::HttpTransport> transport = net::MakeCurlTransport(config);
  net::DetachedProcessStarter starter;
  QtTimerHost timers;
  UpdaterDialog dialog(ProgramDir() / "res");
  UpdaterLogic logic({dialog, timers, boxes, starter, *transport,
                      net::Endpoint{config.content.host, config.content.port, false},
                      RegistryKey(&registry.LocalMachine(), std::string(kSettingsKeyPath)), folder,
                      {}});
  dialog.onButton = [&logic] { logic.OnButton(); };
  return dialog.Run([&logic, &commandLine] { logic.Start(commandLine); });
}
