// The listener-message windows as the main window uses them: the message
// window (created on first use, freed when closed) and the list window it
// opens, with the hooks the main window calls when the programme, its place,
// its layout or the skin changes.
//
//   MessageWindows messages({webHost, messageHost, *boardTransport, serverConfig, boxes, skin});
//   messages.OpenCompose();          // the write button, the menu item, option9 at start-up
//   messages.SendComposed();         // the main window's "send the composed message"
//   messages.ProgrammeRefreshed();   // end of every channel change and at each programme boundary
//   messages.MainWindowMoved();      // after the main window moved or changed its layout
//   messages.SetShown(visibleInNormalLayout);  // layout switch, hiding to the tray
//   messages.SkinChanged(skin);      // after a skin was loaded
#pragma once

#include "messages/ComposeWindow.h"
#include "messages/MessageListWindow.h"

#include <memory>

namespace brio::messages {

class MessageWindows {
 public:
  struct Parts {
    web::WebHost& web;
    MessageHost& host;
    net::HttpTransport& transport;  // for the board server; outlives the windows
    net::ServerConfig servers;
    MessageBoxes& boxes;
    MessageSkin skin;
  };
  explicit MessageWindows(Parts parts);
  ~MessageWindows();
  MessageWindows(const MessageWindows&) = delete;
  MessageWindows& operator=(const MessageWindows&) = delete;

  // Creates the message window if there is none and shows it in front.
  void OpenCompose();
  // Sends what the message window holds (nothing without a window).
  void SendComposed();
  // "Go BBS": the list window, when the programme on air has a board.
  void OpenList();

  // The programme on air may have changed: without one both windows are
  // hidden (and come back with the next programme); the edit follows the
  // board; the list shows the board on air.
  void ProgrammeRefreshed();
  // Docked windows follow the main window.
  void MainWindowMoved();
  // false hides both windows (small layout, tray); true shows the ones that
  // exist again unless the programme refresh hid them.
  void SetShown(bool shown);
  void SkinChanged(const MessageSkin& skin);

  ComposeWindow* Compose() { return compose_.get(); }
  MessageListWindow* List() { return list_.get(); }
  // The message window is open (kept as option9 at exit).
  bool ComposeOpen() const { return compose_ != nullptr; }

 private:
  void ComposeClosed();
  void ListClosed();
  bool Visible() const { return shown_ && !suppressed_; }

  web::WebHost& web_;
  MessageHost& host_;
  net::HttpTransport& transport_;
  net::ServerConfig servers_;
  MessageBoxes& boxes_;
  MessageSkin skin_;
  std::unique_ptr<ComposeWindow> compose_;
  std::unique_ptr<MessageListWindow> list_;
  bool shown_ = true;
  bool suppressed_ = false;
};

}  // namespace brio::messages
