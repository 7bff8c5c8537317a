/*
 * Wraps a system tray icon that is created on first use. The icon shows one of two pictures loaded
 * from the resource directory and reports double clicks and context requests to a callback as
 * mouse message numbers. Create must come first: until the icon exists, SetImage and SetToolTip do
 * nothing and Geometry returns an empty rectangle.
 */
#include "mainwnd/TrayIcon.h"

#include "mainwnd/MainWindowIds.h"
#include "mainwnd/TrayMenu.h"

#include <QPixmap>

namespace brio {

TrayIcon::TrayIcon(const std::filesystem::path& resourceDir, std::function<void(int)> notify)
    : notify_(std::move(notify)),
      normal_(QPixmap(QString::fromStdString((resourceDir / "tray_normal.png").string()))),
      blink_(QPixmap(QString::fromStdString((resourceDir / "tray_blink.png").string()))) {}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::Create() {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    // Activation reasons other than a double click or a context request are dropped, and so is
    // everything when no callback was given.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
      if (!notify_) return;
      if (why == QSystemTrayIcon::DoubleClick) notify_(traymenu::kDoubleClick);
      if (why == QSystemTrayIcon::Context) notify_(traymenu::kRightButtonUp);
    });
    icon_->setToolTip(QStringLiteral("QIV Brio v3"));
    SetImage(mainwnd::kIconTray);
  }
  icon_->show();
  return icon_->isVisible();
}

bool TrayIcon::Shown() const { return icon_ && icon_->isVisible(); }

void TrayIcon::SetImage(int iconId) {
  // Skipping an unchanged id avoids setting the same picture again on every blink. A call made
  // before Create is not remembered.
  if (!icon_ || iconId == image_) return;
  image_ = iconId;
  // The blink picture is used only for the blink id and only if its file loaded. Every other id
  // falls back to the normal picture.
  const QIcon& picture = iconId == mainwnd::kIconTrayBlink && !blink_.isNull() ? blink_ : normal_;
  // A missing picture file still leaves an icon the listener can click.
  if (!picture.isNull()) {
    icon_->setIcon(picture);
    return;
  }
  QPixmap plain(16, 16);
  plain.fill(Qt::darkBlue);
  icon_->setIcon(QIcon(plain));
}

void TrayIcon::SetToolTip(const std::string& text) {
  if (icon_) icon_->setToolTip(QString::fromStdString(text));
}

QRect TrayIcon::Geometry() const { return icon_ ? icon_->geometry() : QRect(); }

}  // namespace brio
