// The login dialog without its widgets: the fields, the three toggles and
// what they change in the main window's settings, the focus timers, the
// one-shot automatic-login request, and the login and cancel buttons.
#pragma once

#include "account/LoginClient.h"
#include "app/Settings.h"
#include "app/StartupPorts.h"
#include "net/NetPorts.h"
#include "platform/MessageBox.h"
#include "platform/TimerHost.h"

#include <functional>
#include <string>

namespace brio::account {

// What the dialog's window offers its logic.
class LoginDialogView {
 public:
  virtual ~LoginDialogView() = default;
  virtual std::string IdText() const = 0;
  virtual std::string PasswordText() const = 0;
  virtual void SetIdText(const std::string& text) = 0;
  virtual void SetPasswordText(const std::string& text) = 0;
  virtual void FocusId() = 0;
  virtual void FocusPassword() = 0;
  // Shows a toggle (1017, 1010, 1012) ticked or not.
  virtual void ShowToggle(int controlId, bool on) = 0;
  // Closes the dialog with this result.
  virtual void Finish(LoginDialogResult result) = 0;
};

// The login request: succeeds (true) or refuses with the server's text.
// A network failure never comes back: the program has ended.
struct LoginAnswer {
  bool ok = false;
  std::string failureText;
};

class LoginDialogLogic {
 public:
  // Everything but the window and its timers.
  struct Parts {
    Settings& settings;  // the main window's settings
    MessageBoxes& boxes;
    net::BrowserLauncher& browser;
    std::function<LoginAnswer(const std::string& id, const std::string& password)> login;
    std::function<void(int exitCode)> postQuit;
    // True once when the one-shot automatic-login request is pending (and
    // consumes it); only asked in desktop-gadget mode.
    std::function<bool()> takeOneShotRequest;
    bool gadgetMode = false;
    bool korean = true;
    std::string findAccountAddress;  // "https://<login server>/Join/Search.asp"
    std::string joinAddress;         // "https://<login server>/Join/Join.asp?site=<home host>"
  };
  LoginDialogLogic(LoginDialogView& view, TimerHost& timers, Parts parts);
  LoginDialogLogic(const LoginDialogLogic&) = delete;
  LoginDialogLogic& operator=(const LoginDialogLogic&) = delete;

  // The dialog's set-up: flags and fields from the settings, the one-shot
  // request, the focus timer.
  void Init();
  void OnTimer(int id);
  // A control's command (the ids of LoginIds.h).
  void Command(int controlId);
  void Login();
  void Cancel();

  bool RememberId() const { return remember_; }
  bool AutoLogin() const { return auto_; }
  bool SecureLogin() const { return secure_; }

 private:
  void ToggleRemember();
  void ToggleAuto();
  void StoreRemember();
  void StoreAuto();
  void ShowUnstorable();

  LoginDialogView& view_;
  TimerHost& timers_;
  Parts p_;
  bool remember_ = false;
  bool auto_ = false;
  bool secure_ = false;
};

}  // namespace brio::account
