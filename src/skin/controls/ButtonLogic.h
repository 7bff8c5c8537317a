// The skinned push button without its widget: which picture it shows, its
// toggled state, hover tracking with the leave poll and tooltip relays.
//
// Pictures come in two sets (0, 1) of (normal, pressed, hover), or in a table
// of up to 256 entries; the selector picks the set or the entry. The mode
// decides what a press leaves behind: push (1) nothing, toggle (2) flips on
// every press, latch (3) stays down until the owner calls SetToggled(false).
#pragma once

#include "skin/controls/ControlPorts.h"
#include "platform/TimerHost.h"

#include <array>
#include <vector>

namespace brio::skin {

// Which slots of a picture set (or table entry) hold a picture.
struct PictureSlots {
  bool normal = false;
  bool pressed = false;
  bool hover = false;
};

enum class PictureSlot { None, Normal, Pressed, Hover };

// What to draw: a slot of set `index` (two-set button) or of table entry `index`.
struct PictureChoice {
  int index = 0;
  PictureSlot slot = PictureSlot::None;
  bool operator==(const PictureChoice&) const = default;
};

class ButtonLogic {
 public:
  // `flags` may be null (no modal dialog, no pop-up ever).
  ButtonLogic(ControlSurface& surface, TimerHost& timers, Tooltip& tooltip, const UiFlags* flags);
  ButtonLogic(const ButtonLogic&) = delete;
  ButtonLogic& operator=(const ButtonLogic&) = delete;

  // Two-set button (SetBitmaps fills set 0 and leaves set 1 empty).
  void SetSets(PictureSlots set0, PictureSlots set1, int mode, bool toggled);
  // Table button with entries.size() entries (at most kMaxTableEntries are
  // kept); an empty table makes it a two-set button again.
  void SetTable(std::vector<PictureSlots> entries, int mode, bool toggled);

  void SetImageSet(int n);
  void SetToggled(bool state);
  void SetHoverEnabled(bool enabled) { hoverEnabled_ = enabled; }
  // The keyboard focus ring rests on the button: it shows its hover picture.
  void SetFocused(bool focused) { focused_ = focused; }
  bool Focused() const { return focused_; }

  // Pointer events in the control's own pixels; `over` is whether the pointer
  // is over the button.
  void MouseMove(int x, int y, bool leftHeld, bool over);
  void LeftDown();
  // True when the release is a click (over the button after a press on it).
  bool LeftUp(bool over);
  void OnTimer(int id);

  // The picture to draw now. A latch button pressed now becomes toggled here,
  // as the drawing rule says.
  PictureChoice Choose();

  int Mode() const { return mode_; }
  bool Toggled() const { return toggled_; }
  int Selector() const { return selector_; }
  bool Hovering() const { return hovering_; }
  bool Inside() const { return inside_; }
  bool PressedNow() const { return down_ && over_; }
  bool IsTable() const { return !table_.empty(); }
  int TableCount() const { return static_cast<int>(table_.size()); }

 private:
  const PictureSlots* Current() const;

  ControlSurface& surface_;
  TimerHost& timers_;
  Tooltip& tooltip_;
  const UiFlags* flags_;
  std::array<PictureSlots, 2> sets_{};
  std::vector<PictureSlots> table_;
  int selector_ = 0;
  int mode_ = 1;
  bool toggled_ = false;
  bool hoverEnabled_ = true;
  bool hovering_ = false;
  bool focused_ = false;
  bool inside_ = false;
  bool down_ = false;  // the left button went down on the button and is held
  bool over_ = false;  // while down: the pointer is over the button
};

}  // namespace brio::skin
