/*
 * Paints a skin button from two fixed picture sets or from a table of sets, while ButtonLogic
 * chooses which set and slot to draw and judges clicks. Mouse events reach the logic in skin
 * pixels, and a release it accepts becomes the owner's Command with the control id. Each
 * SetBitmaps variant stores the pixmaps, gives the logic only which slots exist, then places and
 * sizes the widget at the current scale.
 */
#include "skin/controls/SkinButton.h"

#include "skin/controls/ControlIds.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brio::skin {
namespace {

// A slot exists when its pixmap is not null; the logic sees only these flags.
PictureSlots SlotsOf(const ButtonPictures& p) { return {!p.normal.isNull(), !p.pressed.isNull(), !p.hover.isNull()}; }

}  // namespace

SkinButton::SkinButton(int controlId, OwnerMessages& owner, const UiFlags* flags, QWidget* parent)
    : QWidget(parent),
      controlId_(controlId),
      owner_(owner),
      tooltip_(this),
      logic_(*this, timers_, tooltip_, flags) {
  setMouseTracking(true);
}

SkinButton::~SkinButton() { tooltip_.Hide(); }

void SkinButton::SetBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover, int left,
                            int top, int mode, bool toggled, bool repaint) {
  sets_ = {ButtonPictures{normal, pressed, hover}, ButtonPictures{}};
  // Picture reads sets_ only while the table is empty, so an earlier table must be dropped.
  table_.clear();
  logic_.SetSets(SlotsOf(sets_[0]), SlotsOf(sets_[1]), mode, toggled);
  pictureSize_ = normal.size();
  ApplyPictures(left, top, repaint);
}

void SkinButton::SetBitmaps2(const QPixmap& normal0, const QPixmap& pressed0, const QPixmap& hover0,
                             const QPixmap& normal1, const QPixmap& pressed1, const QPixmap& hover1, int left,
                             int top, int mode, bool toggled, bool repaint) {
  sets_ = {ButtonPictures{normal0, pressed0, hover0}, ButtonPictures{normal1, pressed1, hover1}};
  table_.clear();
  logic_.SetSets(SlotsOf(sets_[0]), SlotsOf(sets_[1]), mode, toggled);
  pictureSize_ = normal0.size();
  ApplyPictures(left, top, repaint);
}

void SkinButton::SetBitmapTable(std::span<const QPixmap> normals, std::span<const QPixmap> presseds,
                                std::span<const QPixmap> hovers, int count, int left, int top, int mode,
                                bool toggled, bool repaint) {
  // For example, count 300 becomes kMaxTableEntries and -1 becomes 0; lists shorter than n give
  // null pixmaps, whose slots count as absent.
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, kMaxTableEntries));
  const auto at = [](std::span<const QPixmap> list, std::size_t i) { return i < list.size() ? list[i] : QPixmap(); };
  table_.clear();
  std::vector<PictureSlots> slots;
  for (std::size_t i = 0; i < n; ++i) {
    table_.push_back({at(normals, i), at(presseds, i), at(hovers, i)});
    slots.push_back(SlotsOf(table_.back()));
  }
  sets_ = {};
  logic_.SetTable(std::move(slots), mode, toggled);
  // With count 0 the logic also gets two sets with no slots, and the widget takes an empty size.
  if (table_.empty()) logic_.SetSets({}, {}, mode, toggled);
  pictureSize_ = table_.empty() ? QSize() : table_.front().normal.size();
  ApplyPictures(left, top, repaint);
}

void SkinButton::ApplyPictures(int left, int top, bool repaint) {
  move(left * scale_, top * scale_);
  resize(pictureSize_ * scale_);
  if (repaint) update();
}

void SkinButton::SetImageSet(int n) { logic_.SetImageSet(n); }
void SkinButton::SetToggled(bool state) { logic_.SetToggled(state); }
void SkinButton::SetHoverEnabled(bool enabled) { logic_.SetHoverEnabled(enabled); }
void SkinButton::SetFocused(bool focused) {
  if (logic_.Focused() == focused) return;
  logic_.SetFocused(focused);
  update();
}
void SkinButton::AddTooltip(const std::string& utf8) { tooltip_.SetText(utf8); }
void SkinButton::SetTooltipText(const std::string& utf8) { tooltip_.SetText(utf8); }

void SkinButton::SetScale(int scale) {
  // Geometry goes back to skin pixels at the old scale first: x 40 at scale 2 is skin 20, then 20
  // at a new scale of 1.
  const QPoint skinPos = pos() / scale_;
  const QSize skinSize = size() / scale_;
  scale_ = std::clamp(scale, 1, 2);
  setGeometry(QRect(skinPos * scale_, skinSize * scale_));
  update();
}

void SkinButton::Place(int left, int top, int width, int height) {
  // Negative sizes become 0.
  setGeometry(left * scale_, top * scale_, std::max(width, 0) * scale_, std::max(height, 0) * scale_);
}

const QPixmap* SkinButton::Picture(const PictureChoice& choice) const {
  const ButtonPictures* pictures = nullptr;
  // With a table, the index addresses its entries and out-of-range ones draw nothing; otherwise
  // only indexes 0 and 1 are valid.
  if (!table_.empty()) {
    if (choice.index >= 0 && choice.index < static_cast<int>(table_.size()))
      pictures = &table_[static_cast<std::size_t>(choice.index)];
  } else if (choice.index == 0 || choice.index == 1) {
    pictures = &sets_[static_cast<std::size_t>(choice.index)];
  }
  if (!pictures) return nullptr;
  switch (choice.slot) {
    case PictureSlot::Normal:
      return &pictures->normal;
    case PictureSlot::Pressed:
      return &pictures->pressed;
    case PictureSlot::Hover:
      return &pictures->hover;
    case PictureSlot::None:
      break;
  }
  return nullptr;
}

void SkinButton::paintEvent(QPaintEvent*) {
  const QPixmap* picture = Picture(logic_.Choose());
  // A missing picture, a null pixmap or an empty size leaves the button unpainted.
  if (!picture || picture->isNull() || pictureSize_.isEmpty()) return;
  QPainter painter(this);
  painter.scale(scale_, scale_);
  // The painter is scaled, so the area is in skin pixels and only that part of the pixmap is
  // drawn.
  const QRect area(QPoint(0, 0), pictureSize_);
  painter.drawPixmap(area, *picture, area);
}

bool SkinButton::Over(const QPoint& devicePoint) const { return rect().contains(devicePoint); }

void SkinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  logic_.LeftDown();
}

void SkinButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The logic gets skin pixels, while Over tests the device point against the widget's rectangle.
  logic_.MouseMove(p.x() / scale_, p.y() / scale_, (event->buttons() & Qt::LeftButton) != 0, Over(p));
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (logic_.LeftUp(Over(event->position().toPoint()))) owner_.Command(controlId_);
}

void SkinButton::Repaint(bool) { update(); }

bool SkinButton::PointerInside() const {
  // Uses the topmost widget under the cursor, so a window or child covering the button counts as
  // outside.
  return isVisible() && QApplication::widgetAt(QCursor::pos()) == this;
}

}  // namespace brio::skin
