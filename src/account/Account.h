// The listener's account: the login at start-up, automatic or through the
// login dialog, and what a login leaves behind (the ID in the settings, the
// display name for the message board).
//
// The player builds it once the main window's logic exists, with a transport
// of its own (NetServices keeps its transport to itself):
//   accountTransport = net::MakeCurlTransport(serverConfig);
//   account::Account account({*accountTransport, serverConfig, logic.CurrentSettings(), boxes,
//                             desktopBrowser,
//                             [](int code) { std::exit(code); },  // ends at once, saving nothing
//                             postQuit,                           // the cancel button's posted quit (code 18)
//                             {},                                 // makes the link catcher, when it exists
//                             RegistryKey(&registry.LocalMachine(), std::string(kSettingsKeyPath)),
//                             gadgetMode, UserLanguageIsKorean(), ProgramDir() / "res"});
// hands it to the start-up sequence as its LoginPort and its scrambler
// (account::CredentialScrambler) to the SettingsStore; DialogWindow() is the
// window activation requests bring to the front during the login.
#pragma once

#include "account/LoginClient.h"
#include "account/LoginDialogLogic.h"
#include "app/Settings.h"
#include "app/StartupPorts.h"
#include "net/NetPorts.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <QPointer>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace brio::account {

class LoginDialog;

class Account final : public LoginPort {
 public:
  struct Parts {
    net::HttpTransport& transport;
    net::ServerConfig config;
    Settings& settings;  // the main window's settings
    MessageBoxes& boxes;
    net::BrowserLauncher& browser;
    // Ends the program at once with this exit code, saving nothing; in the
    // player it does not return.
    std::function<void(int exitCode)> endProgram;
    // The quit message the cancel button posts.
    std::function<void(int exitCode)> postQuit;
    // Makes the link catcher after the login; nothing when empty.
    std::function<void()> createLinkCatcher;
    RegistryKey settingsKey;  // SOFTWARE\miniQIV: the one-shot value "option11"
    bool gadgetMode = false;
    bool korean = true;
    std::filesystem::path resourceDir;  // the login pictures
  };
  explicit Account(Parts parts);
  ~Account() override;

  // LoginPort
  AutoLoginResult AutoLogin(const std::string& id, const std::string& password) override;
  LoginDialogResult RunLoginDialog() override;
  void CreateLinkCatcher() override;

  // Both login exchanges, secure or not as the settings' secure-login flag
  // says. A network failure shows the unreachable-server box and ends the
  // program with code 0.
  LoginAnswer LoginRequest(const std::string& id, const std::string& password);

  // Line 2 of the last accepted login.
  const std::string& DisplayName() const { return displayName_; }
  // The login dialog while it runs (activation requests raise it), else null.
  QWidget* DialogWindow() const;
  // Called with the dialog once it is shown, before its modal loop runs (tests drive it).
  std::function<void(LoginDialog&)> onDialogShown;

  // The join and account-search pages of the login server, over HTTPS.
  std::string FindAccountAddress() const;
  std::string JoinAddress() const;

 private:
  bool TakeOneShotRequest();

  Parts p_;
  LoginClient client_;
  std::string displayName_;
  QPointer<LoginDialog> dialog_;
};

}  // namespace brio::account
