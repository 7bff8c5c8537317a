#include "mainwnd/CMiniQIVDlg.h"

#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace brio {

CMiniQIVDlg::CMiniQIVDlg(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  // Until a skin gives the window its size and background it is a plain panel.
  resize(320, 96);
}

CMiniQIVDlg::~CMiniQIVDlg() = default;

void CMiniQIVDlg::SetBackground(QPixmap background) {
  background_ = std::move(background);
  if (!background_.isNull()) resize(background_.size());
  update();
}

void CMiniQIVDlg::paintEvent(QPaintEvent*) {
  // Nothing is drawn before the version check allowed the start-up to go on.
  if (!logic_ || !logic_->State().versionOk) return;
  QPainter painter(this);
  if (!background_.isNull()) {
    painter.drawPixmap(0, 0, background_);
    return;
  }
  painter.fillRect(rect(), QColor(0x1d, 0x2a, 0x3f));
  painter.setPen(Qt::white);
  painter.drawText(rect().adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(kMainWindowTitle));
  painter.drawText(rect().adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignBottom,
                   QString::fromStdString(clockText_));
}

void CMiniQIVDlg::closeEvent(QCloseEvent* event) {
  // The window manager's close asks for the normal way out, which saves.
  event->ignore();
  if (logic_ && logic_->State().initialised) logic_->SaveAndExit();
}

// --- WindowPort ---

void CMiniQIVDlg::ShowClockText(const std::string& text) {
  clockText_ = text;
  update();
}

void CMiniQIVDlg::SetTrayImage(int) {}
void CMiniQIVDlg::SetVolumeSliders(int) {}
void CMiniQIVDlg::SetSeekSliders(int) {}
void CMiniQIVDlg::ApplyOpacity(std::uint8_t opacity) { setWindowOpacity(opacity / 255.0); }
void CMiniQIVDlg::TrayNotification(std::intptr_t, std::intptr_t) {}
void CMiniQIVDlg::TrayMenu(std::intptr_t) {}
void CMiniQIVDlg::SendComposedMessage() {}
void CMiniQIVDlg::RestartTextDisplays() {}
void CMiniQIVDlg::OpenComposeWindow() {}
void CMiniQIVDlg::CloseBalloon() {}
void CMiniQIVDlg::ReleaseFeatureButtons() {}

void CMiniQIVDlg::ShowFromActivation() {
  if (logic_) logic_->State().visible = true;
  show();
  raise();
  activateWindow();
}

void CMiniQIVDlg::BringStartupWindowToFront() {
  QWidget* front = startupWindow_ ? startupWindow_() : nullptr;
  if (!front && progress_) front = progress_.get();
  if (front) {
    front->raise();
    front->activateWindow();
  }
}

void CMiniQIVDlg::Quit(int exitCode) {
  ended_ = true;
  progress_.reset();
  hide();
  QCoreApplication::exit(exitCode);
}

// --- StartupWindowPort ---

void CMiniQIVDlg::ShowProgress(int percent, const std::string& text) {
  if (percent < 0) {
    progress_.reset();
    return;
  }
  if (!progress_) progress_ = std::make_unique<ProgressWindow>();
  progress_->SetStep(percent, QString::fromStdString(text));
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
  progress_->repaint();
  // Requests that arrive meanwhile (a second start) are served between steps.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void CMiniQIVDlg::PrepareMenus() {}
void CMiniQIVDlg::SetIcons() {}
TrayResult CMiniQIVDlg::CreateTrayIcon() { return TrayResult::Unavailable; }
// Translucency needs a compositing manager; until the shaping code detects
// one, the window is treated as having none.
bool CMiniQIVDlg::LayeredWindows() { return false; }
void CMiniQIVDlg::ApplyLayeredOpacity(std::uint8_t opacity) { setWindowOpacity(opacity / 255.0); }
void CMiniQIVDlg::InitialiseSliders(int) {}

void CMiniQIVDlg::PlaceInZOrder(bool alwaysOnTop) {
  setWindowFlag(Qt::WindowStaysOnTopHint, alwaysOnTop);
}

void CMiniQIVDlg::StartHidden() {
  setWindowFlag(Qt::Tool, true);
  show();
  hide();
}

void CMiniQIVDlg::Pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void CMiniQIVDlg::EndWithoutSaving(int exitCode) { Quit(exitCode); }

}  // namespace brio
