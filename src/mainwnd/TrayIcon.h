// The player's icon in the desktop's tray: the normal picture and the second
// picture of the blink while playing, the tooltip, and the mouse gestures
// reported to the main window as its tray message (0x465).
#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace brio {

class TrayIcon final : public QObject {
  Q_OBJECT
 public:
  // `notify` receives the mouse message (0x203 double click, 0x205 right button up).
  TrayIcon(const std::filesystem::path& resourceDir, std::function<void(int mouseMessage)> notify);
  ~TrayIcon() override;

  // True when the desktop offers a tray.
  static bool Available();
  // Shows the icon; false when it could not be shown.
  bool Create();
  bool Shown() const;
  // 135 the normal picture, 500 the blink picture.
  void SetImage(int iconId);
  void SetToolTip(const std::string& text);
  // Where the icon is, when the desktop says; an empty rectangle otherwise.
  QRect Geometry() const;

 private:
  std::function<void(int)> notify_;
  QIcon normal_, blink_;
  int image_ = 0;
  std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace brio
