// The login dialog's window: the background picture for the user's language
// shapes it through the red key, bitmap buttons and toggles lie over it, the
// ID and password edits sit in the drawn frames. It only draws and forwards
// input; LoginDialogLogic decides.
#pragma once

#include "account/LoginDialogLogic.h"
#include "platform/TimerHost.h"
#include "skin/controls/ControlPorts.h"

#include <QDialog>

#include <filesystem>
#include <map>
#include <memory>

class QLineEdit;

namespace brio::skin {
class SkinButton;
}

namespace brio::account {

class LoginDialog final : public QDialog, public LoginDialogView, private skin::OwnerMessages {
  Q_OBJECT
 public:
  struct Setup {
    LoginDialogLogic::Parts parts;
    std::filesystem::path resourceDir;  // the program folder's res/
  };
  explicit LoginDialog(Setup setup);
  ~LoginDialog() override;

  LoginDialogLogic& Logic() { return *logic_; }
  QLineEdit* IdEdit() const { return idEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  skin::SkinButton* Button(int controlId) const;
  LoginDialogResult Result() const { return result_; }

  // LoginDialogView
  std::string IdText() const override;
  std::string PasswordText() const override;
  void SetIdText(const std::string& text) override;
  void SetPasswordText(const std::string& text) override;
  void FocusId() override;
  void FocusPassword() override;
  void ShowToggle(int controlId, bool on) override;
  void Finish(LoginDialogResult result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void reject() override;

 private:
  // skin::OwnerMessages
  void Command(int controlId) override;
  void Post(int, std::intptr_t, std::intptr_t) override {}
  void StartTimer(int id, int periodMs) override { timers_.Start(id, periodMs); }
  void StopTimer(int id) override { timers_.Stop(id); }

  void BuildControls(const std::filesystem::path& resourceDir, bool korean);

  QtTimerHost timers_;
  QPixmap background_;
  QLineEdit* idEdit_ = nullptr;        // owned by the dialog (Qt parent)
  QLineEdit* passwordEdit_ = nullptr;  // owned by the dialog (Qt parent)
  std::map<int, skin::SkinButton*> buttons_;  // owned by the dialog (Qt parent)
  std::unique_ptr<LoginDialogLogic> logic_;
  LoginDialogResult result_ = LoginDialogResult::Cancel;
  QPoint dragOffset_;
};

}  // namespace brio::account
