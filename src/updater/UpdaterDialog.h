// Dialog 102, "Brio v3 Upgrader": the status text, the bitmap progress bar and
// button 2. It only draws and forwards the button; UpdaterLogic decides.
#pragma once

#include "updater/UpdaterPorts.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;

namespace brio::updater {

// Control 1002: bitmap 129 whole, then the filled part of bitmap 130.
class BitmapProgressBar final : public QWidget {
  Q_OBJECT
 public:
  BitmapProgressBar(QPixmap empty, QPixmap full, QWidget* parent);
  void SetRange(long long minimum, long long maximum);
  void SetPosition(long long position);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap empty_;
  QPixmap full_;
  long long minimum_ = 0;
  long long maximum_ = 100;
  long long position_ = 0;
};

class UpdaterDialog final : public QDialog, public UpdaterView {
  Q_OBJECT
 public:
  // resourceDir: the program's res/ folder with the bar's pictures and the icon.
  explicit UpdaterDialog(std::filesystem::path resourceDir, QWidget* parent = nullptr);
  ~UpdaterDialog() override;

  // Button 2 and the window's close.
  std::function<void()> onButton;

  // Runs the set-up, then the dialog modally unless the set-up closed it;
  // returns the program's exit code.
  int Run(const std::function<void()>& setUp);

  void SetUpVisuals() override;
  void SetStatus(const std::string& text) override;
  void SetProgressRange(long long minimum, long long maximum) override;
  void SetProgress(long long position) override;
  void SetButtonText(const std::string& text) override;
  void EnableButton(bool enabled) override;
  void Close() override;
  void Exit(int code) override;

  QLabel* StatusLabel() const { return status_; }
  QPushButton* Button() const { return button_; }
  BitmapProgressBar* Bar() const { return bar_; }

  // The window's close and Escape: button 2 while it is enabled.
  void reject() override;

 private:
  std::filesystem::path resourceDir_;
  QLabel* status_ = nullptr;
  QPushButton* button_ = nullptr;
  BitmapProgressBar* bar_ = nullptr;
  bool closed_ = false;
  int exitCode_ = 0;
};

}  // namespace brio::updater
