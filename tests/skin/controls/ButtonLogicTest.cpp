/*
 * Tests ButtonLogic's choice of picture and its handling of presses, using a fake surface, tooltip
 * and flags, plus a manual clock whose timers fire only when the test advances them. A
 * parameterised suite runs one press per mode, with the pointer either staying over the button or
 * dragged off before the release. Single tests cover the latch, hover tracking with its leave
 * poll, focus, disabled hover and popups, picture sets and tables, tooltip relays, and a release
 * without a press. Each test builds a fresh ButtonRig and reads the outcome from Choose, Toggled
 * and the fakes' counters.
 */
#include "skin/controls/ButtonLogic.h"

#include "skin/controls/ControlFakes.h"
#include "skin/controls/ControlIds.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace brio::skin {
namespace {

using test::FakeFlags;
using test::FakeSurface;
using test::FakeTooltip;

// Each flag says whether a set has that picture; kNoHover, used for sets without a hover picture,
// clears the third.
constexpr PictureSlots kAll{true, true, true};
constexpr PictureSlots kNoHover{true, true, false};

struct ButtonRig {
  brio::test::ManualClock clock;
  brio::test::ManualTimerHost timers{clock};
  FakeSurface surface;
  FakeTooltip tooltip;
  FakeFlags flags;
  // Declared last because members are built in declaration order, so the fakes and timer host it
  // is handed already exist.
  ButtonLogic button{surface, timers, tooltip, &flags};

  // Only the slot is compared here; tests on picture sets and tables compare the whole
  // PictureChoice.
  PictureSlot Shown() { return button.Choose().slot; }
};

// One press with the pointer either staying over the button or leaving it
// before the release.
struct PressCase {
  const char* name;
  int mode;
  bool toggledBefore;
  bool dragOff;
  PictureSlot whileOff;  // picture while held outside (only with dragOff)
  // What LeftUp is expected to return.
  bool click;
  bool toggledAfter;
  PictureSlot after;
};

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, ModeDecidesWhatAPressLeaves) {
  const PressCase& c = GetParam();
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, c.mode, c.toggledBefore);

  rig.button.LeftDown();
  // The picture straight after the press is checked only for push mode; toggle and latch buttons
  // are checked after the release.
  if (c.mode == kModePush) {
    EXPECT_EQ(rig.Shown(), PictureSlot::Pressed);
  }
  if (c.dragOff) {
    rig.button.MouseMove(40, 5, /*leftHeld=*/true, /*over=*/false);
    EXPECT_EQ(rig.Shown(), c.whileOff);
  }
  // Releasing outside, after the drag off, is what cancels the press.
  EXPECT_EQ(rig.button.LeftUp(/*over=*/!c.dragOff), c.click);
  EXPECT_EQ(rig.button.Toggled(), c.toggledAfter);
  EXPECT_EQ(rig.Shown(), c.after);
  // Both the press and the release must hide the tooltip, so at least two hides are counted.
  EXPECT_GE(rig.tooltip.hides, 2) << "press and release hide the tooltip";
}

// The lambda names each instance after its case, so failures show names such as ToggleCancelled
// rather than an index.
INSTANTIATE_TEST_SUITE_P(
    Modes, ButtonPress,
    ::testing::Values(
        PressCase{"PushClick", kModePush, false, false, PictureSlot::None, true, false, PictureSlot::Normal},
        PressCase{"PushDragOff", kModePush, false, true, PictureSlot::Normal, false, false, PictureSlot::Normal},
        PressCase{"ToggleOn", kModeToggle, false, false, PictureSlot::None, true, true, PictureSlot::Pressed},
        PressCase{"ToggleOff", kModeToggle, true, false, PictureSlot::None, true, false, PictureSlot::Normal},
        // Held outside, the button shows what a release there leaves: the old state.
        PressCase{"ToggleCancelled", kModeToggle, false, true, PictureSlot::Normal, false, false,
                  PictureSlot::Normal},
        PressCase{"ToggleOffCancelled", kModeToggle, true, true, PictureSlot::Pressed, false, true,
                  PictureSlot::Pressed},
        PressCase{"LatchClick", kModeLatch, false, false, PictureSlot::None, true, true, PictureSlot::Pressed},
        PressCase{"LatchDragOff", kModeLatch, false, true, PictureSlot::Normal, false, false, PictureSlot::Normal}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ButtonLogic, DraggingBackOverAPushButtonShowsItPressedAgain) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModePush, false);
  rig.button.LeftDown();
  rig.button.MouseMove(40, 5, true, false);
  EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
  // Moving back over the button while still holding restores the pressed picture, and the release
  // there counts as a click.
  rig.button.MouseMove(3, 5, true, true);
  EXPECT_EQ(rig.Shown(), PictureSlot::Pressed);
  EXPECT_TRUE(rig.button.LeftUp(true));
}

TEST(ButtonLogic, LatchStaysDownUntilTheOwnerReleasesIt) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModeLatch, false);
  rig.button.LeftDown();
  ASSERT_TRUE(rig.button.LeftUp(true));

  // The pointer wanders off; polls notice, the picture stays pressed.
  rig.surface.pointerInside = true;
  // A move with the pointer inside starts the leave poll; once pointerInside is false, advancing
  // 200 ms lets the poll find the pointer gone.
  rig.button.MouseMove(3, 3, false, true);
  rig.surface.pointerInside = false;
  rig.timers.Advance(200);
  EXPECT_EQ(rig.Shown(), PictureSlot::Pressed);
  EXPECT_TRUE(rig.button.Toggled());

  const int before = rig.surface.repaints;
  // SetToggled is how the owner releases the latch, and the change is expected to repaint exactly
  // once.
  rig.button.SetToggled(false);
  EXPECT_FALSE(rig.button.Toggled());
  EXPECT_EQ(rig.surface.repaints, before + 1);
  EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
}

TEST(ButtonLogic, SetToggledActsOnlyOnStatefulModesAndOnlyOnChange) {
  struct Case {
    int mode;
    bool from;
    bool to;
    bool toggledAfter;
    int repaints;
  };
  // The cases expect push buttons to ignore SetToggled, and toggle or latch buttons to repaint
  // only when the state actually changes.
  for (const Case& c : {Case{kModePush, false, true, false, 0}, Case{kModeToggle, false, false, false, 0},
                        Case{kModeToggle, true, true, true, 0}, Case{kModeToggle, false, true, true, 1},
                        Case{kModeLatch, true, false, false, 1}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " " << c.from << "->" << c.to);
    ButtonRig rig;
    rig.button.SetSets(kAll, {}, c.mode, c.from);
    rig.button.SetToggled(c.to);
    EXPECT_EQ(rig.button.Toggled(), c.toggledAfter);
    EXPECT_EQ(rig.surface.repaints, c.repaints);
  }
}

TEST(ButtonLogic, HoverShowsTheHoverPictureUntilThePollFindsThePointerGone) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModeLatch, false);
  rig.surface.pointerInside = true;
  rig.button.MouseMove(4, 4, false, true);
  EXPECT_TRUE(rig.button.Hovering());
  EXPECT_EQ(rig.Shown(), PictureSlot::Hover);
  // The first hovering move is expected to arm the leave poll at kLeavePollMs.
  EXPECT_EQ(rig.timers.Period(kTimerLeavePoll), kLeavePollMs);

  // While the pointer stays, the poll keeps re-arming itself.
  rig.timers.Advance(500);
  EXPECT_TRUE(rig.button.Hovering());
  EXPECT_TRUE(rig.timers.IsActive(kTimerLeavePoll));

  // Gone: the next poll, at most 50 ms later, puts the normal picture back.
  rig.surface.pointerInside = false;
  // Leaving is expected to cause exactly one erasing repaint, counted by the fake surface.
  const int erasingBefore = rig.surface.erasing;
  rig.timers.Advance(kLeavePollMs);
  EXPECT_FALSE(rig.button.Hovering());
  EXPECT_FALSE(rig.button.Inside());
  EXPECT_FALSE(rig.timers.IsActive(kTimerLeavePoll));
  EXPECT_EQ(rig.surface.erasing, erasingBefore + 1);
  EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
}

// The keyboard focus ring draws the focused button as if the pointer rested on
// it; a latched button stays down, and a button without a hover picture shows
// its normal one.
TEST(ButtonLogic, FocusShowsTheHoverPictureWithoutThePointer) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModeLatch, false);
  rig.button.SetFocused(true);
  EXPECT_EQ(rig.Shown(), PictureSlot::Hover);
  rig.button.SetToggled(true);
  EXPECT_EQ(rig.Shown(), PictureSlot::Pressed);
  rig.button.SetToggled(false);
  rig.button.SetFocused(false);
  EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
  // After switching to sets without a hover picture, focusing falls back to the normal picture.
  rig.button.SetSets(kNoHover, {}, kModePush, false);
  rig.button.SetFocused(true);
  EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
}

TEST(ButtonLogic, NoHoverWhenDisabledOrWhileThePopupIsOpen) {
  for (const bool popup : {false, true}) {
    ButtonRig rig;
    rig.button.SetSets(kAll, {}, kModePush, false);
    if (popup) {
      // Either an open popup or disabled hover must keep a move from starting hover, the poll or a
      // repaint.
      rig.flags.popup = true;
    } else {
      rig.button.SetHoverEnabled(false);
    }
    rig.button.MouseMove(4, 4, false, true);
    EXPECT_FALSE(rig.button.Hovering());
    EXPECT_FALSE(rig.timers.IsActive(kTimerLeavePoll));
    EXPECT_EQ(rig.surface.repaints, 0);
    EXPECT_EQ(rig.Shown(), PictureSlot::Normal);
  }
}

TEST(ButtonLogic, ToggleButtonTracksInsideButDrawsItsState) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModeToggle, true);
  rig.surface.pointerInside = true;
  // A toggle button is expected to track the pointer and poll for leaving, yet draw its toggled
  // state instead of the hover picture.
  rig.button.MouseMove(4, 4, false, true);
  EXPECT_TRUE(rig.button.Inside());
  EXPECT_FALSE(rig.button.Hovering());
  EXPECT_TRUE(rig.timers.IsActive(kTimerLeavePoll));
  EXPECT_EQ(rig.Shown(), PictureSlot::Pressed);
}

TEST(ButtonLogic, SecondSetWithoutHoverPictureKeepsItsNormalPicture) {
  ButtonRig rig;
  rig.button.SetSets(kAll, kNoHover, kModeLatch, false);
  // Set 1 has no hover picture, so a move over it is expected not to start hovering.
  rig.button.SetImageSet(1);
  rig.button.MouseMove(4, 4, false, true);
  EXPECT_FALSE(rig.button.Hovering());
  EXPECT_EQ(rig.button.Choose(), (PictureChoice{1, PictureSlot::Normal}));

  // Hovering began on set 0; switching to set 1 under the pointer must not
  // leave the button blank.
  rig.button.SetImageSet(0);
  rig.button.MouseMove(4, 4, false, true);
  ASSERT_TRUE(rig.button.Hovering());
  // Hovering started on set 0; set 1 has no hover picture, so it must show its normal picture
  // rather than nothing.
  rig.button.SetImageSet(1);
  EXPECT_EQ(rig.button.Choose(), (PictureChoice{1, PictureSlot::Normal}));
}

TEST(ButtonLogic, TableButtonShowsTheSelectedEntryAndKeepsAtMost256) {
  ButtonRig rig;
  // 300 entries go in, and only kMaxTableEntries are kept.
  rig.button.SetTable(std::vector<PictureSlots>(300, kAll), kModeLatch, false);
  EXPECT_EQ(rig.button.TableCount(), kMaxTableEntries);

  // In table mode the image set picks the entry, so 5 shows entry 5's hover picture and then, once
  // latched, its pressed picture.
  rig.button.SetImageSet(5);
  rig.button.MouseMove(4, 4, false, true);
  EXPECT_EQ(rig.button.Choose(), (PictureChoice{5, PictureSlot::Hover}));
  rig.button.LeftDown();
  rig.button.LeftUp(true);
  EXPECT_EQ(rig.button.Choose(), (PictureChoice{5, PictureSlot::Pressed}));

  // 400 lies past every kept entry.
  rig.button.SetImageSet(400);
  EXPECT_EQ(rig.button.Choose().slot, PictureSlot::None) << "an entry beyond the table draws nothing";
}

TEST(ButtonLogic, TooltipGetsMovesExceptWhileAModalDialogIsShown) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModePush, false);
  rig.button.MouseMove(1, 1, false, true);
  rig.button.MouseMove(2, 1, false, true);
  // Each move is relayed to the tooltip; with the modal flag set, the third move is not.
  EXPECT_EQ(rig.tooltip.relays, 2);
  rig.flags.modal = true;
  rig.button.MouseMove(3, 1, false, true);
  EXPECT_EQ(rig.tooltip.relays, 2);
}

TEST(ButtonLogic, ReleaseWithoutAPressIsNoClick) {
  ButtonRig rig;
  rig.button.SetSets(kAll, {}, kModeToggle, false);
  // With no LeftDown before it, the release is no click and leaves the toggle button off.
  EXPECT_FALSE(rig.button.LeftUp(true));
  EXPECT_FALSE(rig.button.Toggled());
}

}  // namespace
}  // namespace brio::skin
