/*
 * Shows the tooltip through a single-shot timer that each relayed move re-arms; when it fires,
 * Show checks that the pointer is still over the visible control and gives the text to the
 * presenter if one is set, else to Qt's tooltip.
 */
#include "skin/controls/QtTooltip.h"

#include "skin/controls/ControlIds.h"

#include <QCursor>
#include <QToolTip>

namespace brio::skin {

QtTooltip::QtTooltip(QWidget* control) : control_(control) {
  delay_.setSingleShot(true);
  QObject::connect(&delay_, &QTimer::timeout, this, [this] { Show(); });
}

void QtTooltip::SetText(const std::string& utf8) {
  text_ = QString::fromStdString(utf8);
  if (QToolTip::isVisible() && control_ && control_->underMouse()) QToolTip::showText(QCursor::pos(), text_, control_);
}

void QtTooltip::Relay(int x, int y) {
  at_ = QPoint(x, y);
  // An empty text never arms the timer, and moves do not re-arm it while Qt's tooltip is already
  // up.
  if (text_.isEmpty() || (!presenter_ && QToolTip::isVisible())) return;
  delay_.start(kTooltipDelayMs);
}

void QtTooltip::Hide() {
  delay_.stop();
  if (!presenter_ && QToolTip::isVisible()) QToolTip::hideText();
}

void QtTooltip::Show() {
  if (!control_ || text_.isEmpty() || !control_->isVisible()) return;
  const QPoint global = QCursor::pos();
  if (!control_->rect().contains(control_->mapFromGlobal(global))) return;
  if (presenter_) {
    presenter_(text_.toStdString());
    return;
  }
  QToolTip::showText(global, text_, control_);
}

}  // namespace brio::skin
