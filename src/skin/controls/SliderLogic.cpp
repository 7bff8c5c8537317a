/*
 * Turns picture sizes in skin pixels and pointer events into a slider value and thumb rectangle,
 * or a level-bar position, and posts volume, seek or opacity messages to the owner by the slider's
 * kind. A press starts a drag, moves while dragging update the value, and the release ends it;
 * every value change asks the surface to repaint. A seek slider stops the owner's progress timer
 * on press and, when clickable, seeks and restarts it on release.
 */
#include "skin/controls/SliderLogic.h"

#include "skin/controls/ControlIds.h"
#include "mainwnd/MainWindowIds.h"

#include <algorithm>
#include <cctype>

namespace brio::skin {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  // Lengths must match; bytes go to tolower as unsigned char, since negative chars are invalid
  // input to it.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The transparency messages carry the percent scaled to a byte.
std::intptr_t OpacityFromPercent(int percent) { return percent * 255 / 100; }

}  // namespace

SliderKind SliderKindFromCaption(std::string_view caption) {
  if (SameNoCase(caption, "slider") || SameNoCase(caption, "sliders")) return SliderKind::Volume;
  if (SameNoCase(caption, "Seek slider") || SameNoCase(caption, "Seek sliders")) return SliderKind::Seek;
  if (SameNoCase(caption, "alpha_slider") || SameNoCase(caption, "alpha_sliders")) return SliderKind::Alpha;
  return SliderKind::Plain;
}

SliderLogic::SliderLogic(SliderKind kind, OwnerMessages& owner, ControlSurface& surface, Tooltip& tooltip,
                         const UiFlags* flags)
    : kind_(kind), owner_(owner), surface_(surface), tooltip_(tooltip), flags_(flags) {}

void SliderLogic::SetPictures(int trackWidth, int trackHeight, int thumbWidth, int thumbHeight, int value) {
  trackWidth_ = std::max(trackWidth, 0);
  trackHeight_ = std::max(trackHeight, 0);
  thumbWidth_ = std::max(thumbWidth, 0);
  thumbHeight_ = std::max(thumbHeight, 0);
  if (value != -1) value_ = std::clamp(value, 0, 100);
}

void SliderLogic::SetVertical(bool vertical) { vertical_ = vertical; }

void SliderLogic::SetValue(int value, bool erase) {
  value_ = std::clamp(value, 0, 100);
  surface_.Repaint(erase);
}

int SliderLogic::Span() const {
  // A 100-wide track with a 10-wide thumb gives 90; a thumb wider than the track gives 0.
  return std::max((vertical_ ? trackHeight_ : trackWidth_) - ThumbExtent(), 0);
}

PixelRect SliderLogic::ThumbRect() const {
  const int span = Span();
  // Value 50 on span 90 gives offset 45; a vertical thumb counts up from the bottom, so value 0
  // sits at the bottom end.
  const int offset = std::clamp(span * value_ / 100, 0, span);
  if (vertical_) return {0, trackHeight_ - ThumbExtent() - offset, trackWidth_, ThumbExtent()};
  return {offset, 0, thumbWidth_, trackHeight_};
}

void SliderLogic::ValueFromPointer(int x, int y) {
  const int span = Span();
  // A thumb as large as the track leaves no room to move: the value is 0.
  if (span <= 0) {
    value_ = 0;
  } else {
    // Horizontal: x 45 on span 90 gives 50, x past the span 100. Vertical is inverted: y 0 or
    // above gives 100, y at span or below gives 0.
    const int offset = vertical_ ? (y < 0 ? span : span - std::min(y, span)) : (x < 0 ? 0 : std::min(x, span));
    value_ = offset * 100 / span;
  }
  surface_.Repaint(true);
}

void SliderLogic::LeftDown(int x, int y) {
  tooltip_.Hide();
  if (!enabled_) return;
  // The drag starts even when not clickable; it then only marks the press for LeftUp.
  dragging_ = true;
  if (clickable_) {
    ValueFromPointer(x, y);
    if (kind_ == SliderKind::Volume) owner_.Post(mainwnd::kMsgSetVolume, kSliderScale, value_);
  }
  if (kind_ == SliderKind::Seek) owner_.StopTimer(mainwnd::kTimerVodProgress);
}

void SliderLogic::MouseMove(int x, int y) {
  // Moves reach the tooltip even without a drag, except while a modal dialog shows; null flags
  // count as none shown.
  if (!(flags_ && flags_->ModalDialogShown())) tooltip_.Relay(x, y);
  if (!dragging_ || !enabled_ || !clickable_) return;
  ValueFromPointer(x, y);
  if (kind_ == SliderKind::Volume) owner_.Post(mainwnd::kMsgSetVolume, kSliderScale, value_);
  if (kind_ == SliderKind::Alpha) owner_.Post(mainwnd::kMsgSetOpacity, OpacityFromPercent(value_), 0);
}

void SliderLogic::LeftUp(int x, int y) {
  tooltip_.Hide();
  // Only a press on this slider ends in a release here: a disabled slider
  // neither moves nor seeks.
  if (!dragging_) return;
  dragging_ = false;
  if (!clickable_) return;
  ValueFromPointer(x, y);
  if (kind_ == SliderKind::Seek) {
    // The seek is posted only here, so a drag moves the thumb without seeking until release.
    owner_.Post(mainwnd::kMsgSeek, kSliderScale, value_);
    owner_.StartTimer(mainwnd::kTimerVodProgress, 0);
  }
  if (kind_ == SliderKind::Alpha) owner_.Post(mainwnd::kMsgSetOpacity, OpacityFromPercent(value_), 0);
}

LevelBarLogic::LevelBarLogic(OwnerMessages& owner, ControlSurface& surface, Tooltip& tooltip,
                             const UiFlags* flags)
    : owner_(owner), surface_(surface), tooltip_(tooltip), flags_(flags) {}

void LevelBarLogic::SetPictures(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Re-applies the last percent to the new size, so 50% on a 200-wide bar gives 100; before any
  // percent, the position is only clamped.
  if (lastPercent_ >= 0) SetPercent(lastPercent_);
  position_ = std::clamp(position_, 0, High());
}

void LevelBarLogic::SetVertical(bool vertical) {
  vertical_ = vertical;
  if (lastPercent_ >= 0) SetPercent(lastPercent_);
  position_ = std::clamp(position_, 0, High());
}

void LevelBarLogic::SetPercent(int p) {
  if (p < 0 || p > 100) return;
  lastPercent_ = p;
  const int low = 0;
  const int high = High();
  // Vertical bars count from the bottom: 25% on height 80 gives 80 + 25*(0-80)/100 = 60.
  position_ = vertical_ ? high + p * (low - high) / 100 : low + p * (high - low) / 100;
  surface_.Repaint(false);
}

int LevelBarLogic::Percent() const {
  const int high = High();
  if (high <= 0) return 0;
  // Inverse of SetPercent, truncated: position 60 on height 80 gives 25.
  return vertical_ ? (high - position_) * 100 / high : position_ * 100 / high;
}

PixelRect LevelBarLogic::FilledRect() const {
  const int high = High();
  if (high <= 0) return {};
  if (vertical_) {
    // With High equal to height_ this is the position itself; the filled part runs from there to
    // the bottom.
    const int top = height_ * position_ / high;
    return {0, top, width_, height_ - top};
  }
  return {0, 0, position_ * width_ / high, height_};
}

bool LevelBarLogic::TakePointer(int x, int y) {
  const int p = vertical_ ? y : x;
  // A point past either end is ignored, not clamped, so the level keeps its value.
  if (p < 0 || p > High()) return false;
  position_ = p;
  // Kept so a later resize or orientation change re-applies the pointer's level.
  lastPercent_ = Percent();
  surface_.Repaint(true);
  return true;
}

void LevelBarLogic::PostOpacity() { owner_.Post(mainwnd::kMsgSetOpacity, OpacityFromPercent(Percent()), 0); }

void LevelBarLogic::LeftDown(int x, int y) {
  tooltip_.Hide();
  if (!clickable_) return;
  // The press only takes the pointer; moves and the release set the level.
  static_cast<void>(x);
  static_cast<void>(y);
  dragging_ = true;
}

void LevelBarLogic::MouseMove(int x, int y) {
  if (!(flags_ && flags_->ModalDialogShown())) tooltip_.Relay(x, y);
  if (!dragging_) return;
  if (TakePointer(x, y)) PostOpacity();
}

void LevelBarLogic::LeftUp(int x, int y) {
  tooltip_.Hide();
  if (!dragging_) return;
  dragging_ = false;
  if (TakePointer(x, y)) PostOpacity();
}

}  // namespace brio::skin
