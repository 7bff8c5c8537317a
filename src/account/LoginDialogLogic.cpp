/*
 * Holds the login dialog's decisions apart from its widgets. It reaches the fields and toggles
 * only through LoginDialogView and starts focus timers through TimerHost. It writes the flags, the
 * ID and the password straight into the Settings reference from Parts. Init must run once after
 * construction; the timer it starts later reaches OnTimer, which places the focus. Command routes
 * control ids, and Login and Cancel end the dialog through view_.Finish. remember_, auto_ and
 * secure_ mirror option1, option2 and option0, and auto-login always turns remember on too.
 */
#include "account/LoginDialogLogic.h"

#include "account/CredentialScrambler.h"
#include "account/LoginIds.h"

namespace brio::account {

LoginDialogLogic::LoginDialogLogic(LoginDialogView& view, TimerHost& timers, Parts parts)
    : view_(view), timers_(timers), p_(std::move(parts)) {}

void LoginDialogLogic::Init() {
  // Remember needs option1 to be exactly 1, while option2 and option0 count any nonzero value:
  // option1 = 2 leaves remember off, option2 = 2 turns auto on.
  remember_ = p_.settings.option1 == 1;
  if (remember_) view_.SetIdText(p_.settings.id);
  auto_ = p_.settings.option2 != 0;
  secure_ = p_.settings.option0 != 0;

  int focusTimer = kTimerFocusNormal;
  // The one-shot request is consumed only in gadget mode and only when the callable is set. It
  // changes the flags on screen, and the settings follow only at Login or a store command.
  if (p_.gadgetMode && p_.takeOneShotRequest && p_.takeOneShotRequest()) {
    remember_ = true;
    auto_ = true;
    view_.SetIdText(p_.settings.id);
    focusTimer = kTimerFocusOneShot;
  }
  view_.ShowToggle(loginid::kRememberId, remember_);
  view_.ShowToggle(loginid::kAutoLogin, auto_);
  view_.ShowToggle(loginid::kSecureLogin, secure_);
  // Exactly one of the two timer ids is started; the id tells OnTimer which focus rule to use.
  timers_.Start(focusTimer, kFocusDelayMs);
}

void LoginDialogLogic::OnTimer(int id) {
  if (id != kTimerFocusNormal && id != kTimerFocusOneShot) return;
  // Stopped at once, so each timer acts a single time.
  timers_.Stop(id);
  // The normal timer focuses the password when remember is on, since Init filled the ID. The
  // one-shot timer focuses it when the ID field is not empty; an empty stored ID focuses the ID
  // field.
  const bool password = id == kTimerFocusNormal ? remember_ : !view_.IdText().empty();
  if (password) {
    view_.FocusPassword();
  } else {
    view_.FocusId();
  }
}

void LoginDialogLogic::Command(int controlId) {
  switch (controlId) {
    case loginid::kLogin: Login(); break;
    case loginid::kCancel: Cancel(); break;
    case loginid::kFindAccount: p_.browser.Open(p_.findAccountAddress); break;
    case loginid::kJoin: p_.browser.Open(p_.joinAddress); break;
    case loginid::kRememberId: ToggleRemember(); break;
    case loginid::kAutoLogin: ToggleAuto(); break;
    case loginid::kSecureLogin:
      // Secure login has no store command; each toggle writes option0 at once.
      secure_ = !secure_;
      p_.settings.option0 = secure_ ? 1 : 0;
      view_.ShowToggle(loginid::kSecureLogin, secure_);
      break;
    case loginid::kStoreRememberId: StoreRemember(); break;
    case loginid::kStoreAutoLogin: StoreAuto(); break;
    default: break;
  }
}

void LoginDialogLogic::Login() {
  const std::string id = view_.IdText();
  const std::string password = view_.PasswordText();
  // An empty ID wins over an empty password; in both cases nothing is sent.
  if (id.empty()) {
    view_.FocusId();
    return;
  }
  if (password.empty()) {
    view_.FocusPassword();
    return;
  }
  const LoginAnswer answer = p_.login(id, password);
  if (!answer.ok) {
    // A refusal clears only the password, both stored and typed; the ID and the flags stay.
    p_.settings.passwd.clear();
    view_.SetPasswordText({});
    p_.boxes.Show({answer.failureText, kLoginFailedCaption, MsgIcon::Exclamation});
    view_.FocusPassword();
    return;
  }
  // Settings take the ID, password and flags only after a successful login.
  p_.settings.id = id;
  p_.settings.passwd = password;
  p_.settings.option1 = remember_ ? 1 : 0;
  p_.settings.option2 = auto_ ? 1 : 0;
  // The login still finishes as Ok; only option2 is reset, while the stored ID, password and
  // option1 keep their new values.
  if (auto_ && !CredentialScrambler::CanRestore(password)) {
    // Stored, it would come back as another password: keep the login, drop
    // the automatic one.
    auto_ = false;
    p_.settings.option2 = 0;
    ShowUnstorable();
  }
  view_.Finish(LoginDialogResult::Ok);
}

void LoginDialogLogic::Cancel() {
  // postQuit is optional; when set, it gets kCancelQuitCode before the dialog closes.
  if (p_.postQuit) p_.postQuit(kCancelQuitCode);
  view_.Finish(LoginDialogResult::Cancel);
}

void LoginDialogLogic::ToggleRemember() {
  remember_ = !remember_;
  view_.ShowToggle(loginid::kRememberId, remember_);
  StoreRemember();
}

void LoginDialogLogic::StoreRemember() {
  p_.settings.option1 = remember_ ? 1 : 0;
  if (remember_) {
    // Stores the field's current text, which may be empty.
    p_.settings.id = view_.IdText();
  } else {
    p_.settings.id.clear();
  }
}

void LoginDialogLogic::ToggleAuto() {
  auto_ = !auto_;
  if (auto_) {
    const std::string password = view_.PasswordText();
    // Checked only when turning on; an empty field passes now and is checked again in Login.
    if (!password.empty() && !CredentialScrambler::CanRestore(password)) {
      auto_ = false;
      ShowUnstorable();
    }
  }
  view_.ShowToggle(loginid::kAutoLogin, auto_);
  StoreAuto();
}

void LoginDialogLogic::StoreAuto() {
  p_.settings.option2 = auto_ ? 1 : 0;
  // Turning auto off leaves remember as it is.
  if (!auto_) return;
  // Auto-login implies remember: the flag, option1, the stored ID and the toggle picture are all
  // turned on.
  remember_ = true;
  p_.settings.option1 = 1;
  p_.settings.id = view_.IdText();
  view_.ShowToggle(loginid::kRememberId, true);
}

void LoginDialogLogic::ShowUnstorable() {
  // Callers have already set auto_ false; this redraws the toggle to match.
  view_.ShowToggle(loginid::kAutoLogin, false);
  p_.boxes.Show({p_.korean ? kUnstorableTextKo : kUnstorableTextEn, kAutoLoginCaption, MsgIcon::Information});
}

}  // namespace brio::account
