// The skinned push button: paints its pictures instead of a frame and sends
// a command with its control id to its owner when clicked.
//
// Pictures are shared handles of the skin's bitmaps (QPixmap shares its
// data): the skin keeps and replaces them, the button never changes them.
// Positions and sizes are skin pixels; the widget draws them at a whole-number
// scale (1, or 2 on dense screens) given with SetScale.
#pragma once

#include "skin/controls/ButtonLogic.h"
#include "skin/controls/ControlPorts.h"
#include "skin/controls/QtTooltip.h"
#include "platform/TimerHost.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace brio::skin {

struct ButtonPictures {
  QPixmap normal;
  QPixmap pressed;
  QPixmap hover;
};

class SkinButton final : public QWidget, private ControlSurface {
  Q_OBJECT
 public:
  // `flags` may be null; it must outlive the button.
  SkinButton(int controlId, OwnerMessages& owner, const UiFlags* flags, QWidget* parent = nullptr);
  ~SkinButton() override;

  // Set 0 only; moves the button to (left, top) with the normal picture's size.
  void SetBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover, int left, int top,
                  int mode, bool toggled, bool repaint);
  void SetBitmaps2(const QPixmap& normal0, const QPixmap& pressed0, const QPixmap& hover0,
                   const QPixmap& normal1, const QPixmap& pressed1, const QPixmap& hover1, int left,
                   int top, int mode, bool toggled, bool repaint);
  // Entries 0..count-1 (at most 256) from the three lists; the size comes
  // from entry 0's normal picture.
  void SetBitmapTable(std::span<const QPixmap> normals, std::span<const QPixmap> presseds,
                      std::span<const QPixmap> hovers, int count, int left, int top, int mode,
                      bool toggled, bool repaint);
  void SetImageSet(int n);
  void SetToggled(bool state);
  void SetHoverEnabled(bool enabled);
  // Drawn with the hover picture while the keyboard focus ring rests on it.
  void SetFocused(bool focused);
  void AddTooltip(const std::string& utf8);
  void SetTooltipText(const std::string& utf8);
  // The tooltip is shown by someone else (see QtTooltip::SetPresenter).
  void SetTooltipPresenter(std::function<void(const std::string&)> presenter) {
    tooltip_.SetPresenter(std::move(presenter));
  }

  // Skin-pixel placement and the drawing scale.
  void SetScale(int scale);
  int Scale() const { return scale_; }
  void Place(int left, int top, int width, int height);

  int ControlId() const { return controlId_; }
  bool Toggled() const { return logic_.Toggled(); }
  int Mode() const { return logic_.Mode(); }
  int ImageSet() const { return logic_.Selector(); }
  QString TooltipText() const { return tooltip_.Text(); }
  const ButtonLogic& Logic() const { return logic_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Repaint(bool erase) override;
  bool PointerInside() const override;
  void ApplyPictures(int left, int top, bool repaint);
  const QPixmap* Picture(const PictureChoice& choice) const;
  bool Over(const QPoint& devicePoint) const;

  int controlId_;
  OwnerMessages& owner_;
  int scale_ = 1;
  QSize pictureSize_;  // skin pixels
  std::array<ButtonPictures, 2> sets_;
  std::vector<ButtonPictures> table_;
  QtTooltip tooltip_;
  QtTimerHost timers_;
  ButtonLogic logic_;
};

}  // namespace brio::skin
