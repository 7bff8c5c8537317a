/*
 * Implements the button's state machine. The owner feeds pointer events and timer ticks, which
 * update the down, over, toggled and hover flags and ask the surface to repaint; Choose, called
 * when painting, maps that state to a picture slot. Hover ends only through the leave poll, which
 * asks the surface whether the pointer is inside and restarts itself until it is not.
 */
#include "skin/controls/ButtonLogic.h"

#include "skin/controls/ControlIds.h"

#include <algorithm>

namespace brio::skin {

ButtonLogic::ButtonLogic(ControlSurface& surface, TimerHost& timers, Tooltip& tooltip, const UiFlags* flags)
    : surface_(surface), timers_(timers), tooltip_(tooltip), flags_(flags) {
  // The handler holds this, so the object must outlive the timer host's calls.
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

// Clearing the table makes Current use the two sets; the selector is kept and nothing is
// repainted.
void ButtonLogic::SetSets(PictureSlots set0, PictureSlots set1, int mode, bool toggled) {
  sets_ = {set0, set1};
  table_.clear();
  mode_ = mode;
  toggled_ = toggled;
}

void ButtonLogic::SetTable(std::vector<PictureSlots> entries, int mode, bool toggled) {
  if (entries.size() > static_cast<std::size_t>(kMaxTableEntries)) entries.resize(kMaxTableEntries);
  table_ = std::move(entries);
  mode_ = mode;
  toggled_ = toggled;
}

// Any value is stored; one that selects nothing makes Choose return the None slot.
void ButtonLogic::SetImageSet(int n) {
  selector_ = n;
  surface_.Repaint(false);
}

void ButtonLogic::SetToggled(bool state) {
  // Push buttons keep no toggled state, and an unchanged state causes no repaint.
  if (mode_ != kModeToggle && mode_ != kModeLatch) return;
  if (state == toggled_) return;
  toggled_ = state;
  surface_.Repaint(false);
}

const PictureSlots* ButtonLogic::Current() const {
  if (!table_.empty()) {
    if (selector_ < 0 || selector_ >= static_cast<int>(table_.size())) return nullptr;
    return &table_[static_cast<std::size_t>(selector_)];
  }
  if (selector_ == 0 || selector_ == 1) return &sets_[static_cast<std::size_t>(selector_)];
  return nullptr;
}

void ButtonLogic::MouseMove(int x, int y, bool leftHeld, bool over) {
  if (!(flags_ && flags_->ModalDialogShown())) tooltip_.Relay(x, y);
  if (leftHeld) {
    if (!down_) return;  // the press began elsewhere
    over_ = over;
    // Push and latch mirror the pointer into toggled_ while held, so dragging off a latch lifts it
    // again.
    if (mode_ != kModeToggle) toggled_ = over;
    surface_.Repaint(false);
    return;
  }
  if (!hoverEnabled_ || (flags_ && flags_->PopupOpen())) return;
  // Toggle buttons track only being inside; their picture follows toggled_, not hover.
  if (mode_ == kModeToggle) {
    inside_ = true;
    timers_.Start(kTimerLeavePoll, kLeavePollMs);
    return;
  }
  const PictureSlots* slots = Current();
  // Without a hover picture, hover is not tracked at all.
  if (!slots || !slots->hover) return;
  const bool wasHovering = hovering_;
  hovering_ = true;
  inside_ = true;
  timers_.Start(kTimerLeavePoll, kLeavePollMs);
  if (!wasHovering) surface_.Repaint(false);
}

void ButtonLogic::LeftDown() {
  tooltip_.Hide();
  down_ = true;
  over_ = true;
  if (mode_ == kModeToggle) toggled_ = !toggled_;
  // A latch goes down with the press itself, not only once a paint has seen
  // it pressed: a quick click may come and go between two paints.
  if (mode_ == kModeLatch) toggled_ = true;
  surface_.Repaint(false);
}

bool ButtonLogic::LeftUp(bool over) {
  tooltip_.Hide();
  if (!down_) return false;
  down_ = false;
  over_ = false;
  // Example: toggled false, press makes it true, release outside flips it back to false, so
  // nothing changes.
  if (mode_ == kModeToggle && !over) toggled_ = !toggled_;
  surface_.Repaint(false);
  return over;
}

void ButtonLogic::OnTimer(int id) {
  if (id != kTimerLeavePoll) return;
  // Stopped and restarted while inside, so the poll runs every kLeavePollMs.
  timers_.Stop(kTimerLeavePoll);
  if (surface_.PointerInside()) {
    inside_ = true;
    timers_.Start(kTimerLeavePoll, kLeavePollMs);
    return;
  }
  inside_ = false;
  hovering_ = false;
  surface_.Repaint(true);
}

PictureChoice ButtonLogic::Choose() {
  const PictureSlots* slots = Current();
  if (!slots) return {selector_, PictureSlot::None};
  const auto pick = [slots](PictureSlot wanted) {
    // An empty slot shows the normal picture rather than nothing.
    const bool present = wanted == PictureSlot::Pressed ? slots->pressed
                         : wanted == PictureSlot::Hover ? slots->hover
                                                        : slots->normal;
    if (present) return wanted;
    return slots->normal ? PictureSlot::Normal : PictureSlot::None;
  };
  PictureSlot slot = hovering_ || focused_ ? PictureSlot::Hover : PictureSlot::Normal;
  // A table entry without a pressed picture follows hover only.
  const bool modeRule = table_.empty() || slots->pressed;
  if (modeRule) {
    switch (mode_) {
      case kModePush:
        if (PressedNow()) slot = PictureSlot::Pressed;
        break;
      case kModeToggle: {
        // While held outside, show what releasing there would leave.
        const bool shown = (down_ && !over_) ? !toggled_ : toggled_;
        slot = shown ? PictureSlot::Pressed : PictureSlot::Normal;
        break;
      }
      case kModeLatch:
        // Down shows the pressed picture; up keeps the hover picture working.
        if (PressedNow()) toggled_ = true;
        if (toggled_) slot = PictureSlot::Pressed;
        break;
      default:
        break;
    }
  }
  return {selector_, pick(slot)};
}

}  // namespace brio::skin
