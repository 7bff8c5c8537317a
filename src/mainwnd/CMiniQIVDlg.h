// The player's main window: a frameless top-level window titled "QIV Brio".
// It draws and forwards; what happens lives in MainWindowLogic.
#pragma once

#include "app/StartupPorts.h"
#include "mainwnd/MainWindowPorts.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

namespace brio {

class MainWindowLogic;

inline constexpr char kMainWindowTitle[] = "QIV Brio";

class CMiniQIVDlg final : public QWidget, public WindowPort, public StartupWindowPort {
  Q_OBJECT
 public:
  explicit CMiniQIVDlg(QWidget* parent = nullptr);
  ~CMiniQIVDlg() override;

  void SetLogic(MainWindowLogic* logic) { logic_ = logic; }
  // The window that start-up shows in front while it runs (progress or login).
  void SetStartupWindowProvider(std::function<QWidget*()> provider) { startupWindow_ = std::move(provider); }
  // The background of the active layout; none until a skin provides one.
  void SetBackground(QPixmap background);
  const std::string& ClockText() const { return clockText_; }

  // WindowPort
  void ShowClockText(const std::string& text) override;
  void SetTrayImage(int iconId) override;
  void SetVolumeSliders(int position) override;
  void SetSeekSliders(int position) override;
  void ApplyOpacity(std::uint8_t opacity) override;
  void TrayNotification(std::intptr_t wParam, std::intptr_t lParam) override;
  void TrayMenu(std::intptr_t lParam) override;
  void SendComposedMessage() override;
  void RestartTextDisplays() override;
  void OpenComposeWindow() override;
  void CloseBalloon() override;
  void ReleaseFeatureButtons() override;
  void ShowFromActivation() override;
  void BringStartupWindowToFront() override;
  void Quit(int exitCode) override;

  // StartupWindowPort
  void ShowProgress(int percent, const std::string& text) override;
  void PrepareMenus() override;
  void SetIcons() override;
  TrayResult CreateTrayIcon() override;
  bool LayeredWindows() override;
  void ApplyLayeredOpacity(std::uint8_t opacity) override;
  void InitialiseSliders(int volume) override;
  void PlaceInZOrder(bool alwaysOnTop) override;
  void StartHidden() override;
  void Pause(int milliseconds) override;
  void EndWithoutSaving(int exitCode) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  MainWindowLogic* logic_ = nullptr;
  std::function<QWidget*()> startupWindow_;
  std::unique_ptr<class ProgressWindow> progress_;
  QPixmap background_;
  std::string clockText_;
  bool ended_ = false;
};

}  // namespace brio
