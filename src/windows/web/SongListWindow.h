// The song list window: the programme's song list page in a fixed-look window
// drawn from the program's own pictures (Korean or English), centred on the
// screen, shaped by the red key, with a close button. Each opening loads the
// page of the programme on air again.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "windows/web/PageView.h"

#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace brio::web {

inline constexpr char kSongListCaption[] = "QIV Brio - Song List";

class SongListWindow final : public QWidget, private skin::ButtonOwner {
  Q_OBJECT
 public:
  static constexpr int kCloseButton = 1;
  static inline const QRect kCloseRect{132, 373, 43, 13};
  static inline const QRect kPageRect{33, 45, 230, 313};

  // `resourceDir` is the program folder's res/; `closed` runs when the
  // listener closes the window (from inside the window's own handlers: an
  // owner that frees the window in answer uses deleteLater).
  SongListWindow(WebHost& host, const std::filesystem::path& resourceDir, bool korean, std::function<void()> closed);
  ~SongListWindow() override;

  // Shows the window in front with the page at this address, loaded afresh.
  void Open(const std::string& address);
  PageView& Page() { return *page_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // skin::ButtonOwner: the close button.
  void Command(int controlId) override;
  void Close();

  QPixmap background_;
  PageView* page_ = nullptr;  // owned by the window (Qt parent)
  std::function<void()> closed_;
  QPoint dragOffset_;
};

}  // namespace brio::web
