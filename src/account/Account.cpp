/*
 * Carries out the login port on top of LoginClient. LoginRequest runs both login exchanges and
 * keeps the display name of an accepted login. On a network failure it shows the
 * unreachable-server box and calls endProgram with 0. AutoLogin only reshapes its answer, and
 * RunLoginDialog hands it to the dialog as the dialog's login call. The dialog is held by a
 * guarded pointer only while its modal loop runs, so DialogWindow is null before and after. The
 * one-shot registry value is cleared as it is taken, so each request is seen once.
 */
#include "account/Account.h"

#include "net/ServerMessages.h"

#include "account/LoginDialog.h"
#include "account/LoginIds.h"

namespace brio::account {
namespace {

// TakeOneShotRequest reports this registry value once when it holds 1, then sets it to 0.
constexpr std::string_view kOneShotValue = "option11";
constexpr int kHttpsPort = 443;

}  // namespace

Account::Account(Parts parts) : p_(std::move(parts)), client_(p_.transport, p_.config) {}

Account::~Account() = default;

LoginAnswer Account::LoginRequest(const std::string& id, const std::string& password) {
  // The secure exchange is used whenever the settings' option0 is non-zero.
  const LoginResult result = client_.Login(id, password, p_.settings.option0 != 0);
  switch (result.status) {
    case LoginStatus::Ok: displayName_ = result.displayName; return {true, {}};
    case LoginStatus::Refused: return {false, result.failureText};
    // Only Unreachable falls through to the box and the program end below; Ok and Refused return
    // here.
    case LoginStatus::Unreachable: break;
  }
  p_.boxes.Show({net::kUnreachableText, net::kUnreachableCaption, MsgIcon::Information});
  // With no endProgram, or one that returns, the caller gets a refusal with an empty text.
  if (p_.endProgram) p_.endProgram(0);
  return {false, {}};
}

AutoLoginResult Account::AutoLogin(const std::string& id, const std::string& password) {
  const LoginAnswer answer = LoginRequest(id, password);
  return {answer.ok, answer.failureText};
}

LoginDialogResult Account::RunLoginDialog() {
  LoginDialog dialog({{p_.settings, p_.boxes, p_.browser,
                       [this](const std::string& id, const std::string& password) { return LoginRequest(id, password); },
                       p_.postQuit, [this] { return TakeOneShotRequest(); }, p_.gadgetMode, p_.korean,
                       FindAccountAddress(), JoinAddress()},
                      p_.resourceDir});
  // The dialog lives on this stack frame, so dialog_ is reset below before it is destroyed.
  dialog_ = &dialog;
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  if (onDialogShown) onDialogShown(dialog);
  // A test's driver may already have closed it.
  if (dialog.isVisible()) dialog.exec();
  dialog_ = nullptr;
  // The result is read after the modal loop, or at once if the driver closed the dialog.
  return dialog.Result();
}

void Account::CreateLinkCatcher() {
  if (p_.createLinkCatcher) p_.createLinkCatcher();
}

QWidget* Account::DialogWindow() const { return dialog_.data(); }

std::string Account::FindAccountAddress() const {
  const std::string port = p_.config.loginSecurePort == kHttpsPort ? "" : ":" + std::to_string(p_.config.loginSecurePort);
  return "https://" + p_.config.login.host + port + "/Join/Search.asp";
}

std::string Account::JoinAddress() const {
  const std::string port = p_.config.loginSecurePort == kHttpsPort ? "" : ":" + std::to_string(p_.config.loginSecurePort);
  // The home site's text goes into the "site" query field of the join page.
  return "https://" + p_.config.login.host + port + "/Join/Join.asp?site=" + p_.config.home.Text();
}

bool Account::TakeOneShotRequest() {
  if (!p_.settingsKey.IsOpen()) return false;
  std::uint32_t value = 0;
  // A missing value, a failed read or any value other than 1 is no request, and the value is left
  // as it is.
  if (p_.settingsKey.QueryDword(kOneShotValue, value) != RegStatus::Success || value != 1) return false;
  // Cleared before answering true, so the next call answers false.
  p_.settingsKey.SetDword(kOneShotValue, 0);
  return true;
}

}  // namespace brio::account
