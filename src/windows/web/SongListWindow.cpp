/*
 * Builds a frameless song list window from fixed pictures in the resource folder, chosen by
 * language, with a close button and a page view at fixed rectangles. Open always brings the window
 * to the front and either reloads or navigates. Every way of closing (the button, or Esc on the
 * window or in the page) goes through Close, which hides the window and tells the owner.
 */
#include "windows/web/SongListWindow.h"

#include "skin/Region.h"
#include "skin/controls/SkinButton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace brio::web {

namespace {

// Without its picture the window keeps the size the page and button need.
constexpr int kFallbackWidth = 296, kFallbackHeight = 400;

QPixmap Load(const std::filesystem::path& file) { return QPixmap(QString::fromStdString(file.string())); }

}  // namespace

SongListWindow::SongListWindow(WebHost& host, const std::filesystem::path& resourceDir, bool korean,
                               std::function<void()> closed)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), closed_(std::move(closed)) {
  setWindowTitle(QString::fromUtf8(kSongListCaption));
  // For example, korean true gives the files songlist_ko_bg.bmp and songlist_ko_close.bmp.
  const std::string prefix = std::string("songlist_") + (korean ? "ko" : "en") + "_";
  background_ = Load(resourceDir / (prefix + "bg.bmp"));
  ShapeWindowToPicture(*this, background_, {kFallbackWidth, kFallbackHeight});
  // Centred on the work area.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // For example, a work area of 1920 by 1040 at 0,0 with the 296 by 400 fallback size puts the
    // window at 812,320.
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
  }

  auto* close = new skin::SkinButton(kCloseButton, *this, nullptr, this);
  const QPixmap picture = Load(resourceDir / (prefix + "close.bmp"));
  close->SetBitmaps(picture, picture, QPixmap(), kCloseRect.left(), kCloseRect.top(), 1, false, false);
  // When the close picture is missing, the button still gets the fixed rectangle as its geometry.
  if (picture.isNull()) close->setGeometry(kCloseRect);
  close->setCursor(Qt::PointingHandCursor);
  close->show();

  page_ = new PageView(host, this);
  page_->setGeometry(kPageRect);
  // Esc closes the window also while the page has the keyboard.
  page_->SetKeyHook([this](int key) {
    if (key != Qt::Key_Escape) return false;
    Close();
    return true;
  });
}

SongListWindow::~SongListWindow() = default;

void SongListWindow::Open(const std::string& address) {
  show();
  raise();
  activateWindow();
  // The same address is reloaded so the list is fresh; a different one is loaded, and an empty one
  // leaves the page as it was.
  if (address == page_->Address()) {
    page_->reload();
  } else {
    page_->Navigate(address);
  }
}

void SongListWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), QColor(0x1d, 0x33, 0x4a));
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

void SongListWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The whole background moves the window.
void SongListWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(event);
}

void SongListWindow::mouseMoveEvent(QMouseEvent* event) {
  // There is no docking or edge snapping: the window follows the cursor anywhere.
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
  QWidget::mouseMoveEvent(event);
}

void SongListWindow::Command(int controlId) {
  if (controlId == kCloseButton) Close();
}

void SongListWindow::Close() {
  // Hidden, not destroyed; the owner may free the window from closed_.
  hide();
  if (closed_) closed_();
}

}  // namespace brio::web
