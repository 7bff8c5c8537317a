// The message list window: the latest messages of the programme's board in a
// skinned window docked under the main window (in the small layout in the
// chain under the message window). The page is shown only once it has
// loaded; links it opens in new windows go to the system browser through the
// broadcaster's select page.
#pragma once

#include "messages/InputGate.h"
#include "messages/MessagePlacement.h"
#include "messages/MessagePorts.h"
#include "messages/MessageSkin.h"
#include "net/ServerConfig.h"
#include "skin/controls/ControlPorts.h"
#include "windows/web/PageView.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brio::skin {
class SkinButton;
}

namespace brio::messages {

// The message window as the list window docks to it.
struct ComposeFrame {
  QRect rect;
  QPoint skinOffset;  // its adjustment in the current layout
  bool docked = false;
};

class MessageListWindow final : public QWidget, private skin::ButtonOwner {
  Q_OBJECT
 public:
  static constexpr int kCloseButton = 1008;

  struct Parts {
    web::WebHost& web;
    MessageHost& host;
    net::ServerConfig servers;
    MessageSkin skin;
    // The message window, when there is one.
    std::function<std::optional<ComposeFrame>()> compose;
    std::function<void()> closed;  // the listener closed the window (free it with deleteLater)
  };
  explicit MessageListWindow(Parts parts);
  ~MessageListWindow() override;

  // The first call places the window and loads the list; every call shows it in front.
  void Open();
  // The list of the board on air again (the view waits out of sight until it has loaded).
  void Refresh();
  // The main window or the message window moved, or the layout changed: a docked window follows.
  void FollowMain();
  // A new skin: the picture, shape, button and places again.
  void ApplySkin(const MessageSkin& skin);

  bool Docked() const { return docked_; }
  bool Chained() const { return chained_; }
  web::PageView& List() { return *list_; }
  QRect PageRect() const { return pageRect_; }
  const Adjust& SkinAdjust() const { return adjust_; }
  std::optional<QPoint> DockingPlace() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // skin::ButtonOwner: the close button.
  void Command(int controlId) override;

  bool FilterInput(QObject* receiver, QEvent* event);
  void Park();
  void Close();
  QRect WorkArea() const;

  MessageHost& host_;
  net::ServerConfig servers_;
  std::function<std::optional<ComposeFrame>()> compose_;
  std::function<void()> closed_;
  MessageSkin skin_;
  Adjust adjust_;
  QRect pageRect_;
  QPixmap background_;
  skin::SkinButton* close_ = nullptr;  // children, owned by the window
  web::PageView* list_ = nullptr;
  std::unique_ptr<InputGate> gate_;
  bool opened_ = false;
  bool docked_ = true;
  bool chained_ = true;
  QPoint dragOffset_;
};

}  // namespace brio::messages
