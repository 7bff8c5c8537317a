// The message window: a skinned window under the main window with the edit
// for the listener's message, the broadcaster's image board (a picture it
// opens in a new window becomes the message's picture), and the close, send
// and "Go BBS" buttons. The rules live in ComposeLogic; the window draws,
// places itself and forwards input.
#pragma once

#include "messages/ComposeLogic.h"
#include "messages/InputGate.h"
#include "messages/MessageSkin.h"
#include "platform/TimerHost.h"
#include "skin/controls/ControlPorts.h"
#include "windows/web/PageView.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPlainTextEdit;

namespace brio::skin {
class SkinButton;
}

namespace brio::messages {

class ComposeWindow final : public QWidget, private skin::ButtonOwner, private ComposeView {
  Q_OBJECT
 public:
  static constexpr int kCloseButton = 1008;
  static constexpr int kSendButton = 1009;
  static constexpr int kGoBbsButton = 1010;

  struct Parts {
    web::WebHost& web;
    MessageHost& host;
    net::HttpTransport& transport;  // for the board server
    net::ServerConfig servers;
    MessageBoxes& boxes;
    MessageSkin skin;
    std::function<void()> goBbs;   // "Go BBS" was pressed
    std::function<void()> sent;    // a message was sent
    std::function<void()> closed;  // the listener closed the window (free it with deleteLater)
  };
  explicit ComposeWindow(Parts parts);
  ~ComposeWindow() override;

  // The first call places the window under the main window, loads the image
  // board and puts the prompt in the edit; every call shows it in front.
  void Open();
  // The send button's command (also the main window's "send the composed
  // message").
  SendOutcome Send();
  // The programme on air may have changed: the edit follows.
  void ProgrammeChanged();
  // The main window moved or changed its layout: a docked window follows.
  void FollowMain();
  // A new skin: the window's picture, shape, buttons and places again.
  void ApplySkin(const MessageSkin& skin);

  bool Docked() const { return docked_; }
  // Its skin offset in the current layout (the list window docks under it).
  QPoint SkinOffset() const;
  QPlainTextEdit& Edit() { return *edit_; }
  web::PageView& ImageBoard() { return *board_; }
  const ComposeLogic& Logic() const { return *logic_; }
  QRect EditRect() const { return editRect_; }
  QRect BoardRect() const { return boardRect_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // skin::ButtonOwner: the buttons.
  void Command(int controlId) override;
  // ComposeView: the edit.
  std::string Text() const override;
  void SetText(const std::string& utf8) override;
  void SetEditable(bool editable) override;
  bool Editable() const override;
  void FocusSend() override;

  bool FilterInput(QObject* receiver, QEvent* event);
  bool FilterEdit(QEvent* event);
  void LimitText();
  void Close();
  QRect WorkArea() const;

  MessageHost& host_;
  std::function<void()> goBbs_;
  std::function<void()> closed_;
  MessageSkin skin_;
  Adjust adjust_;
  QRect editRect_;
  QRect boardRect_;
  QPixmap background_;
  QPlainTextEdit* edit_ = nullptr;  // children, owned by the window
  skin::SkinButton* close_ = nullptr;
  skin::SkinButton* send_ = nullptr;
  skin::SkinButton* goBbsButton_ = nullptr;
  web::PageView* board_ = nullptr;
  QtTimerHost timers_;
  std::unique_ptr<ComposeLogic> logic_;
  std::unique_ptr<InputGate> gate_;
  bool opened_ = false;
  bool docked_ = true;
  bool limiting_ = false;
  QPoint dragOffset_;
};

}  // namespace brio::messages
