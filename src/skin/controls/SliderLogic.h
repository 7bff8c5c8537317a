// The skinned slider and the level bar without their widgets: value and thumb
// arithmetic, and what they post to their owner.
//
// A slider knows what it controls from its caption: "slider"/"sliders" the
// volume (posts 0x466 on press and every drag move), "Seek slider"/"Seek
// sliders" the on-demand position (posts 0x46B on release only, and stops the
// owner's timer 190 while held), "alpha_slider"/"alpha_sliders" the opacity
// (posts 0x46D on every drag move and on release).
#pragma once

#include "skin/controls/ControlPorts.h"

#include <string_view>

namespace brio::skin {

enum class SliderKind { Volume, Seek, Alpha, Plain };

// Caption to kind, compared case-insensitively; other captions post nothing.
SliderKind SliderKindFromCaption(std::string_view caption);

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

class SliderLogic {
 public:
  // `flags` may be null.
  SliderLogic(SliderKind kind, OwnerMessages& owner, ControlSurface& surface, Tooltip& tooltip,
              const UiFlags* flags);
  SliderLogic(const SliderLogic&) = delete;
  SliderLogic& operator=(const SliderLogic&) = delete;

  // Sizes of the track and thumb pictures; value -1 keeps the current value.
  void SetPictures(int trackWidth, int trackHeight, int thumbWidth, int thumbHeight, int value);
  void SetVertical(bool vertical);
  // Clamped to 0..100.
  void SetValue(int value, bool erase);
  int GetValue() const { return value_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  void SetClickable(bool clickable) { clickable_ = clickable; }

  // Pointer events in the control's own pixels.
  void LeftDown(int x, int y);
  void MouseMove(int x, int y);
  void LeftUp(int x, int y);

  SliderKind Kind() const { return kind_; }
  bool Vertical() const { return vertical_; }
  bool Dragging() const { return dragging_; }
  bool Enabled() const { return enabled_; }
  int TrackWidth() const { return trackWidth_; }
  int TrackHeight() const { return trackHeight_; }
  // Track extent minus thumb extent along the slider's axis.
  int Span() const;
  // Where the thumb picture goes for the current value.
  PixelRect ThumbRect() const;

 private:
  int ThumbExtent() const { return vertical_ ? thumbHeight_ : thumbWidth_; }
  void ValueFromPointer(int x, int y);

  SliderKind kind_;
  OwnerMessages& owner_;
  ControlSurface& surface_;
  Tooltip& tooltip_;
  const UiFlags* flags_;
  int trackWidth_ = 0;
  int trackHeight_ = 0;
  int thumbWidth_ = 0;
  int thumbHeight_ = 0;
  int value_ = 0;
  bool vertical_ = false;
  bool dragging_ = false;
  bool enabled_ = true;
  bool clickable_ = true;
};

// The click-to-set transparency bar: an empty track and a full track; the
// position (0..width, or 0..height when vertical) says how much is full.
// It posts the opacity like the alpha slider does, so clicking it changes
// the window's opacity.
class LevelBarLogic {
 public:
  LevelBarLogic(OwnerMessages& owner, ControlSurface& surface, Tooltip& tooltip, const UiFlags* flags);
  LevelBarLogic(const LevelBarLogic&) = delete;
  LevelBarLogic& operator=(const LevelBarLogic&) = delete;

  void SetPictures(int width, int height);
  void SetVertical(bool vertical);
  void SetClickable(bool clickable) { clickable_ = clickable; }
  // p in 0..100; other values are ignored.
  void SetPercent(int p);
  int Percent() const;

  void LeftDown(int x, int y);
  void MouseMove(int x, int y);
  void LeftUp(int x, int y);

  int Position() const { return position_; }
  int High() const { return vertical_ ? height_ : width_; }
  bool Vertical() const { return vertical_; }
  bool Dragging() const { return dragging_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The part of the full picture drawn over the empty one.
  PixelRect FilledRect() const;

 private:
  bool TakePointer(int x, int y);
  void PostOpacity();

  OwnerMessages& owner_;
  ControlSurface& surface_;
  Tooltip& tooltip_;
  const UiFlags* flags_;
  int width_ = 0;
  int height_ = 0;
  int position_ = 0;
  int lastPercent_ = -1;
  bool vertical_ = false;
  bool clickable_ = true;
  bool dragging_ = false;
};

}  // namespace brio::skin
