// The contents window: the broadcaster's on-demand page in a skinned window
// docked to the main window. Its links to programmes open as new windows,
// which the link catcher turns into playback in the player.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "windows/web/ContentsPlacement.h"
#include "windows/web/PageView.h"

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace brio::web {

inline constexpr char kContentsCaption[] = "QIV Brio - Contents View";
inline constexpr char kContentsPagePath[] = "/radio/brio/zone/aod/aod1/index.html";

// What the contents window reads of the skin and of the main window.
struct ContentsSkin {
  std::filesystem::path folder;  // the active skin's folder
  std::string iniName;           // its INI file's name
  bool korean = true;
};

class ContentsWindow final : public QWidget, private skin::ButtonOwner {
  Q_OBJECT
 public:
  static constexpr int kCloseButton = 1008;

  // `mainWindow` gives the main window's place (in its current layout) and
  // whether the small layout is shown; `moveMain` moves it when the contents
  // window needs room; `closed` runs when the listener closes the window
  // (from inside its handlers: an owner freeing it uses deleteLater).
  ContentsWindow(WebHost& host, ContentsSkin skin, std::function<QRect()> mainWindow, std::function<bool()> smallLayout,
                 std::function<void(QPoint)> moveMain, std::function<void()> closed);
  ~ContentsWindow() override;

  // Shows the window at its opening place and loads the page; a window that
  // is open already only comes to the front (the page is not loaded again).
  void Open(const std::string& address);
  // The main window moved or changed its layout: a docked window follows.
  void FollowMain();
  bool Docked() const { return docked_; }
  PageView& Page() { return *page_; }
  const ContentsAdjust& Adjust() const { return adjust_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // skin::ButtonOwner: the close button.
  void Command(int controlId) override;
  QRect WorkArea() const;

  std::function<QRect()> mainWindow_;
  std::function<bool()> smallLayout_;
  std::function<void(QPoint)> moveMain_;
  std::function<void()> closed_;
  ContentsAdjust adjust_;
  QRect pageRect_;
  QPixmap background_;
  PageView* page_ = nullptr;  // owned by the window (Qt parent)
  bool docked_ = true;
  QPoint dragOffset_;
};

}  // namespace brio::web
