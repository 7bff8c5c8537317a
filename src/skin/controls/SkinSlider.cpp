/*
 * Wraps SliderLogic and LevelBarLogic in widgets: each keeps the pixmaps, paints them scaled up
 * from skin pixels, and hands mouse positions to its logic in skin pixels. The logic posts the
 * owner's messages and asks for repaints back through this widget's ControlSurface. The sizes used
 * in painting come from SetBitmaps, so before it is called nothing is drawn.
 */
#include "skin/controls/SkinSlider.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brio::skin {
namespace {

QRect ToQRect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

SkinSlider::SkinSlider(const std::string& caption, OwnerMessages& owner, const UiFlags* flags, QWidget* parent)
    : QWidget(parent), tooltip_(this), logic_(SliderKindFromCaption(caption), owner, *this, tooltip_, flags) {
  setWindowTitle(QString::fromStdString(caption));
  // Mouse tracking delivers moves without a pressed button too, which the logic relays to the
  // tooltip.
  setMouseTracking(true);
}

// Stops the tooltip's delay and closes Qt's tooltip if it is up and no presenter is set.
SkinSlider::~SkinSlider() { tooltip_.Hide(); }

void SkinSlider::SetBitmaps(const QPixmap& track, const QPixmap& thumb, int left, int top, int value,
                            bool repaint) {
  track_ = track;
  thumb_ = thumb;
  // The logic keeps only the sizes in skin pixels and computes the thumb position from them.
  logic_.SetPictures(track.width(), track.height(), thumb.width(), thumb.height(), value);
  setGeometry(left * scale_, top * scale_, track.width() * scale_, track.height() * scale_);
  if (repaint) update();
}

void SkinSlider::SetVertical(bool vertical) {
  logic_.SetVertical(vertical);
  update();
}

void SkinSlider::SetValue(int value, bool erase) { logic_.SetValue(value, erase); }

void SkinSlider::SetEnabled(bool enabled) {
  logic_.SetEnabled(enabled);
  update();
}

void SkinSlider::SetScale(int scale) {
  const QPoint skinPos = pos() / scale_;
  const QSize skinSize = size() / scale_;
  scale_ = std::clamp(scale, 1, 2);
  // As for the button: geometry goes back to skin pixels at the old scale, then forward at the
  // clamped new one.
  setGeometry(QRect(skinPos * scale_, skinSize * scale_));
  update();
}

void SkinSlider::Place(int left, int top, int width, int height) {
  setGeometry(left * scale_, top * scale_, std::max(width, 0) * scale_, std::max(height, 0) * scale_);
}

void SkinSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.scale(scale_, scale_);
  if (!track_.isNull()) {
    // Only the track area the logic knows is drawn, with source and target the same skin
    // rectangle.
    const QRect trackArea(0, 0, logic_.TrackWidth(), logic_.TrackHeight());
    painter.drawPixmap(trackArea, track_, trackArea);
  }
  if (!thumb_.isNull()) {
    // The thumb is cropped from its top-left corner to the logic's rectangle, whose cross-axis
    // size is the track's, not the thumb picture's.
    const QRect target = ToQRect(logic_.ThumbRect());
    painter.drawPixmap(target, thumb_, QRect(QPoint(0, 0), target.size()));
  }
}

QPoint SkinSlider::SkinPoint(const QPointF& devicePoint) const {
  // Floor division keeps points left of or above the control negative.
  const auto floorDiv = [this](double v) { return static_cast<int>(std::floor(v / scale_)); };
  return {floorDiv(devicePoint.x()), floorDiv(devicePoint.y())};
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint p = SkinPoint(event->position());
  logic_.LeftDown(p.x(), p.y());
}

void SkinSlider::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = SkinPoint(event->position());
  // Every move is passed on; the logic decides whether it drags.
  logic_.MouseMove(p.x(), p.y());
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QPoint p = SkinPoint(event->position());
  logic_.LeftUp(p.x(), p.y());
}

void SkinSlider::Repaint(bool) { update(); }

bool SkinSlider::PointerInside() const { return isVisible() && QApplication::widgetAt(QCursor::pos()) == this; }

SkinLevelBar::SkinLevelBar(OwnerMessages& owner, const UiFlags* flags, QWidget* parent)
    : QWidget(parent), tooltip_(this), logic_(owner, *this, tooltip_, flags) {
  setMouseTracking(true);
}

SkinLevelBar::~SkinLevelBar() { tooltip_.Hide(); }

void SkinLevelBar::SetBitmaps(const QPixmap& empty, const QPixmap& full, int left, int top) {
  empty_ = empty;
  full_ = full;
  logic_.SetPictures(empty.width(), empty.height());
  setGeometry(left * scale_, top * scale_, empty.width() * scale_, empty.height() * scale_);
  // Unlike the slider's SetBitmaps, this always repaints.
  update();
}

void SkinLevelBar::SetVertical(bool vertical) {
  logic_.SetVertical(vertical);
  update();
}

void SkinLevelBar::SetPercent(int p) { logic_.SetPercent(p); }

void SkinLevelBar::SetScale(int scale) {
  const QPoint skinPos = pos() / scale_;
  const QSize skinSize = size() / scale_;
  scale_ = std::clamp(scale, 1, 2);
  setGeometry(QRect(skinPos * scale_, skinSize * scale_));
  update();
}

void SkinLevelBar::Place(int left, int top, int width, int height) {
  setGeometry(left * scale_, top * scale_, std::max(width, 0) * scale_, std::max(height, 0) * scale_);
}

void SkinLevelBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.scale(scale_, scale_);
  if (!empty_.isNull()) {
    const QRect area(0, 0, logic_.Width(), logic_.Height());
    painter.drawPixmap(area, empty_, area);
  }
  if (!full_.isNull()) {
    const QRect filled = ToQRect(logic_.FilledRect());
    // Source equals target, so position 30 on a 100-wide bar shows the full picture's left 30
    // pixels over the empty one.
    if (!filled.isEmpty()) painter.drawPixmap(filled, full_, filled);
  }
}

QPoint SkinLevelBar::SkinPoint(const QPointF& devicePoint) const {
  // Same floor division as the slider: device x -1 at scale 2 maps to -1, not 0, so the logic sees
  // it as outside.
  const auto floorDiv = [this](double v) { return static_cast<int>(std::floor(v / scale_)); };
  return {floorDiv(devicePoint.x()), floorDiv(devicePoint.y())};
}

void SkinLevelBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint p = SkinPoint(event->position());
  logic_.LeftDown(p.x(), p.y());
}

void SkinLevelBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = SkinPoint(event->position());
  logic_.MouseMove(p.x(), p.y());
}

void SkinLevelBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QPoint p = SkinPoint(event->position());
  // A release outside the bar still ends the drag but sets no level.
  logic_.LeftUp(p.x(), p.y());
}

void SkinLevelBar::Repaint(bool) { update(); }

bool SkinLevelBar::PointerInside() const { return isVisible() && QApplication::widgetAt(QCursor::pos()) == this; }

}  // namespace brio::skin
