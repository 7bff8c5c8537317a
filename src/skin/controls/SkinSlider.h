// The skinned slider (volume, seek, transparency) and the transparency level
// bar. Pictures are shared handles of the skin's bitmaps; positions and sizes
// are skin pixels drawn at a whole-number scale.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "skin/controls/QtTooltip.h"
#include "skin/controls/SliderLogic.h"

#include <QPixmap>
#include <QWidget>

#include <string>

namespace brio::skin {

class SkinSlider final : public QWidget, private ControlSurface {
  Q_OBJECT
 public:
  // The caption says what the slider controls ("slider", "sliders", "Seek
  // slider", "Seek sliders", "alpha_slider", "alpha_sliders").
  SkinSlider(const std::string& caption, OwnerMessages& owner, const UiFlags* flags,
             QWidget* parent = nullptr);
  ~SkinSlider() override;

  // Value -1 keeps the current value; moves the slider to (left, top) with
  // the track's size.
  void SetBitmaps(const QPixmap& track, const QPixmap& thumb, int left, int top, int value, bool repaint);
  void SetVertical(bool vertical);
  void SetValue(int value, bool erase = true);
  int GetValue() const { return logic_.GetValue(); }
  void SetEnabled(bool enabled);
  void SetClickable(bool clickable) { logic_.SetClickable(clickable); }
  void AddTooltip(const std::string& utf8) { tooltip_.SetText(utf8); }

  void SetScale(int scale);
  int Scale() const { return scale_; }
  void Place(int left, int top, int width, int height);

  QString TooltipText() const { return tooltip_.Text(); }
  const SliderLogic& Logic() const { return logic_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Repaint(bool erase) override;
  bool PointerInside() const override;
  QPoint SkinPoint(const QPointF& devicePoint) const;

  int scale_ = 1;
  QPixmap track_;
  QPixmap thumb_;
  QtTooltip tooltip_;
  SliderLogic logic_;
};

class SkinLevelBar final : public QWidget, private ControlSurface {
  Q_OBJECT
 public:
  SkinLevelBar(OwnerMessages& owner, const UiFlags* flags, QWidget* parent = nullptr);
  ~SkinLevelBar() override;

  // The empty and the full track; the bar takes the empty picture's size.
  void SetBitmaps(const QPixmap& empty, const QPixmap& full, int left, int top);
  void SetVertical(bool vertical);
  void SetClickable(bool clickable) { logic_.SetClickable(clickable); }
  void SetPercent(int p);
  int Percent() const { return logic_.Percent(); }
  void AddTooltip(const std::string& utf8) { tooltip_.SetText(utf8); }

  void SetScale(int scale);
  int Scale() const { return scale_; }
  void Place(int left, int top, int width, int height);

  const LevelBarLogic& Logic() const { return logic_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Repaint(bool erase) override;
  bool PointerInside() const override;
  QPoint SkinPoint(const QPointF& devicePoint) const;

  int scale_ = 1;
  QPixmap empty_;
  QPixmap full_;
  QtTooltip tooltip_;
  LevelBarLogic logic_;
};

}  // namespace brio::skin
