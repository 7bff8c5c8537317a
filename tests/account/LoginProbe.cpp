// A start-up's login step alone, for driving the real login dialog from the
// outside (xdotool under Xvfb): the settings from this user's registry, the
// servers from the environment; automatic login when it is on, else the
// dialog; the settings stored as the exit stores them. Prints what happened:
// "auto ok", "auto refused: <text>", "dialog ok <id>", "dialog cancel".
#include "account/Account.h"
#include "account/CredentialScrambler.h"
#include "net/CurlTransport.h"
#include "net/DesktopLaunchers.h"
#include "net/NetServices.h"
#include "platform/Locale.h"
#include "platform/Paths.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: account_login_probe <res folder>\n");
    return 2;
  }
  const brio::net::ServerConfig config =
      brio::net::LoadServerConfig({}, [](const char* name) { return std::getenv(name); });
  brio::Registry registry(brio::ConfigDir());
  const brio::RegistryKey key(&registry.LocalMachine(), std::string(brio::kSettingsKeyPath));
  brio::account::CredentialScrambler scrambler;
  brio::SettingsStore store(key, scrambler);
  brio::Settings settings = store.Load(false);

  const auto transport = brio::net::MakeCurlTransport(config);
  brio::QtMessageBoxes boxes;
  brio::net::DesktopBrowser browser;
  brio::account::Account account({*transport, config, settings, boxes, browser,
                                  [](int code) {
                                    std::printf("ended %d\n", code);
                                    std::fflush(stdout);
                                    std::exit(code);
                                  },
                                  {}, {}, key, false, brio::UserLanguageIsKorean(), argv[1]});
  if (settings.option2) {
    const brio::AutoLoginResult result = account.AutoLogin(settings.id, settings.passwd);
    std::printf(result.ok ? "auto ok\n" : "auto refused: %s\n", result.reason.c_str());
    return result.ok ? 0 : 1;
  }
  const brio::LoginDialogResult result = account.RunLoginDialog();
  if (result != brio::LoginDialogResult::Ok) {
    std::printf("dialog cancel\n");
    return 1;
  }
  std::printf("dialog ok %s\n", settings.id.c_str());
  store.Store(settings, false);
  return store.Flush() ? 0 : 3;
}
